// The stored form of the user defaults: a count, and for each variable its identity and value.
#pragma once

#include <string>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

struct SNAPSHOT_RECORD {
  uint32_t index = 0;
  EFI_GUID guid{};
  std::u16string name;
  ByteView value;
};

// The records before the first that does not lie wholly inside the snapshot. They point into it.
std::vector<SNAPSHOT_RECORD> ParseSnapshot(ByteView snapshot);
Bytes SerializeSnapshot(std::span<const SNAPSHOT_RECORD> records);

}  // namespace qx
