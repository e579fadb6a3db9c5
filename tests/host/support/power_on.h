// What the power-on screen finds on a board, on top of the in-memory firmware's consoles.
#pragma once

#include <map>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx::fake {

// Puts a reader of the keyboard's keys on the console-input handle.
void InstallKeyCodeReader();

// The installed tables, by key. The first call installs the protocol.
std::map<size_t, Bytes>& AcpiTables();

// A 24-bit BMP file of one colour.
Bytes PlainBmp(uint32_t width, uint32_t height, uint32_t rgb);

}  // namespace qx::fake
