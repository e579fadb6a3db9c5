// The updater's two lists: the drives, and the folders and firmware files (".cap" or ".CAP") of
// the folder that the path line shows. Choosing a drive shows its root folder; choosing a folder
// or ".." moves there; choosing a file flashes it (flash_roads.h).
#pragma once

#include <optional>
#include <string>

#include "frontend/drives/drive_table.h"

namespace qx {

// What a list callback is given besides a chosen row.
inline constexpr int32_t kFillFlashList = -1;
inline constexpr int32_t kLeaveFlashList = -2;

// The folder above `path`, which ends with a backslash; the drive's root stays as it is.
std::u16string ParentFlashPath(std::u16string_view path);
// `path` followed by `name` and `suffix`, or nothing when that does not fit the path's buffer.
std::optional<std::u16string> JoinFlashPath(std::u16string_view path, std::u16string_view name,
                                            std::u16string_view suffix = u"");

// The folders and firmware files of the updater's path, listed now.
std::optional<DIRECTORY_LISTING> ListFlashFolder();

// Fills the file list from the updater's path, and, once the list is on the screen, shows the
// path and focuses the list.
void ShowFlashFileList();

// The lists' callbacks: kFillFlashList fills the list, kLeaveFlashList asks to leave, and any
// other index is the chosen row; a row beyond the listing does nothing.
EFI_STATUS FlashDriveListCallback(int32_t index);
EFI_STATUS FlashFileSelectedCallback(int32_t index);

}  // namespace qx
