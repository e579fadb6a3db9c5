#include "update/pages/flash_file_list.h"

#include "core/strings/hii_strings.h"
#include "frontend/drives/directory_entry_text.h"
#include "frontend/ui_passes.h"
#include "update/pages/flash_page.h"
#include "update/pages/flash_roads.h"

namespace qx {
namespace {

using namespace flash_page;

constexpr char16_t kParentFolder[] = u"..";
constexpr char16_t kFirmwareSuffixLower[] = u".cap";
constexpr char16_t kFirmwareSuffixUpper[] = u".CAP";

void ShowPathLine() {
  SetFlashText(StringId::FlashPathLine, kPathLine,
               OwnText(StringId::FlashPathLabel) + gFlashUpdater.path);
}

void RefreshList(UiNodeId id) {
  UI_NODE* list = FlashPageNode(id);
  if (!list) return;
  RaiseDirtyLevel(*list, UI_DIRTY_LEVEL::Display);
  if (UI_NODE* root = FlashPageRoot()) ApplyUiNodeDirtyLevel(*root);
}

bool EnsureDrives() {
  if (gFlashUpdater.drives.Count() > 0) return true;
  return !EFI_ERROR(RefreshDriveTable(gFlashUpdater.drives));
}

}  // namespace

std::u16string ParentFlashPath(std::u16string_view path) {
  // The backslash before the last folder's name, which itself ends with one.
  if (path.size() < 2) return std::u16string(path);
  const size_t cut = path.find_last_of(u'\\', path.size() - 2);
  if (cut == std::u16string_view::npos) return std::u16string(path);
  return std::u16string(path.substr(0, cut + 1));
}

std::optional<std::u16string> JoinFlashPath(std::u16string_view path, std::u16string_view name,
                                            std::u16string_view suffix) {
  if (path.size() + name.size() + suffix.size() >= kFlashPathCapacity) return std::nullopt;
  std::u16string joined(path);
  joined.append(name).append(suffix);
  return joined;
}

std::optional<DIRECTORY_LISTING> ListFlashFolder() {
  if (!EnsureDrives()) return std::nullopt;
  return ReadDirectoryEntries(gFlashUpdater.drives, gFlashUpdater.path, kFirmwareSuffixLower,
                              kFirmwareSuffixUpper);
}

void ShowFlashFileList() {
  const auto listing = ListFlashFolder();
  if (!listing) return;
  gFlashUpdater.fileRows.clear();
  for (const auto& entry : listing->entries)
    gFlashUpdater.fileRows.push_back(DirectoryEntryText(entry));
  UI_NODE* list = FlashPageNode(kFileList);
  if (!list || !list->widget) return;
  ShowPathLine();
  RefreshList(kFileList);
  ShowFlashPage(kFileList);
}

EFI_STATUS FlashDriveListCallback(int32_t index) {
  FLASH_UPDATER& updater = gFlashUpdater;
  if (index == kFillFlashList) {
    updater.driveRows = updater.drives.labels;
    return EFI_SUCCESS;
  }
  if (index == kLeaveFlashList) {
    LeaveFlashUpdater();
    return EFI_SUCCESS;
  }
  if (index < 0 || static_cast<size_t>(index) >= updater.drives.Count()) return EFI_SUCCESS;
  updater.path = updater.drives.names[static_cast<size_t>(index)];
  ShowFlashFileList();
  return EFI_SUCCESS;
}

EFI_STATUS FlashFileSelectedCallback(int32_t index) {
  FLASH_UPDATER& updater = gFlashUpdater;
  if (!EnsureDrives() || index == kFillFlashList) return EFI_SUCCESS;
  if (index == kLeaveFlashList) {
    LeaveFlashUpdater();
    return EFI_SUCCESS;
  }
  // The listing is read again, and may have changed since the list was filled.
  const auto listing = ListFlashFolder();
  if (!listing || index < 0 || static_cast<size_t>(index) >= listing->entries.size()) {
    return EFI_SUCCESS;
  }
  const DIRECTORY_LISTING::Entry& entry = listing->entries[static_cast<size_t>(index)];
  if (entry.isDirectory) {
    const auto path = entry.name == kParentFolder ? ParentFlashPath(updater.path)
                                                  : JoinFlashPath(updater.path, entry.name, u"\\");
    if (path) {
      updater.path = *path;
      ShowFlashFileList();
    }
    return EFI_SUCCESS;
  }
  const auto file = JoinFlashPath(updater.path, entry.name);
  if (!file) return EFI_SUCCESS;
  return FlashChosenFile(*file);
}

}  // namespace qx
