/*
 * Carries profiles between a USB drive and the board module's callback, and turns each outcome
 * into a notice for the dialog. LaunchOcProfileFromUsb checks that a dialog can run and hands it a
 * fresh drive table; ChooseListedEntry then turns a chosen row into a folder to show or a file for
 * LoadOcProfile. Saving goes through JoinDialogPath and SaveWholeFile. Directories end in a
 * backslash throughout, because names are appended to them directly.
 */
#include "frontend/drives/oc_profile.h"

#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "frontend/drives/save_file.h"
#include "frontend/drives/settings_text.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr std::u16string_view kProfileExtension = u".CMO";
constexpr std::u16string_view kSettingsSuffix = u"_setting.txt";

NOTICE Told(StringId text) {
  return {StringId::OcProfileTitle, OwnText(text)};
}

NOTICE CannotCreate() {
  return {StringId::OcProfileShortTitle, OwnText(StringId::DriveNotSupported)};
}

NOTICE Saved(const std::u16string& path) {
  return {StringId::ProfileSaved, OwnText(StringId::ProfileSavedAs, path)};
}

// The module's own status codes tell a damaged file from one for another platform or CPU family;
// any other failure gets the general text.
NOTICE LoadNotice(EFI_STATUS status) {
  switch (status) {
    case EFI_SUCCESS: return Told(StringId::ProfileLoaded);
    case kBoardFileDamaged: return Told(StringId::ProfileDamaged);
    case kBoardFileOtherPlatform: return Told(StringId::ProfileOtherPlatform);
    case kBoardFileOtherCpuFamily: return Told(StringId::ProfileOtherCpuFamily);
    default: return Told(StringId::ProfileLoadFailed);
  }
}

// What the module gives to be saved; empty when it gives nothing.
Buffer ProfileFromModule(BOARD_FILE_CALLBACK callback) {
  BOARD_FILE_REQUEST request{BOARD_FILE_OPERATION::Save, 0, 0, nullptr};
  const EFI_STATUS status = callback(&request);
  // Adopted before the status is looked at, so that data left in the request is released even when
  // the module reports an error.
  Buffer bytes = request.Data ? Buffer::Adopt(request.Data, request.Size) : Buffer{};
  if (EFI_ERROR(status)) return {};
  return bytes;
}

}  // namespace

USB_FILE_DIALOG gUsbFileDialog;

std::optional<std::u16string> JoinDialogPath(std::u16string_view directory,
                                             std::u16string_view name) {
  // One place is kept for the terminator, so 349 characters fit: after "fs1:\", a name may have
  // 344.
  if (directory.size() + name.size() >= kDialogPathLength) return std::nullopt;
  return std::u16string(directory) + std::u16string(name);
}

std::optional<DIRECTORY_LISTING> ListProfileDirectory(const DRIVE_TABLE& table,
                                                      std::u16string_view directory) {
  // Matching is case-sensitive, hence both spellings.
  return ReadDirectoryEntries(table, directory, u".cmo", kProfileExtension);
}

DIALOG_STEP ChooseListedEntry(const DRIVE_TABLE& table, std::u16string_view directory, size_t row) {
  const auto listing = ListProfileDirectory(table, directory);
  if (!listing || row >= listing->entries.size()) return {};
  const DIRECTORY_LISTING::Entry& entry = listing->entries[row];
  if (entry.isDirectory && entry.name == u"..") {
    // Up to the backslash in front of the last folder; a drive's root stays as it is.
    const std::u16string_view withoutLast = directory.substr(0, directory.rfind(u'\\'));
    // For "fs1:\A\B\" the last backslash is cut off and the one before it is at 6, which gives
    // "fs1:\A\". For "fs1:\" only "fs1:" is left, without a backslash, and the step is Stay.
    const size_t parentEnd = withoutLast.rfind(u'\\');
    if (parentEnd == std::u16string_view::npos) return {};
    return {DIALOG_STEP::Kind::Folder, std::u16string(directory.substr(0, parentEnd + 1))};
  }
  // A folder gets its closing backslash here, so the result can serve as the directory of the next
  // call.
  const auto path = JoinDialogPath(directory, entry.isDirectory ? entry.name + u'\\' : entry.name);
  if (!path) return {};
  return {entry.isDirectory ? DIALOG_STEP::Kind::Folder : DIALOG_STEP::Kind::File, *path};
}

NOTICE LoadOcProfile(const DRIVE_TABLE& table, std::u16string_view path,
                     BOARD_FILE_CALLBACK callback) {
  auto file = OpenFileOnVolume(table, path, kOpenForReading);
  Buffer bytes = file ? ReadWholeFile(*file) : Buffer{};
  // An empty file counts as unreadable, so the module is never called without data.
  if (bytes.empty()) return Told(StringId::ProfileReadFailed);
  // The request only points into `bytes`, which this function owns and frees on return.
  BOARD_FILE_REQUEST request{BOARD_FILE_OPERATION::Load, 0, bytes.size(), bytes.data()};
  return LoadNotice(callback(&request));
}

NOTICE SaveOcProfile(const DRIVE_TABLE& table, std::u16string_view directory,
                     std::u16string_view name, BOARD_FILE_CALLBACK callback) {
  const auto path =
      JoinDialogPath(directory, std::u16string(name) + std::u16string(kProfileExtension));
  // Checked before the module is asked, so it need not produce bytes that have nowhere to go.
  if (!path) return CannotCreate();
  // The bytes come first, so that an older file stays when there are none.
  const Buffer bytes = ProfileFromModule(callback);
  if (bytes.empty()) return Told(StringId::ProfileSaveFailed);
  switch (SaveWholeFile(table, *path, bytes)) {
    case SaveResult::Saved: return Saved(*path);
    case SaveResult::CannotCreate: return CannotCreate();
    case SaveResult::WriteFailed: break;
  }
  return Told(StringId::ProfileSaveFailed);
}

std::optional<NOTICE> SaveSettingsText(const DRIVE_TABLE& table, std::u16string_view directory,
                                       std::u16string_view name, const EFI_TIME& time) {
  const SETTINGS_TEXT text = BuildSettingsText(time);
  // Comes before the path check: without settings there is no notice, even if the name would be
  // too long.
  if (text.lines.empty()) return std::nullopt;
  const auto path =
      JoinDialogPath(directory, std::u16string(name) + std::u16string(kSettingsSuffix));
  if (!path) return CannotCreate();
  switch (SaveWholeFile(table, *path, text.file)) {
    case SaveResult::Saved: return Saved(*path);
    case SaveResult::CannotCreate: return CannotCreate();
    case SaveResult::WriteFailed: break;
  }
  return std::nullopt;
}

EFI_STATUS LaunchOcProfileFromUsb(BOARD_FILE_CALLBACK callback) {
  // The dialog is drawn by setup's screen; a module that calls after setup has ended gets none.
  if (!gSetupUiRunning) return EFI_NOT_READY;
  DRIVE_TABLE drives;
  // The order matters: the refresh fills the table that UsbCount then reads. A null callback gets
  // the same notice and status as a missing drive.
  if (!callback || EFI_ERROR(RefreshDriveTable(drives)) || drives.UsbCount() == 0) {
    gUsbFileDialog.showNotice(
        {StringId::ProfileLaunchFailed, OwnText(StringId::ProfileNeedsDrive)});
    return EFI_LOAD_ERROR;
  }
  gUsbFileDialog.run(drives, callback);
  return EFI_SUCCESS;
}

}  // namespace qx
