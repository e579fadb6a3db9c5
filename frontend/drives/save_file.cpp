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

// Puts the finished file in place; an old file steps aside first and comes back when that fails.
bool PutInPlace(const DRIVE_TABLE& table, const std::u16string& path,
                const std::u16string& newPath) {
  const bool existed = OpenFileOnVolume(table, path, kOpenForReading).operator bool();
  if (!existed) return Move(table, newPath, path);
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

}  // namespace

SaveResult SaveWholeFile(const DRIVE_TABLE& table, std::u16string_view path, ByteView bytes) {
  const std::u16string finalPath(path);
  const std::u16string newPath = finalPath + std::u16string(kNewSuffix);
  auto file = OpenFileOnVolume(table, newPath, kOpenOrCreate);
  if (!file) return SaveResult::CannotCreate;
  if (EFI_ERROR(file->ReplaceContents(bytes))) {
    std::move(*file).Delete();
    return SaveResult::WriteFailed;
  }
  file = Failure{EFI_ABORTED};  // Closed before it is renamed.
  if (PutInPlace(table, finalPath, newPath)) return SaveResult::Saved;
  DeleteFile(table, newPath);
  return SaveResult::WriteFailed;
}

}  // namespace qx
