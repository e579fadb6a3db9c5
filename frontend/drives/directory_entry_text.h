// The row of a listed folder entry that the file lists show: its date, "<DIR>" or its size in
// bytes, and its name, set apart by tabs so that the columns line up at the text's tab stops.
#pragma once

#include <string>

#include "frontend/drives/drive_table.h"

namespace qx {

std::u16string DirectoryEntryText(const DIRECTORY_LISTING::Entry& entry);

}  // namespace qx
