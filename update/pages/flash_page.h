// The firmware updater's page, "TELV QX Flash 3 Utility v03.00": the running firmware's facts, the
// drive list and the file list of the drive's folders, the chosen image's facts, the help, a
// status line and the bar that follows a flash. It is entered from setup's exit action, from
// GuiMain when "EnterQxUpdate" asks for it, and in the flash-update and recovery boot modes; the
// roads that flash an image are in flash_roads.h.
#pragma once

#include <string>

#include "frontend/drives/drive_table.h"
#include "frontend/layout_table.h"

namespace qx {

// The page's rows, by their table ids.
namespace flash_row {
enum : UiTableId {
  kRoot = 700416,
  kHeaderBand = 700417,
  kHeaderImage = 700418,
  kAccentBar = 700419,
  kTitle = 700420,
  kFirmwareIcon = 700421,
  kHeading = 700422,
  kRunningModel = 700423,
  kRunningVersion = 700424,
  kRunningDate = 700425,
  kPathLine = 700426,
  kDriveHeading = 700427,
  kFolderHeading = 700428,
  kInternetHolder = 700429,
  kInternetButton = 700430,
  kInternetDivider = 700431,
  kStorageHolder = 700432,
  kStorageImage = 700433,
  kStorageHeading = 700434,
  kDriveHolder = 700435,
  kFileHolder = 700436,
  kDriveList = 700437,
  kFileList = 700438,
  kImageInfo = 700439,
  kImageInfoImage = 700440,
  kFileHeading = 700441,
  kImageModel = 700442,
  kImageVersion = 700443,
  kImageDate = 700444,
  kHelp = 700445,
  kHelpImage = 700446,
  kHelpHeading = 700447,
  kHelpKeys = 700448,
  kStatus = 700449,
  kProgressBar = 700450,
  kExitHolder = 700451,
  kExit = 700452,
};
}  // namespace flash_row

// The page's node ids: each row's own table id plus 2048.
namespace flash_page {
inline constexpr UiNodeId kNodeOffset = 2048;
constexpr UiNodeId NodeOf(UiTableId row) {
  return static_cast<UiNodeId>(row) + kNodeOffset;
}
inline constexpr UiNodeId kRoot = NodeOf(flash_row::kRoot);
inline constexpr UiNodeId kHeaderBand = NodeOf(flash_row::kHeaderBand);
inline constexpr UiNodeId kHeaderImage = NodeOf(flash_row::kHeaderImage);
inline constexpr UiNodeId kAccentBar = NodeOf(flash_row::kAccentBar);
inline constexpr UiNodeId kTitle = NodeOf(flash_row::kTitle);
inline constexpr UiNodeId kFirmwareIcon = NodeOf(flash_row::kFirmwareIcon);
inline constexpr UiNodeId kHeading = NodeOf(flash_row::kHeading);
inline constexpr UiNodeId kRunningModel = NodeOf(flash_row::kRunningModel);
inline constexpr UiNodeId kRunningVersion = NodeOf(flash_row::kRunningVersion);
inline constexpr UiNodeId kRunningDate = NodeOf(flash_row::kRunningDate);
inline constexpr UiNodeId kPathLine = NodeOf(flash_row::kPathLine);
inline constexpr UiNodeId kDriveHeading = NodeOf(flash_row::kDriveHeading);
inline constexpr UiNodeId kFolderHeading = NodeOf(flash_row::kFolderHeading);
inline constexpr UiNodeId kInternetHolder = NodeOf(flash_row::kInternetHolder);
inline constexpr UiNodeId kInternetButton = NodeOf(flash_row::kInternetButton);
inline constexpr UiNodeId kInternetDivider = NodeOf(flash_row::kInternetDivider);
inline constexpr UiNodeId kStorageHolder = NodeOf(flash_row::kStorageHolder);
inline constexpr UiNodeId kStorageImage = NodeOf(flash_row::kStorageImage);
inline constexpr UiNodeId kStorageHeading = NodeOf(flash_row::kStorageHeading);
inline constexpr UiNodeId kDriveHolder = NodeOf(flash_row::kDriveHolder);
inline constexpr UiNodeId kFileHolder = NodeOf(flash_row::kFileHolder);
inline constexpr UiNodeId kDriveList = NodeOf(flash_row::kDriveList);
inline constexpr UiNodeId kFileList = NodeOf(flash_row::kFileList);
inline constexpr UiNodeId kImageInfo = NodeOf(flash_row::kImageInfo);
inline constexpr UiNodeId kImageInfoImage = NodeOf(flash_row::kImageInfoImage);
inline constexpr UiNodeId kFileHeading = NodeOf(flash_row::kFileHeading);
inline constexpr UiNodeId kImageModel = NodeOf(flash_row::kImageModel);
inline constexpr UiNodeId kImageVersion = NodeOf(flash_row::kImageVersion);
inline constexpr UiNodeId kImageDate = NodeOf(flash_row::kImageDate);
inline constexpr UiNodeId kHelp = NodeOf(flash_row::kHelp);
inline constexpr UiNodeId kHelpImage = NodeOf(flash_row::kHelpImage);
inline constexpr UiNodeId kHelpHeading = NodeOf(flash_row::kHelpHeading);
inline constexpr UiNodeId kHelpKeys = NodeOf(flash_row::kHelpKeys);
inline constexpr UiNodeId kStatus = NodeOf(flash_row::kStatus);
inline constexpr UiNodeId kProgressBar = NodeOf(flash_row::kProgressBar);
inline constexpr UiNodeId kExitHolder = NodeOf(flash_row::kExitHolder);
inline constexpr UiNodeId kExit = NodeOf(flash_row::kExit);
}  // namespace flash_page

// The folder that the file list shows holds at most this many characters, its terminator
// included; a longer one is refused.
inline constexpr size_t kFlashPathCapacity = 350;

// The updater's state, from its entry to its leaving.
struct FLASH_UPDATER {
  std::u16string path;  // Ends with a backslash.
  DRIVE_TABLE drives;
  bool flashDrivesPresent = false;
  bool flashImageRowHidden = false;    // "SIBoardItemControl" byte 9.
  bool internetUpdateOffered = false;  // "SIBoardItemControl" byte 24.
  UI_NODE* savedPage = nullptr;
  UI_NODE_BINDING* savedFocus = nullptr;
  UiNodeBlock page;
  std::vector<std::u16string> driveRows;
  std::vector<std::u16string> fileRows;
};
extern FLASH_UPDATER gFlashUpdater;

// Builds and shows the page over the page in front, then flashes a pending capsule in the
// flash-update boot mode, opens the update-method popup when the board offers the internet road,
// and clears "EnterQxUpdate". The status of that last write.
EFI_STATUS EnterFlashUpdater();

// The page's tree from its layout table, without the rows that the board leaves out.
void BuildFlashPage();
UI_NODE* FlashPageRoot();
UI_NODE* FlashPageNode(UiNodeId id);

// The running firmware's model, version and date, and those of the image that Verify accepted.
void ShowRunningFirmwareInfo();
void ShowNewImageInfo();

// Mode kFlashProgressHidden hides the value bar; any other shows it in front.
inline constexpr int kFlashProgressHidden = 2;
void SetFlashProgressVisible(int mode);

// Shows the page as the current page, with the focus on `focus` when it is given, else where it
// was.
void ShowFlashPage(UiNodeId focus = 0);
// One turn of the desktop, so that what changed is drawn.
void RunOneModalTurn();
// Puts a text into one of the page's strings and has its label show it again.
void SetFlashText(StringId string, UiNodeId node, const std::u16string& text);

// Asks, and gives the screen back to the page that was in front of the updater.
void LeaveFlashUpdater();

}  // namespace qx
