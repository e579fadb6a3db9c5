// Storing a whole file on a drive so that it is never left cut off: the bytes go to a file of a
// temporary name first, which takes the place of the old file only once it is whole on the medium.
#pragma once

#include "frontend/drives/drive_table.h"

namespace qx {

enum class SaveResult : uint8_t {
  Saved,
  CannotCreate,  // No file can be made there: a pulled or read-only drive, a folder that is gone.
  WriteFailed,   // The bytes did not fit, or the drive went away while they were written.
};

// Leaves the file at `path` holding exactly these bytes, or as it was.
SaveResult SaveWholeFile(const DRIVE_TABLE& table, std::u16string_view path, ByteView bytes);

}  // namespace qx
