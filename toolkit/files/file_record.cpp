#include "toolkit/files/file_record.h"

#include "runtime/device_path.h"
#include "runtime/file.h"
#include "runtime/firmware_file.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/block_io.h"
#include "uefi/disk_io.h"
#include "uefi/firmware_volume_block.h"
#include "uefi/load_file.h"

namespace qx {
namespace {

class MemoryRecord final : public FILE_RECORD {
 public:
  MemoryRecord(uintptr_t address, uint64_t size) : FILE_RECORD(size), address_(address) {}
  explicit MemoryRecord(Buffer owned)
      : FILE_RECORD(owned.size()),
        address_(reinterpret_cast<uintptr_t>(owned.data())),
        owned_(std::move(owned)) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, ByteSpan buffer) override {
    CopyBytes(buffer, {reinterpret_cast<const uint8_t*>(address_ + position), buffer.size()});
    return EFI_SUCCESS;
  }

  uintptr_t address_;
  Buffer owned_;
};

class FileSystemRecord final : public FILE_RECORD {
 public:
  FileSystemRecord(File file, uint64_t size) : FILE_RECORD(size), file_(std::move(file)) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, ByteSpan buffer) override {
    if (const EFI_STATUS status = file_.SetPosition(position); EFI_ERROR(status)) return status;
    const auto count = file_.Read(buffer);
    if (!count) return count.Status();
    return *count == buffer.size() ? EFI_SUCCESS : EFI_END_OF_FILE;
  }

  File file_;
};

class BlockRecord final : public FILE_RECORD {
 public:
  BlockRecord(EFI_DISK_IO_PROTOCOL* disk, uint32_t mediaId, uint64_t offset, uint64_t size)
      : FILE_RECORD(size), disk_(disk), mediaId_(mediaId), offset_(offset) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, ByteSpan buffer) override {
    return disk_->ReadDisk(disk_, mediaId_, offset_ + position, buffer.size(), buffer.data());
  }

  EFI_DISK_IO_PROTOCOL* disk_;
  uint32_t mediaId_;
  uint64_t offset_;
};

// Such a device knows no positions: it delivers the whole file or nothing.
class LoadFileRecord final : public FILE_RECORD {
 public:
  explicit LoadFileRecord(EFI_LOAD_FILE_PROTOCOL* device)
      : FILE_RECORD(AskSize(device)), device_(device) {}

 private:
  static uint64_t AskSize(EFI_LOAD_FILE_PROTOCOL* device) {
    size_t size = 0;
    const EFI_STATUS status = device->LoadFile(device, DevicePath().Get(), false, &size, nullptr);
    return status == EFI_BUFFER_TOO_SMALL ? size : 0;
  }

  bool CanSeek() const override { return false; }

  EFI_STATUS ReadAt(uint64_t, ByteSpan buffer) override {
    size_t size = buffer.size();
    if (size < Size()) return EFI_BUFFER_TOO_SMALL;
    return device_->LoadFile(device_, DevicePath().Get(), false, &size, buffer.data());
  }

  EFI_LOAD_FILE_PROTOCOL* device_;
};

OpenFile OpenWholeVolume(EFI_HANDLE volume) {
  const auto* blocks = HandleProtocol<EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL>(volume);
  EFI_PHYSICAL_ADDRESS base = 0;
  if (!blocks || EFI_ERROR(blocks->GetPhysicalAddress(blocks, &base))) return nullptr;
  uint64_t length = 0;
  size_t size = 0;
  size_t count = 0;
  for (EFI_LBA lba = 0; !EFI_ERROR(blocks->GetBlockSize(blocks, lba, &size, &count)) && count != 0;
       lba += count) {
    length += size * count;
  }
  return OpenMemoryRange(base, length);
}

std::u16string WithoutDashes(std::u16string text) {
  std::erase(text, u'-');
  return text;
}

bool FileHasName(EFI_HANDLE volume, const EFI_GUID& file, const std::u16string& upperName) {
  if (WithoutDashes(ToUpper(Format(u"%g", file))) == WithoutDashes(upperName)) return true;
  const auto title = ReadVolumeSection(volume, file, EFI_SECTION_USER_INTERFACE);
  return title && ToUpper(TextFromBytes(*title)) == upperName;
}

std::optional<EFI_GUID> FindFirmwareFile(EFI_HANDLE volume,
                                         const EFI_FIRMWARE_VOLUME2_PROTOCOL* files,
                                         std::string_view name) {
  const std::u16string upperName = ToUpper(AsciiToUnicode(name));
  Bytes key(files->KeySize);
  while (true) {
    uint8_t type = EFI_FV_FILETYPE_ALL;
    EFI_GUID file{};
    uint32_t attributes = 0;
    size_t size = 0;
    if (EFI_ERROR(files->GetNextFile(files, key.data(), &type, &file, &attributes, &size))) {
      return std::nullopt;
    }
    if (FileHasName(volume, file, upperName)) return file;
  }
}

Result<Buffer> ReadWholeFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL* files, const EFI_GUID& file) {
  void* data = nullptr;
  size_t size = 0;
  uint8_t type = 0;
  uint32_t attributes = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      files->ReadFile(files, &file, &data, &size, &type, &attributes, &authentication);
  if (EFI_ERROR(status)) return Failure{status};
  return Buffer::Adopt(data, size);
}

}  // namespace

EFI_STATUS ReadFileRecord(FILE_RECORD& record, ByteSpan buffer) {
  if (!FitsInside(record.position_, buffer.size(), record.size_)) return EFI_END_OF_FILE;
  const EFI_STATUS status = record.ReadAt(record.position_, buffer);
  if (!EFI_ERROR(status)) record.position_ += buffer.size();
  return status;
}

EFI_STATUS SeekFileRecord(FILE_RECORD& record, int64_t offset, SeekOrigin origin) {
  if (!record.CanSeek() || (origin == SeekOrigin::End && offset != 0)) return EFI_UNSUPPORTED;
  const uint64_t base = origin == SeekOrigin::Start     ? 0
                        : origin == SeekOrigin::Current ? record.position_
                                                        : record.size_;
  uint64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target > record.size_) {
    return EFI_NOT_FOUND;
  }
  record.position_ = target;
  return EFI_SUCCESS;
}

uint64_t GetFileRecordSize(const FILE_RECORD& record) {
  return record.size_;
}

Buffer ReadRestOfFileRecord(FILE_RECORD& record) {
  Buffer contents = Buffer::Allocate(record.size_ - record.position_);
  return contents && !EFI_ERROR(ReadFileRecord(record, contents)) ? std::move(contents) : Buffer();
}

OpenFile OpenMemoryRange(uintptr_t address, uint64_t size) {
  return std::make_unique<MemoryRecord>(address, size);
}

OpenFile OpenFileOnFileSystem(EFI_HANDLE volume, std::string_view path) {
  auto file = File::Open(volume, path.empty() ? u"\\" : AsciiToUnicode(path));
  if (!file) return nullptr;
  const auto info = file->Info();
  return info ? std::make_unique<FileSystemRecord>(*std::move(file), info->size) : nullptr;
}

OpenFile OpenBlockRange(EFI_HANDLE device, uint64_t offset, uint64_t size) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(device);
  if (!blocks || !disk) return nullptr;
  const uint64_t capacity = blocks->Media->BlockSize * (blocks->Media->LastBlock + 1);
  if (!FitsInside(offset, size, capacity)) return nullptr;
  return std::make_unique<BlockRecord>(disk, blocks->Media->MediaId, offset,
                                       size != 0 ? size : capacity - offset);
}

OpenFile OpenLoadFile(EFI_HANDLE device) {
  auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
  return loader ? std::make_unique<LoadFileRecord>(loader) : nullptr;
}

OpenFile OpenFileInFirmwareVolume(EFI_HANDLE volume, std::string_view name, uint8_t sectionType) {
  const auto* files = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  if (!files) return nullptr;
  if (name.empty()) return OpenWholeVolume(volume);
  const auto file = FindFirmwareFile(volume, files, name);
  if (!file) return nullptr;
  auto data = sectionType != 0 ? ReadVolumeSection(volume, *file, sectionType)
                               : ReadWholeFile(files, *file);
  return data ? std::make_unique<MemoryRecord>(*std::move(data)) : nullptr;
}

}  // namespace qx
