#include "core/library/keyed_rows.h"

#include <algorithm>

namespace qx {

EFI_STATUS RemoveRowsByKey(std::span<KEYED_ROW> rows, size_t& count,
                           std::span<const uint32_t> keys) {
  if (rows.empty() || count == 0) return EFI_UNSUPPORTED;
  rows = rows.first(std::min(count, rows.size()));
  for (const uint32_t key : keys) {
    for (size_t at = 0; at < rows.size();) {
      if (rows[at].key != key) {
        ++at;
        continue;
      }
      std::shift_left(rows.begin() + at, rows.end(), 1);
      rows.back() = {};
    }
  }
  count = std::ranges::find(rows, 0u, &KEYED_ROW::key) - rows.begin();
  return EFI_SUCCESS;
}

}  // namespace qx
