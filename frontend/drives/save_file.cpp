#include "frontend/drives/save_file.h"

namespace qx {
namespace {

constexpr std::u16string_view kNewSuffix = u".new";
constexpr std::u16string_view kOldSuffix = u".old";

std::u16string_view LeafOf(std::u16string_view path) {
  return path.substr(path.rfind(u'\\') + 1);
}

void DeleteFile(const DRIVE_TABLE& table, std::u16string_view path) {
  if (auto file = OpenFileOnVolume(table, path, File::kReadWrite)) std::move(*file).Delete();
}

// Moves `from` to the name of `to`, which must not exist.
bool Move(const DRIVE_TABLE& table, std::u16string_view from, std::u16string_view to) {
  auto file = OpenFileOnVolume(table, from, File::kReadWrite);
  return file && !EFI_ERROR(file->Rename(LeafOf(to)));
}

enum class Existing : uint8_t { Nothing, File, Other };

// Closed again, so that the file can be renamed.
Existing What(const DRIVE_TABLE& table, std::u16string_view path) {
  const auto file = OpenFileOnVolume(table, path, kOpenForReading);
  if (!file) return Existing::Nothing;
  const auto info = file->Info();
  return info && !info->IsDirectory() ? Existing::File : Existing::Other;
}

// Puts the finished file in place; an old file steps aside first and comes back when that fails.
bool PutInPlace(const DRIVE_TABLE& table, const std::u16string& path,
                const std::u16string& newPath) {
  const auto existing = What(table, path);
  if (existing == Existing::Nothing) return Move(table, newPath, path);
  if (existing == Existing::Other) return false;
  const std::u16string oldPath = path + std::u16string(kOldSuffix);
  DeleteFile(table, oldPath);
  if (!Move(table, path, oldPath)) return false;
  if (!Move(table, newPath, path)) {
    Move(table, oldPath, path);
    return false;
  }
  DeleteFile(table, oldPath);
  return true;
}

// The bytes, whole and flushed, in a file that is closed again; nothing is left when they are not.
SaveResult WriteNewFile(const DRIVE_TABLE& table, const std::u16string& path, ByteView bytes) {
  auto file = OpenFileOnVolume(table, path, kOpenOrCreate);
  if (!file) return SaveResult::CannotCreate;
  if (!EFI_ERROR(file->ReplaceContents(bytes))) return SaveResult::Saved;
  std::move(*file).Delete();
  return SaveResult::WriteFailed;
}

}  // namespace

SaveResult SaveWholeFile(const DRIVE_TABLE& table, std::u16string_view path, ByteView bytes) {
  const std::u16string finalPath(path);
  const std::u16string newPath = finalPath + std::u16string(kNewSuffix);
  if (const SaveResult written = WriteNewFile(table, newPath, bytes);
      written != SaveResult::Saved) {
    return written;
  }
  if (PutInPlace(table, finalPath, newPath)) return SaveResult::Saved;
  DeleteFile(table, newPath);
  return SaveResult::WriteFailed;
}

}  // namespace qx
