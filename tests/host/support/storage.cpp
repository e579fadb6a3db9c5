#include "tests/host/support/storage.h"

#include <algorithm>
#include <set>

#include "runtime/byte_writer.h"
#include "runtime/pool.h"
#include "runtime/text.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/service_tables.h"
#include "uefi/loaded_image.h"
#include "uefi/simple_file_system.h"

namespace qx::fake {
namespace {

using Self = EFI_FILE_PROTOCOL;

struct OpenFile : Self {
  Drive* drive;
  std::u16string path;  // Empty for the root.
  bool writable;
  uint64_t position = 0;

  bool IsFolder() const { return !drive->files.contains(path); }
  Bytes& Contents() const { return drive->files.at(path); }
};

OpenFile& FileOf(Self* self) {
  return *static_cast<OpenFile*>(self);
}

size_t FreeSpace(const Drive& drive) {
  size_t used = 0;
  for (const auto& [path, contents] : drive.files) used += contents.size();
  return drive.capacity - std::min(used, drive.capacity);
}

std::set<std::u16string> NamesIn(const Drive& drive, const std::u16string& folder) {
  std::set<std::u16string> names;
  const size_t start = folder.size() + 1;
  for (const auto& [path, contents] : drive.files) {
    if (path.starts_with(folder + u'\\'))
      names.insert(path.substr(start, path.find(u'\\', start) - start));
  }
  return names;
}

// FAT ignores case, so an existing name keeps its own spelling.
std::u16string Resolve(const OpenFile& from, std::u16string_view name) {
  std::u16string path = name.starts_with(u'\\') ? u"" : from.path;
  for (const std::u16string_view part : Split(name, u'\\')) {
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      path.resize(path.empty() ? 0 : path.rfind(u'\\'));
      continue;
    }
    const auto names = NamesIn(*from.drive, path);
    const auto same =
        std::ranges::find(names, ToUpper(part), [](const auto& other) { return ToUpper(other); });
    path += u'\\' + (same == names.end() ? std::u16string(part) : *same);
  }
  return path;
}

Bytes InfoOf(const Drive& drive, const std::u16string& path) {
  const std::u16string name = path.substr(path.rfind(u'\\') + 1);
  const auto file = drive.files.find(path);
  EFI_FILE_INFO info{.Size = sizeof info + (name.size() + 1) * sizeof(char16_t)};
  info.FileSize = info.PhysicalSize = file == drive.files.end() ? 0 : file->second.size();
  info.Attribute = file == drive.files.end() ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE;
  gRT->GetTime(&info.ModificationTime, nullptr);
  return ByteWriter().Record(info).Utf16String(name).Take();
}

Self* NewFile(Drive& drive, std::u16string path, bool writable);

EFI_STATUS EFIAPI Open(Self* self, Self** opened, const char16_t* name, uint64_t mode, uint64_t) {
  Drive& drive = *FileOf(self).drive;
  const bool writable = mode & EFI_FILE_MODE_WRITE;
  if (!drive.media.MediaPresent) return EFI_NO_MEDIA;
  if (writable && drive.media.ReadOnly) return EFI_WRITE_PROTECTED;
  const std::u16string path = Resolve(FileOf(self), name);
  if (!path.empty() && !drive.files.contains(path) && NamesIn(drive, path).empty()) {
    if (!(mode & EFI_FILE_MODE_CREATE)) return EFI_NOT_FOUND;
    drive.files[path];
  }
  *opened = NewFile(drive, path, writable);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Close(Self* self) {
  --FileOf(self).drive->openFiles;
  delete &FileOf(self);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Delete(Self* self) {
  const OpenFile& file = FileOf(self);
  const bool deleted = file.writable && file.drive->files.erase(file.path);
  Close(self);
  return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
}

EFI_STATUS ReadFolder(OpenFile& folder, size_t* size, void* buffer) {
  auto names = NamesIn(*folder.drive, folder.path);
  if (!folder.path.empty()) names.insert({u".", u".."});
  if (folder.position >= names.size()) return Deliver({}, size, buffer);
  const std::u16string& name = *std::next(names.begin(), ptrdiff_t(folder.position));
  const EFI_STATUS status =
      Deliver(InfoOf(*folder.drive, folder.path + u'\\' + name), size, buffer);
  if (!EFI_ERROR(status)) ++folder.position;
  return status;
}

EFI_STATUS EFIAPI Read(Self* self, size_t* size, void* buffer) {
  OpenFile& file = FileOf(self);
  if (!file.drive->media.MediaPresent) return EFI_NO_MEDIA;
  if (file.IsFolder()) return ReadFolder(file, size, buffer);
  if (file.position > file.Contents().size()) return EFI_DEVICE_ERROR;
  *size = CopyBytes({static_cast<uint8_t*>(buffer), *size},
                    ByteView(file.Contents()).subspan(file.position));
  file.position += *size;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Write(Self* self, size_t* size, const void* buffer) {
  OpenFile& file = FileOf(self);
  const ByteView bytes(static_cast<const uint8_t*>(buffer), std::exchange(*size, 0));
  if (!file.drive->media.MediaPresent) return EFI_NO_MEDIA;
  if (file.IsFolder() || !file.writable) return EFI_ACCESS_DENIED;
  Bytes& contents = file.Contents();
  // As a file system does, a write that does not fit writes what does, and says so.
  const size_t room =
      contents.size() - std::min<size_t>(file.position, contents.size()) + FreeSpace(*file.drive);
  const ByteView fitting = bytes.first(std::min(bytes.size(), room));
  contents.resize(std::max(file.position + fitting.size(), contents.size()));
  *size = CopyBytes(ByteSpan(contents).subspan(file.position), fitting);
  file.position += *size;
  return fitting.size() == bytes.size() ? EFI_SUCCESS : EFI_VOLUME_FULL;
}

EFI_STATUS EFIAPI GetPosition(Self* self, uint64_t* position) {
  *position = FileOf(self).position;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPosition(Self* self, uint64_t position) {
  OpenFile& file = FileOf(self);
  file.position = position == UINT64_MAX ? file.Contents().size() : position;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetInfo(Self* self, const EFI_GUID* type, size_t* size, void* buffer) {
  const Drive& drive = *FileOf(self).drive;
  if (!drive.media.MediaPresent) return EFI_NO_MEDIA;
  if (*type == EFI_FILE_INFO::kGuid) return Deliver(InfoOf(drive, FileOf(self).path), size, buffer);
  if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
  const EFI_FILE_SYSTEM_INFO info{sizeof info + (drive.label.size() + 1) * sizeof(char16_t),
                                  drive.media.ReadOnly,
                                  {},
                                  drive.capacity,
                                  FreeSpace(drive),
                                  drive.media.BlockSize};
  return Deliver(ByteWriter().Record(info).Utf16String(drive.label).Written(), size, buffer);
}

EFI_STATUS EFIAPI SetInfo(Self* self, const EFI_GUID* type, size_t size, const void* buffer) {
  OpenFile& file = FileOf(self);
  if (*type != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
  if (!file.writable) return EFI_ACCESS_DENIED;
  const ByteView info(static_cast<const uint8_t*>(buffer), size);
  auto& files = file.drive->files;
  const std::u16string renamed = file.path.substr(0, file.path.rfind(u'\\') + 1) +
                                 TextFromBytes(info.subspan(sizeof(EFI_FILE_INFO)));
  if (renamed != file.path) {
    if (files.contains(renamed)) return EFI_ACCESS_DENIED;
    files[renamed] = files.extract(std::exchange(file.path, renamed)).mapped();
  }
  file.Contents().resize(RecordFrom<EFI_FILE_INFO>(info).FileSize);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Flush(Self* self) {
  return FileOf(self).drive->media.MediaPresent ? EFI_SUCCESS : EFI_NO_MEDIA;
}

Self* NewFile(Drive& drive, std::u16string path, bool writable) {
  ++drive.openFiles;
  return new OpenFile{
      {0, Open, Close, Delete, Read, Write, GetPosition, SetPosition, GetInfo, SetInfo, Flush},
      &drive,
      std::move(path),
      writable};
}

struct FileSystem : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  Drive drive;
  EFI_BLOCK_IO_PROTOCOL blocks;
};

EFI_STATUS EFIAPI OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, Self** root) {
  Drive& drive = static_cast<FileSystem*>(self)->drive;
  if (!drive.media.MediaPresent) return EFI_NO_MEDIA;
  *root = NewFile(drive, u"", false);
  return EFI_SUCCESS;
}

Drive& AddDriveBehindController(uint8_t pciDevice, uint8_t subType, const Bytes& address) {
  return AddDrive(DevicePath()
                      .AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, Bytes{0, pciDevice})
                      .AppendNode(MESSAGING_DEVICE_PATH, subType, address));
}

struct Section {
  EFI_GUID file;
  uint8_t type;
  Bytes contents;
};

struct Volume : EFI_FIRMWARE_VOLUME2_PROTOCOL {
  std::vector<Section> sections;
  EFI_HANDLE handle;
};

EFI_STATUS EFIAPI ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* file,
                              uint8_t type, size_t instance, void** buffer, size_t* size,
                              uint32_t*) {
  for (const Section& section : static_cast<const Volume*>(self)->sections) {
    if (section.file != *file || section.type != type || instance-- != 0) continue;
    *buffer = Buffer::Copy(section.contents).Release();
    *size = section.contents.size();
    return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }
  return EFI_NOT_FOUND;
}

// The key counts the sections that have been passed; a file is listed at its first one.
EFI_STATUS EFIAPI GetNextFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key, uint8_t*,
                              EFI_GUID* file, uint32_t*, size_t*) {
  const auto& sections = static_cast<const Volume*>(self)->sections;
  for (size_t& next = *static_cast<size_t*>(key); next < sections.size();) {
    const Section& section = sections[next++];
    *file = section.file;
    if (&*std::ranges::find(sections, *file, &Section::file) == &section) return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

Volume& TheVolume() {
  static auto& volume = Permanent<Volume>();
  volume.ReadSection = ReadSection;
  volume.GetNextFile = GetNextFile;
  volume.KeySize = sizeof(size_t);
  if (!volume.handle) InstallProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume.handle, volume);
  return volume;
}

}  // namespace

Drive& AddDrive(const DevicePath& path) {
  auto& fileSystem = Permanent<FileSystem>();
  Drive& drive = fileSystem.drive;
  fileSystem.OpenVolume = OpenVolume;
  fileSystem.blocks.Media = &drive.media;
  drive.media.LastBlock = drive.capacity / drive.media.BlockSize - 1;
  drive.handle = NewHandle(path);
  InstallProtocol(drive.handle, fileSystem.blocks);
  InstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive.handle, fileSystem);
  return drive;
}

Drive& AddUsbDrive() {
  static uint8_t port;
  Drive& drive = AddDriveBehindController(0x02, MSG_USB_DP, {port++, 0});
  drive.media.RemovableMedia = true;
  return drive;
}

Drive& AddSataDrive() {
  static uint8_t port;
  return AddDriveBehindController(0x1F, MSG_SATA_DP, {port++, 0, 0xFF, 0xFF, 0, 0});
}

void PullDrive(Drive& drive) {
  drive.media.MediaPresent = false;
  auto* fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive.handle);
  gBS->UninstallProtocolInterface(drive.handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
                                  fileSystem);
}

void AddFirmwareSection(const EFI_GUID& file, uint8_t type, ByteView contents) {
  TheVolume().sections.push_back({file, type, CopyOf(contents)});
}

void AddOwnFreeformSection(const EFI_GUID& subtype, ByteView contents) {
  static constexpr EFI_GUID kOwnFile = "0B5E1D7A-64C3-4E28-A1F9-7D30C8B2E645"_guid;
  static const DevicePath& path = Permanent<DevicePath>().AppendNode(
      MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(kOwnFile));
  auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  image->DeviceHandle = TheVolume().handle;
  image->FilePath = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get());
  AddFirmwareSection(kOwnFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID,
                     ByteWriter().Record(subtype).Append(contents).Written());
}

}  // namespace qx::fake
