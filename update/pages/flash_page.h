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

// The page's node ids: each row's own table id plus 2048.
namespace flash_page {
inline constexpr UiTableId kFirstRow = 700416;
inline constexpr UiNodeId kNodeOffset = 2048;
constexpr UiNodeId NodeOf(UiTableId row) {
  return static_cast<UiNodeId>(row) + kNodeOffset;
}
inline constexpr UiNodeId kRoot = NodeOf(700416);
inline constexpr UiNodeId kHeaderImage = NodeOf(700418);
inline constexpr UiNodeId kTitle = NodeOf(700420);
inline constexpr UiNodeId kHeading = NodeOf(700422);
inline constexpr UiNodeId kRunningModel = NodeOf(700423);
inline constexpr UiNodeId kRunningVersion = NodeOf(700424);
inline constexpr UiNodeId kRunningDate = NodeOf(700425);
inline constexpr UiNodeId kPathLine = NodeOf(700426);
inline constexpr UiNodeId kDriveHeading = NodeOf(700427);
inline constexpr UiNodeId kFolderHeading = NodeOf(700428);
inline constexpr UiNodeId kInternetHolder = NodeOf(700429);
inline constexpr UiNodeId kInternetButton = NodeOf(700430);
inline constexpr UiNodeId kInternetDivider = NodeOf(700431);
inline constexpr UiNodeId kStorageHolder = NodeOf(700432);
inline constexpr UiNodeId kStorageImage = NodeOf(700433);
inline constexpr UiNodeId kStorageHeading = NodeOf(700434);
inline constexpr UiNodeId kDriveHolder = NodeOf(700435);
inline constexpr UiNodeId kFileHolder = NodeOf(700436);
inline constexpr UiNodeId kDriveList = NodeOf(700437);
inline constexpr UiNodeId kFileList = NodeOf(700438);
inline constexpr UiNodeId kImageInfo = NodeOf(700439);
inline constexpr UiNodeId kImageInfoImage = NodeOf(700440);
inline constexpr UiNodeId kFileHeading = NodeOf(700441);
inline constexpr UiNodeId kImageModel = NodeOf(700442);
inline constexpr UiNodeId kImageVersion = NodeOf(700443);
inline constexpr UiNodeId kImageDate = NodeOf(700444);
inline constexpr UiNodeId kHelp = NodeOf(700445);
inline constexpr UiNodeId kHelpImage = NodeOf(700446);
inline constexpr UiNodeId kHelpHeading = NodeOf(700447);
inline constexpr UiNodeId kHelpKeys = NodeOf(700448);
inline constexpr UiNodeId kStatus = NodeOf(700449);
inline constexpr UiNodeId kProgressBar = NodeOf(700450);
inline constexpr UiNodeId kExitHolder = NodeOf(700451);
inline constexpr UiNodeId kExit = NodeOf(700452);
}  // namespace flash_page

// The folder that the file list shows holds at most this many characters, its terminator
// included; a longer one is refused.
inline constexpr size_t kFlashPathCapacity = 350;

// The updater's state, from its entry to its leaving.
struct FLASH_UPDATER {
  std::u16string path;  // Ends with a backslash.
  DRIVE_TABLE drives;
  bool drivesPresent = false;
  bool headerImageHidden = false;  // "SIBoardItemControl" byte 9.
  bool internetOffered = false;    // "SIBoardItemControl" byte 24.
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
