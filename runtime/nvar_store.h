// Reads the image of a variable store in the "NVAR" record format, in which the defaults are kept.
// A named record may be followed by newer values, each linked from the one before. Records are
// addressed by their offset in the image; every read stays inside it.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

struct NVAR_STORE {
  ByteView image;    // The GUID table fills its last bytes, downwards from the end.
  size_t first = 0;  // The first named record.
  size_t end = 0;    // Where the records end; equal to `first` for an empty store.
};

// A store whose records start at `start`. It is empty unless a record stands there.
NVAR_STORE NvarStoreInit(ByteView image, size_t start = 0);

// Whole, signed, not erased, linked forwards and, where it carries one, with a good checksum; and
// its GUID, name and extended header lie inside it.
bool IsValidNvarRecord(const NVAR_STORE& store, size_t record);

// Records in use that carry a name, in image order. Damaged ones are stepped over by their size
// while that is sane.
std::optional<size_t> FirstNvarRecord(const NVAR_STORE& store);
std::optional<size_t> NextNvarRecord(const NVAR_STORE& store, size_t record);

bool NvarRecordMatches(const NVAR_STORE& store, size_t record, std::u16string_view name,
                       const EFI_GUID& guid);
std::optional<size_t> FindNvarRecord(const NVAR_STORE& store, std::u16string_view name,
                                     const EFI_GUID& guid);

// The value of the last valid record in the chain of newer values that starts at `record`.
std::optional<ByteView> GetNvarRecordData(const NVAR_STORE& store, size_t record);

// The variable's newest value, which points into the image.
std::optional<ByteView> NvarGetVariable(ByteView image, std::u16string_view name,
                                        const EFI_GUID& guid);

}  // namespace qx
