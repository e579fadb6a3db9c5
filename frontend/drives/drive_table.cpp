/*
 * Lists the firmware's file systems in a DRIVE_TABLE and opens, reads, writes and lists files by
 * paths that begin with a drive's name. The table's vectors run in parallel, so the number parsed
 * from a path is also the position of its handle. Paths therefore make sense only with the table
 * they were built from, and that table must be filled before any file is opened through it.
 */
#include "frontend/drives/drive_table.h"

#include <array>

#include "runtime/device_path.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"

namespace qx {
namespace {

// The room that the volume's information is read into: a volume with a longer label is listed
// without its size.
constexpr size_t kVolumeInfoRoom = 66;
constexpr uint64_t kBytesPerMegabyte = uint64_t{1} << 20;
constexpr uint64_t kDecimalBase = 10;

// The messaging nodes lead down to the drive: USB makes it a USB drive until another bus or a
// CD-ROM partition follows.
bool IsOnUsb(EFI_HANDLE handle) {
  bool usb = false;
  const DevicePath path = DevicePath::OfHandle(handle);
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node.Type() != MESSAGING_DEVICE_PATH) continue;
    // Hubs add further USB nodes, which keep the walk going; a path whose first messaging node is
    // SATA ends here with false.
    if (node.SubType() != MSG_USB_DP) break;
    usb = true;
  }
  return usb;
}

std::optional<uint64_t> VolumeMegabytes(EFI_HANDLE handle) {
  const auto root = File::OpenRoot(handle);
  if (!root) return std::nullopt;
  std::array<uint8_t, kVolumeInfoRoom> room{};
  size_t size = room.size();
  EFI_FILE_PROTOCOL* file = root->Get();
  // GetInfo takes the room in `size` and returns the bytes it filled, so the second test makes
  // sure that a whole record is there before it is read.
  if (EFI_ERROR(file->GetInfo(file, &EFI_FILE_SYSTEM_INFO::kGuid, &size, room.data())) ||
      size < sizeof(EFI_FILE_SYSTEM_INFO)) {
    return std::nullopt;
  }
  // Rounds down: 1,500,000,000 bytes give 1430.
  return RecordFrom<EFI_FILE_SYSTEM_INFO>(ByteView(room)).VolumeSize / kBytesPerMegabyte;
}

void AddDrive(DRIVE_TABLE& table, EFI_HANDLE handle) {
  // Taken before the handle is added, so it equals the position that the handle is about to get.
  const size_t index = table.Count();
  const bool usb = IsOnUsb(handle);
  const std::u16string name = Format(u"fs%d:\\", index);
  const auto megabytes = VolumeMegabytes(handle);
  table.handles.push_back(handle);
  table.isUsb.push_back(usb);
  table.names.push_back(name);
  table.labels.push_back(megabytes ? Format(u"fs%d:\\ [%d MB]", index, *megabytes) : name);
  if (!usb) return;
  // If the third file system is the first on USB, its name is "fs2:\" while its label, given a
  // size, begins "fs0:\".
  const size_t ordinal = table.UsbCount();
  table.usbIndex.push_back(index);
  table.usbNames.push_back(name);
  table.usbLabels.push_back(megabytes ? Format(u"fs%d:\\ [%s %d MB]", ordinal, u"USB", *megabytes)
                                      : name);
}

bool Contains(std::u16string_view name, std::u16string_view pattern) {
  // An empty pattern would be found in every name; here it matches none, so a caller can leave one
  // unused.
  return !pattern.empty() && name.find(pattern) != std::u16string_view::npos;
}

}  // namespace

bool EnumerateFileSystems(DRIVE_TABLE& table) {
  // AddDrive only appends, so without this a refresh would list the drives twice.
  FreeDriveTable(table);
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>())
    AddDrive(table, handle);
  return table.Count() != 0;
}

EFI_STATUS RefreshDriveTable(DRIVE_TABLE& table) {
  return EnumerateFileSystems(table) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void FreeDriveTable(DRIVE_TABLE& table) {
  table = DRIVE_TABLE{};
}

void TrimChar(std::u16string& text, char16_t character) {
  const size_t first = text.find_first_not_of(character);
  if (first == std::u16string::npos) return text.clear();
  text = text.substr(first, text.find_last_not_of(character) - first + 1);
}

uint64_t ParseDriveNumber(std::u16string_view path) {
  std::u16string drive(path.substr(0, path.find(u':')));
  // "f" has to go first: "fs12" becomes "s12" and then "12". The other way round, the leading "f"
  // would shield the "s", and no digit would be found.
  TrimChar(drive, u'f');
  TrimChar(drive, u's');
  size_t position = drive.find_first_not_of(u' ');
  uint64_t number = 0;
  for (; position < drive.size() && IsDigit(drive[position]); ++position) {
    const uint64_t digit = drive[position] - u'0';
    // Tested before multiplying, so the sum cannot wrap. The result UINT64_MAX lies beyond any
    // table's count, which makes OpenFileOnVolume refuse the path.
    if (number > (UINT64_MAX - digit) / kDecimalBase) return UINT64_MAX;
    number = number * kDecimalBase + digit;
  }
  return number;
}

Result<File> OpenFileOnVolume(const DRIVE_TABLE& table, std::u16string_view path, uint64_t mode) {
  const uint64_t drive = ParseDriveNumber(path);
  const size_t backslash = path.find(u'\\');
  if (drive >= table.Count() || backslash == std::u16string_view::npos) {
    return Failure{EFI_NOT_FOUND};
  }
  // The volume gets the path from its first backslash on: "fs2:\CAPS\BOARD.cap" opens
  // "\CAPS\BOARD.cap" on handles[2].
  auto file = File::Open(table.handles[drive], std::u16string(path.substr(backslash)), mode);
  if (file && mode == kOpenForReading) file->SetPosition(0);
  return file;
}

Buffer ReadWholeFile(File& file) {
  return file.ReadAll().ValueOr(Buffer{});
}

size_t WriteFileData(File& file, ByteView bytes) {
  if (EFI_ERROR(file.SetPosition(0))) return 0;
  return file.Write(bytes).ValueOr(0);
}

std::optional<DIRECTORY_LISTING> ReadDirectoryEntries(const DRIVE_TABLE& table,
                                                      std::u16string_view path,
                                                      std::u16string_view pattern1,
                                                      std::u16string_view pattern2) {
  auto directory = OpenFileOnVolume(table, path, kOpenForReading);
  if (!directory) return std::nullopt;
  DIRECTORY_LISTING listing;
  for (FileInfo& info : directory->List()) {
    if (info.name == u".") continue;
    const bool folder = info.IsDirectory();
    // Folders skip the patterns, so that the user can still move through the tree.
    if (!folder && !Contains(info.name, pattern1) && !Contains(info.name, pattern2)) continue;
    listing.entries.push_back(
        {std::move(info.name), folder, folder ? 0 : info.size, info.modified});
  }
  return listing;
}

}  // namespace qx
