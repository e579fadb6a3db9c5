/*
 * Formats one listing entry through string resources, with the date first in both forms; a folder
 * shows the directory mark in the place where a file shows its size.
 */
#include "frontend/drives/directory_entry_text.h"

#include "core/strings/hii_strings.h"

namespace qx {

std::u16string DirectoryEntryText(const DIRECTORY_LISTING::Entry& entry) {
  const EFI_TIME& time = entry.modified;
  const std::u16string date =
      OwnText(StringId::FlashEntryDate, time.Month, time.Day, time.Year, time.Hour, time.Minute);
  if (entry.isDirectory) {
    return OwnText(StringId::FlashFolderEntry, date, OwnText(StringId::FlashDirectoryMark),
                   entry.name);
  }
  return OwnText(StringId::FlashFileEntry, date, entry.size, entry.name);
}

}  // namespace qx
