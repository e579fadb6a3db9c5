// The update index: the server's list of firmware releases for the board, as tagged lines
//
//   <version>       1402
//   <release-date>  23/09/2019
//   <path>          /pub/board/B810Q1402.zip
//
// found by plain search, so other text around them is ignored. Bytes in, records out.
#pragma once

#include <array>
#include <string>

#include "runtime/bytes.h"

namespace qx::net {

inline constexpr size_t kIndexRecordLimit = 20;
// Record 0's version when the index offers nothing to download, older than any release.
inline constexpr uint64_t kNoIndexVersion = 315;

struct UPDATE_INDEX_RECORD {
  std::u16string Module_name;  // Not in the index; stays empty.
  std::u16string Name;         // The archive's file name: the path after its last separator.
  uint64_t Version = 0;
  uint16_t Year = 0;  // Minus 2000.
  uint8_t Month = 0;
  uint8_t Day = 0;
  std::u16string ROMPath;  // The path up to its last separator, which it does not include.
};

// Record 0 is also the summary that the updater reads: its Version, Name and ROMPath are those of
// the entry with the highest version among the entries that have a path (the last of equals), or
// kNoIndexVersion and no path when there is none; its date stays that of the first entry.
struct UPDATE_INDEX {
  std::array<UPDATE_INDEX_RECORD, kIndexRecordLimit> records;
  uint8_t count = 0;  // Entries whose three tags were all found.
};

// The text ends at its first zero byte or with the bytes.
UPDATE_INDEX AnalyzeIdx(ByteView text);

}  // namespace qx::net
