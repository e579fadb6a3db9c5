#include "runtime/file.h"

#include "runtime/byte_reader.h"
#include "runtime/services.h"
#include "runtime/sized_read.h"
#include "runtime/text.h"

namespace qx {
namespace {

// Holds a record with the longest name that FAT allows.
constexpr size_t kUsualInfoSize = sizeof(EFI_FILE_INFO) + 256 * sizeof(char16_t);

FileInfo ParseFileInfo(ByteView bytes) {
  ByteReader in(bytes);
  const auto info = in.Record<EFI_FILE_INFO>();
  return {TextFromBytes(in.Rest()), info.FileSize, info.Attribute, info.ModificationTime};
}

}  // namespace

Result<File> File::OpenRoot(EFI_HANDLE volume) {
  auto* fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  if (!fileSystem) return Failure{EFI_UNSUPPORTED};
  EFI_FILE_PROTOCOL* root = nullptr;
  const EFI_STATUS status = fileSystem->OpenVolume(fileSystem, &root);
  if (EFI_ERROR(status)) return Failure{status};
  return File(root);
}

Result<File> File::Open(EFI_HANDLE volume, const std::u16string& path, uint64_t mode) {
  const auto root = OpenRoot(volume);
  if (!root) return Failure{root.Status()};
  return root->Open(path, mode);
}

Result<File> File::Open(const std::u16string& path, uint64_t mode) const {
  EFI_FILE_PROTOCOL* opened = nullptr;
  const EFI_STATUS status = file_->Open(Get(), &opened, path.c_str(), mode, 0);
  if (EFI_ERROR(status)) return Failure{status};
  return File(opened);
}

Result<size_t> File::Read(ByteSpan bytes) {
  size_t size = bytes.size();
  const EFI_STATUS status = file_->Read(Get(), &size, bytes.data());
  if (EFI_ERROR(status)) return Failure{status};
  return size;
}

Result<size_t> File::Write(ByteView bytes) {
  size_t size = bytes.size();
  const EFI_STATUS status = file_->Write(Get(), &size, bytes.data());
  if (EFI_ERROR(status)) return Failure{status};
  return size;
}

Result<Buffer> File::ReadAll() {
  const auto info = Info();
  if (!info) return Failure{info.Status()};
  if (const EFI_STATUS status = SetPosition(0); EFI_ERROR(status)) return Failure{status};
  Buffer contents = Buffer::Allocate(info->size);
  if (!contents) return Failure{EFI_OUT_OF_RESOURCES};
  const auto count = Read(contents);
  if (!count) return Failure{count.Status()};
  if (*count != contents.size()) return Failure{EFI_END_OF_FILE};
  return contents;
}

EFI_STATUS File::ReplaceContents(ByteView bytes) {
  if (const EFI_STATUS status = SetPosition(0); EFI_ERROR(status)) return status;
  const auto count = Write(bytes);
  if (!count) return count.Status();
  if (*count != bytes.size()) return EFI_VOLUME_FULL;
  if (const EFI_STATUS status = Truncate(bytes.size()); EFI_ERROR(status)) return status;
  return file_->Flush(Get());
}

EFI_STATUS File::Truncate(uint64_t size) {
  auto bytes = ReadInfo(EFI_FILE_INFO::kGuid);
  if (!bytes) return bytes.Status();
  auto info = RecordFrom<EFI_FILE_INFO>(*bytes);
  if (info.FileSize == size) return EFI_SUCCESS;
  info.FileSize = size;
  CopyBytes(*bytes, BytesOf(info));
  return file_->SetInfo(Get(), &EFI_FILE_INFO::kGuid, bytes->size(), bytes->data());
}

EFI_STATUS File::SetPosition(uint64_t position) {
  return file_->SetPosition(Get(), position);
}

EFI_STATUS File::Delete() && {
  EFI_FILE_PROTOCOL* file = file_.release();
  return file->Delete(file);
}

EFI_STATUS File::Rename(std::u16string_view name) {
  const auto bytes = ReadInfo(EFI_FILE_INFO::kGuid);
  if (!bytes) return bytes.Status();
  auto info = RecordFrom<EFI_FILE_INFO>(*bytes);
  const std::u16string text(name);
  const ByteView terminated = BytesOfElements(std::u16string_view(text.c_str(), text.size() + 1));
  Bytes renamed(sizeof info + terminated.size());
  info.Size = renamed.size();
  CopyBytes(renamed, BytesOf(info));
  CopyBytes(ByteSpan(renamed).subspan(sizeof info), terminated);
  return file_->SetInfo(Get(), &EFI_FILE_INFO::kGuid, renamed.size(), renamed.data());
}

Result<Bytes> File::ReadInfo(const EFI_GUID& type) const {
  return ReadSized(
      [&](size_t* size, void* info) { return file_->GetInfo(Get(), &type, size, info); },
      kUsualInfoSize);
}

Result<FileInfo> File::Info() const {
  const auto bytes = ReadInfo(EFI_FILE_INFO::kGuid);
  if (!bytes) return Failure{bytes.Status()};
  return ParseFileInfo(*bytes);
}

Result<VolumeInfo> File::Volume() const {
  const auto bytes = ReadInfo(EFI_FILE_SYSTEM_INFO::kGuid);
  if (!bytes) return Failure{bytes.Status()};
  ByteReader in(*bytes);
  const auto info = in.Record<EFI_FILE_SYSTEM_INFO>();
  return VolumeInfo{TextFromBytes(in.Rest()), info.VolumeSize, info.FreeSpace, info.ReadOnly != 0};
}

std::vector<FileInfo> File::List() {
  std::vector<FileInfo> entries;
  SetPosition(0);
  for (;;) {
    const auto entry = ReadSized(
        [&](size_t* size, void* info) { return file_->Read(Get(), size, info); }, kUsualInfoSize);
    if (!entry || entry->empty()) return entries;
    entries.push_back(ParseFileInfo(*entry));
  }
}

}  // namespace qx
