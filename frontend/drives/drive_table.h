// The file-system drives that setup offers for pictures, profiles and firmware files, and the few
// file operations that those need.
//
// A drive is named by its place among the firmware's file-system handles: "fs<index>:\". A path is
// that name followed by folders, each ending in a backslash, and the file name, as in
// "fs2:\CAPS\BOARD.cap". The USB lists hold the drives that sit on USB, in the same order; their
// labels number them by USB ordinal, while their names keep the drive index.
//
// Each page that lists drives keeps a table of its own, so that refreshing one (a screen capture
// taken over the page) leaves the other valid. A table goes stale when a drive is pulled: the
// functions below then fail and give nothing, and a refresh lists the drives anew.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/file.h"
#include "runtime/pool.h"

namespace qx {

struct DRIVE_TABLE {
  std::vector<EFI_HANDLE> handles;  // In the order that the firmware gave them.
  std::vector<bool> isUsb;
  std::vector<std::u16string> names;   // "fs%d:\"
  std::vector<std::u16string> labels;  // "fs%d:\ [%d MB]", or the name without a size.

  std::vector<size_t> usbIndex;  // For each USB drive, its drive index.
  std::vector<std::u16string> usbNames;
  std::vector<std::u16string> usbLabels;  // "fs%d:\ [USB %d MB]" by USB ordinal, or the name.

  size_t Count() const { return handles.size(); }
  size_t UsbCount() const { return usbIndex.size(); }
};

// How OpenFileOnVolume opens a file.
inline constexpr uint64_t kOpenForReading = File::kRead;
inline constexpr uint64_t kOpenOrCreate = File::kCreate;

// Fills the table; true when at least one file system exists.
bool EnumerateFileSystems(DRIVE_TABLE& table);

// Lists the drives anew: EFI_SUCCESS, or EFI_UNSUPPORTED with an empty table when there is none.
EFI_STATUS RefreshDriveTable(DRIVE_TABLE& table);
void FreeDriveTable(DRIVE_TABLE& table);

// The number after "fs" in the part before the first colon; 0 without digits, and UINT64_MAX for
// a number too large to hold.
uint64_t ParseDriveNumber(std::u16string_view path);

// Removes every leading and every trailing `character`.
void TrimChar(std::u16string& text, char16_t character);

// Null when the drive number is not in the table, the path has no backslash, or the firmware
// refuses. Opened for reading, a file starts at position 0.
Result<File> OpenFileOnVolume(const DRIVE_TABLE& table, std::u16string_view path, uint64_t mode);

// The whole file; empty on any failure.
Buffer ReadWholeFile(File& file);

// Writes from position 0; the count of bytes written, 0 on any failure.
size_t WriteFileData(File& file, ByteView bytes);

struct DIRECTORY_LISTING {
  struct Entry {
    std::u16string name;
    bool isDirectory = false;
    uint64_t size = 0;  // 0 for a directory.
    EFI_TIME modified{};
  };
  std::vector<Entry> entries;
};

// The directory's entries that are directories, ".." among them, or whose names contain either
// pattern (case-sensitive); "." is left out. Nothing when the directory cannot be opened.
std::optional<DIRECTORY_LISTING> ReadDirectoryEntries(const DRIVE_TABLE& table,
                                                      std::u16string_view path,
                                                      std::u16string_view pattern1,
                                                      std::u16string_view pattern2);

}  // namespace qx
