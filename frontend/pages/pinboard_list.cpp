#include "frontend/pages/pinboard_list.h"

#include <algorithm>
#include <cstring>

#include "runtime/byte_reader.h"

namespace qx {

PINBOARD_LIST gPinboard;

std::vector<PIN_ENTRY> ParsePinList(ByteView bytes) {
  std::vector<PIN_ENTRY> entries;
  ByteReader in(bytes);
  while (in.Remaining() >= sizeof(PIN_ENTRY)) {
    PIN_ENTRY entry;
    entry.ordinal = in.U16();
    entry.instance = in.U16();
    entry.formId = in.U16();
    entries.push_back(entry);
  }
  return entries;
}

Bytes SerializePinList(std::span<const PIN_ENTRY> entries) {
  Bytes bytes(entries.size() * sizeof(PIN_ENTRY));
  if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), bytes.size());
  return bytes;
}

bool AddPinEntry(PINBOARD_LIST& list, const PIN_ENTRY& entry) {
  if (std::ranges::find(list.entries, entry) != list.entries.end()) return false;
  list.entries.push_back(entry);
  list.changed = true;
  return true;
}

bool DeletePinEntry(PINBOARD_LIST& list, const PIN_ENTRY& entry) {
  const auto found = std::ranges::find(list.entries, entry);
  if (found == list.entries.end()) return false;
  list.entries.erase(found);
  list.changed = true;
  return true;
}

void LoadPinboardList() {
  if (gPinboard.loaded) return;
  // Without a stored list, the default favourites that the advanced page put in stay.
  if (const auto stored = ReadVariableAllocated(kPinListVariable)) {
    gPinboard.entries = ParsePinList(*stored);
  }
  gPinboard.loaded = true;
  gPinboard.changed = true;
}

EFI_STATUS StorePinboardList() {
  if (!gPinboard.loaded) return EFI_NOT_READY;
  if (gPinboard.entries.empty()) {
    const EFI_STATUS status = DeleteVariable(kPinListVariable);
    return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
  }
  return WriteVariable(kPinListVariable, kPinListAttributes, SerializePinList(gPinboard.entries));
}

void WriteFavouritesDeletedFlag(bool deleted) {
  const uint8_t flag = deleted ? 1 : 0;
  WriteVariable(kCheckFavDelAllVariable, kCheckFavDelAllAttributes, ByteView(&flag, 1));
}

}  // namespace qx
