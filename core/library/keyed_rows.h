// Tables of fixed rows that the front end keeps, each named by a key; a key of 0 marks the end of
// the rows in use.
#pragma once

#include <span>

#include "uefi/base.h"

namespace qx {

struct KEYED_ROW {
  uint8_t data[24];
  uint32_t key;  // 0: this row and those after it are unused.
  uint32_t reserved;
};
static_assert(sizeof(KEYED_ROW) == 32 && offsetof(KEYED_ROW, key) == 24);

// Removes every row with one of the keys, moving the rows behind it up and emptying the rows freed
// at the end. `count` becomes the number of rows in use. EFI_UNSUPPORTED for no rows.
EFI_STATUS RemoveRowsByKey(std::span<KEYED_ROW> rows, size_t& count,
                           std::span<const uint32_t> keys);

}  // namespace qx
