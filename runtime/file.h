// An open file or directory on a volume, closed by its destructor.
#pragma once

#include <string>

#include "runtime/pool.h"
#include "runtime/result.h"
#include "uefi/simple_file_system.h"

namespace qx {

struct FileInfo {
  std::u16string name;
  uint64_t size = 0;
  uint64_t attributes = 0;
  EFI_TIME modified{};

  bool IsDirectory() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }
};

struct VolumeInfo {
  std::u16string label;
  uint64_t size = 0;
  uint64_t freeSpace = 0;
  bool readOnly = false;
};

class File {
 public:
  static constexpr uint64_t kRead = EFI_FILE_MODE_READ;
  static constexpr uint64_t kReadWrite = kRead | EFI_FILE_MODE_WRITE;
  static constexpr uint64_t kCreate = kReadWrite | EFI_FILE_MODE_CREATE;

  static Result<File> OpenRoot(EFI_HANDLE volume);
  static Result<File> Open(EFI_HANDLE volume, const std::u16string& path, uint64_t mode = kRead);

  // Opens a path below this directory.
  Result<File> Open(const std::u16string& path, uint64_t mode = kRead) const;

  // These return how many bytes were moved.
  Result<size_t> Read(ByteSpan bytes);
  Result<size_t> Write(ByteView bytes);

  Result<Buffer> ReadAll();

  // Leaves the file holding exactly these bytes, flushed to the medium, or gives an error.
  EFI_STATUS ReplaceContents(ByteView bytes);

  EFI_STATUS SetPosition(uint64_t position);
  EFI_STATUS Delete() &&;

  // Gives the file a new name in the same directory.
  EFI_STATUS Rename(std::u16string_view name);

  Result<FileInfo> Info() const;
  Result<VolumeInfo> Volume() const;

  // A directory's entries, "." and ".." among them, as far as they can be read.
  std::vector<FileInfo> List();

  EFI_FILE_PROTOCOL* Get() const { return file_.get(); }

 private:
  struct Closer {
    void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
  };

  explicit File(EFI_FILE_PROTOCOL* file) : file_(file) {}
  Result<Bytes> ReadInfo(const EFI_GUID& type) const;
  EFI_STATUS Truncate(uint64_t size);

  std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};

}  // namespace qx
