// Shows a NOTICE in a failed expectation as its title id and its text.
#pragma once

#include <ostream>

#include "frontend/drives/notice.h"
#include "runtime/text.h"

namespace qx {

inline void PrintTo(const NOTICE& notice, std::ostream* out) {
  *out << "{" << static_cast<int>(notice.title) << ", \"" << UnicodeToAscii(notice.text) << "\"}";
}

}  // namespace qx
