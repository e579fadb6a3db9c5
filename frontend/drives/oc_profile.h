// Loading and saving overclocking profiles and the settings text on a USB drive, for the file
// dialog that a board module opens through BOARD_SETUP_PROTOCOL. The module makes and judges the
// profile's bytes through its callback; this side stores, reads and reports.
//
// Each function takes the directory that the dialog shows ("fs1:\" or "fs1:\PROFILES\") and
// returns what the dialog is to tell the user.
#pragma once

#include <optional>

#include "frontend/drives/drive_table.h"
#include "frontend/drives/notice.h"
#include "uefi/board/board_setup.h"

namespace qx {

// The dialog's path holds this many characters, its terminator among them.
inline constexpr size_t kDialogPathLength = 350;

// A name typed into the save box has at most this many characters.
inline constexpr size_t kProfileNameLength = 20;

// The directory followed by `name`, or nothing when that would not fit the dialog's path.
std::optional<std::u16string> JoinDialogPath(std::u16string_view directory,
                                             std::u16string_view name);

// The dialog's listing of a directory: its folders and its profiles.
std::optional<DIRECTORY_LISTING> ListProfileDirectory(const DRIVE_TABLE& table,
                                                      std::u16string_view directory);

// Where choosing a row of the listing leads. The row is looked up in a fresh listing, which may
// have changed since it was shown (a pulled drive): a row outside it, or an entry whose path would
// not fit the dialog's path, leads nowhere.
struct DIALOG_STEP {
  enum class Kind : uint8_t { Stay, Folder, File };
  Kind kind = Kind::Stay;
  std::u16string path;  // The folder to show, or the file to load.
};

DIALOG_STEP ChooseListedEntry(const DRIVE_TABLE& table, std::u16string_view directory, size_t row);

// Hands the file to the module; the path is that of the file.
NOTICE LoadOcProfile(const DRIVE_TABLE& table, std::u16string_view path,
                     BOARD_FILE_CALLBACK callback);

// Saves what the module gives as <name>.CMO. When it gives nothing, an older file stays.
NOTICE SaveOcProfile(const DRIVE_TABLE& table, std::u16string_view directory,
                     std::u16string_view name, BOARD_FILE_CALLBACK callback);

// Saves the settings text as <name>_setting.txt. Nothing to tell when there is no setting to list
// or the text could not be written.
std::optional<NOTICE> SaveSettingsText(const DRIVE_TABLE& table, std::u16string_view directory,
                                       std::u16string_view name, const EFI_TIME& time);

// The dialog's pages, which the USB file dialog provides (`RegisterUsbFileDialog`). `run` shows
// the dialog over the current page and returns when the user has left it, with that page and its
// focus back.
struct USB_FILE_DIALOG {
  using Run = void (*)(DRIVE_TABLE& drives, BOARD_FILE_CALLBACK callback);
  using ShowNotice = void (*)(const NOTICE& notice);

  Run run = [](DRIVE_TABLE&, BOARD_FILE_CALLBACK) {};
  ShowNotice showNotice = [](const NOTICE&) {};
};

extern USB_FILE_DIALOG gUsbFileDialog;

// The door for BOARD_SETUP_PROTOCOL: EFI_NOT_READY while setup is not running, EFI_LOAD_ERROR,
// after telling the user, when no USB drive is plugged in; otherwise runs the dialog on a drive
// table of its own and gives EFI_SUCCESS.
EFI_STATUS LaunchOcProfileFromUsb(BOARD_FILE_CALLBACK callback);

}  // namespace qx
