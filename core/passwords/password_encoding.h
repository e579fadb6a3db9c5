// The stored form of a password. It keeps the text from a casual look and no more.
#pragma once

#include <span>

namespace qx {

// Encodes the whole field in place, its trailing zeros too. Letters lose their case.
void EncodePasswordDefault(std::span<char16_t> field);

}  // namespace qx
