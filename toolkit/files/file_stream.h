// Opening files by name. The devices are listed afresh for every call, so a drive that was plugged
// in while setup runs is found. Both functions give null when they fail.
#pragma once

#include <vector>

#include "toolkit/files/file_record.h"

namespace qx {

// What fonts and pictures are read through: a file built into the driver, or a file found by a
// "file://" name. Closing it is letting go of it.
class FILE_STREAM {
 public:
  enum class Kind : uint8_t { Memory, File };

  explicit FILE_STREAM(OpenFile file) : kind_(Kind::File), record_(std::move(file)) {}
  // The bytes must outlive the stream.
  explicit FILE_STREAM(ByteView memory);

  Kind GetKind() const { return kind_; }
  // A memory stream's bytes, which the stream does not own; empty for a file stream.
  ByteView GetMemory() const { return memory_; }
  FILE_RECORD& Record() { return *record_; }
  const FILE_RECORD& Record() const { return *record_; }

 private:
  Kind kind_;
  ByteView memory_;
  OpenFile record_;
};

using OwnedStream = std::unique_ptr<FILE_STREAM>;

// The only open mode there is: the layer reads.
inline constexpr uint16_t kStreamRead = 1;

// "file://<path>" is looked for on the driver's own volume and then on all others, unless the path
// begins with "fs<n>:\". Any other name is that of a built-in file.
OwnedStream OpenStreamByName(std::string_view name, uint16_t mode);
OwnedStream OpenStreamForRead(std::string_view name);

// The count, or 0 when not all of it could be read.
size_t ReadStream(FILE_STREAM& stream, ByteSpan buffer);
EFI_STATUS SeekStream(FILE_STREAM& stream, int64_t offset, SeekOrigin origin);
uint64_t GetStreamSize(const FILE_STREAM& stream);
// What follows the position; empty when it cannot be read or held.
Buffer ReadRestOfStream(FILE_STREAM& stream);

// The handles that the numbers in paths count, listed afresh for every open.
struct FILE_HANDLE_TABLES {
  std::vector<EFI_HANDLE> blockDevices;
  std::vector<EFI_HANDLE> firmwareVolumes;
  std::vector<EFI_HANDLE> loadFiles;
  std::vector<EFI_HANDLE> fileSystems;
};

FILE_HANDLE_TABLES RefreshFileHandleTables();

// The part before the first colon says where to look; addresses, sizes and types are hexadecimal.
//
//   <volume label>:<path>      fs<n>:<path>               fv<n>:<file>[:<section type>]
//   a:<address>[:<size>]       b<n>:<offset>[:<size>]     l<n>:
OpenFile OpenFileRecord(std::string_view path);

}  // namespace qx
