// Something open for reading: a file, a firmware file, a range of memory or of a disk, or what a
// Load File device delivers. A read gives all the bytes that were asked for, or none.
#pragma once

#include <memory>
#include <string_view>

#include "runtime/pool.h"
#include "uefi/base.h"

namespace qx {

enum class SeekOrigin : uint8_t { Start, Current, End };

class FILE_RECORD {
 public:
  virtual ~FILE_RECORD() = default;

 protected:
  explicit FILE_RECORD(uint64_t size) : size_(size) {}
  uint64_t Size() const { return size_; }

 private:
  friend EFI_STATUS ReadFileRecord(FILE_RECORD& record, ByteSpan buffer);
  friend EFI_STATUS SeekFileRecord(FILE_RECORD& record, int64_t offset, SeekOrigin origin);
  friend uint64_t GetFileRecordSize(const FILE_RECORD& record);
  friend Buffer ReadRestOfFileRecord(FILE_RECORD& record);

  virtual bool CanSeek() const { return true; }
  // The range lies inside the size.
  virtual EFI_STATUS ReadAt(uint64_t position, ByteSpan buffer) = 0;

  uint64_t size_;
  uint64_t position_ = 0;
};

// The whole buffer from the position on, which then moves past it; nothing when that would pass
// the end of the file.
EFI_STATUS ReadFileRecord(FILE_RECORD& record, ByteSpan buffer);
// Not past the end; from the end only by 0.
EFI_STATUS SeekFileRecord(FILE_RECORD& record, int64_t offset, SeekOrigin origin);
uint64_t GetFileRecordSize(const FILE_RECORD& record);
// What follows the position; empty when it cannot be read or held.
Buffer ReadRestOfFileRecord(FILE_RECORD& record);

using OpenFile = std::unique_ptr<FILE_RECORD>;

// Each of these gives null when it fails.
OpenFile OpenMemoryRange(uintptr_t address, uint64_t size);
OpenFile OpenFileOnFileSystem(EFI_HANDLE volume, std::string_view path);
OpenFile OpenBlockRange(EFI_HANDLE device, uint64_t offset, uint64_t size);  // 0: up to the end.
OpenFile OpenLoadFile(EFI_HANDLE device);

// The name is the file's GUID or its user-interface name, or empty for the whole volume. Section
// type 0 is the whole file.
OpenFile OpenFileInFirmwareVolume(EFI_HANDLE volume, std::string_view name, uint8_t sectionType);

}  // namespace qx
