#include "update/pages/flash_page.h"

#include <algorithm>

#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/message_box.h"
#include "frontend/ui_passes.h"
#include "runtime/hob.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "toolkit/desktop/desktop.h"
#include "uefi/board/setup_variables.h"
#include "update/flash_image.h"
#include "update/internet/internet_flow.h"
#include "update/pages/flash_file_list.h"
#include "update/pages/flash_page_roles.h"
#include "update/pages/flash_page_styles.h"
#include "update/pages/flash_progress.h"
#include "update/pages/flash_roads.h"

namespace qx {

FLASH_UPDATER gFlashUpdater;

namespace {

using namespace flash_page;

constexpr VariableId kBoardItemControl{BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid};
constexpr uint32_t kEnterQxUpdateAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr char16_t kFirstDriveRoot[] = u"fs0:\\";

void OnInternetButton(UI_NODE_BINDING& /*binding*/) {
  if (gPageServices.runInternetUpdate) gPageServices.runInternetUpdate();
}

void FlashExitButton(UI_NODE_BINDING& /*binding*/) {
  LeaveFlashUpdater();
}

constexpr LAYOUT_TABLE_ROW Image(UiTableId own, UiTableId parent = flash_row::kRoot) {
  return ImageRow(parent, own, NodeOf(own));
}

constexpr LAYOUT_TABLE_ROW Text(UiTableId own, StringId text, UiTableId parent = flash_row::kRoot) {
  return LabelRow(parent, own, NodeOf(own), UI_ROLE::LabelText, text);
}

constexpr LAYOUT_TABLE_ROW Holder(UiTableId own, UiTableId parent = flash_row::kRoot) {
  return {.widget = WIDGET_TYPE::PageContainer, .parent = parent, .own = own, .node = NodeOf(own)};
}

constexpr LAYOUT_TABLE_ROW List(UiTableId own, UiTableId parent, UI_ROLE role) {
  return ChoiceListRow(parent, own, NodeOf(own), role);
}

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = flash_row::kRoot,
     .node = kRoot,
     .role = UI_ROLE::FlashPageRoot,
     .reportsEvents = true},
    Image(flash_row::kHeaderBand),
    Image(flash_row::kHeaderImage),
    Image(flash_row::kAccentBar),
    Text(flash_row::kTitle, StringId::FlashPageTitle),
    Image(flash_row::kFirmwareIcon),
    Text(flash_row::kHeading, StringId::FlashHeading),
    Text(flash_row::kRunningModel, StringId::FlashRunningModel),
    Text(flash_row::kRunningVersion, StringId::FlashRunningVersion),
    Text(flash_row::kRunningDate, StringId::FlashRunningDate),
    Text(flash_row::kPathLine, StringId::FlashPathLine),
    Text(flash_row::kDriveHeading, StringId::FlashDriveHeading),
    Text(flash_row::kFolderHeading, StringId::FlashFolderHeading),
    Holder(flash_row::kInternetHolder),
    ButtonRow(flash_row::kInternetHolder, flash_row::kInternetButton, kInternetButton,
              UI_ROLE::FlashInternetButton, OnInternetButton, StringId::FlashInternetButton),
    {.widget = WIDGET_TYPE::DividerLine,
     .parent = flash_row::kRoot,
     .own = flash_row::kInternetDivider,
     .node = kInternetDivider},
    Holder(flash_row::kStorageHolder),
    Image(flash_row::kStorageImage, flash_row::kStorageHolder),
    Text(flash_row::kStorageHeading, StringId::FlashStorageDevices, flash_row::kStorageHolder),
    Holder(flash_row::kDriveHolder),
    Holder(flash_row::kFileHolder),
    List(flash_row::kDriveList, flash_row::kDriveHolder, UI_ROLE::FlashDriveList),
    List(flash_row::kFileList, flash_row::kFileHolder, UI_ROLE::FlashFileList),
    Holder(flash_row::kImageInfo),
    Image(flash_row::kImageInfoImage, flash_row::kImageInfo),
    Text(flash_row::kFileHeading, StringId::FlashFileHeading, flash_row::kImageInfo),
    Text(flash_row::kImageModel, StringId::FlashImageModel, flash_row::kImageInfo),
    Text(flash_row::kImageVersion, StringId::FlashImageVersion, flash_row::kImageInfo),
    Text(flash_row::kImageDate, StringId::FlashImageDate, flash_row::kImageInfo),
    Holder(flash_row::kHelp),
    Image(flash_row::kHelpImage, flash_row::kHelp),
    Text(flash_row::kHelpHeading, StringId::FlashHelpHeading, flash_row::kHelp),
    Text(flash_row::kHelpKeys, StringId::FlashHelpKeys, flash_row::kHelp),
    Text(flash_row::kStatus, StringId::FlashStatusLine),
    {.valueKind = VALUE_KIND::Unsigned32,
     .widget = WIDGET_TYPE::ValueBar,
     .parent = flash_row::kRoot,
     .own = flash_row::kProgressBar,
     .node = kProgressBar,
     .role = UI_ROLE::FlashProgressBar},
    Holder(flash_row::kExitHolder),
    ButtonRow(flash_row::kExitHolder, flash_row::kExit, kExit, UI_ROLE::FlashExitButton,
              FlashExitButton, StringId::FlashExit),
};
static_assert(std::size(kRows) == 37);

bool LeftOut(const LAYOUT_TABLE_ROW& row) {
  const FLASH_UPDATER& updater = gFlashUpdater;
  const bool internetRow = row.own == flash_row::kInternetHolder ||
                           row.own == flash_row::kInternetButton ||
                           row.own == flash_row::kInternetDivider;
  if (internetRow && !updater.internetUpdateOffered) return true;
  if (row.node == kHeaderImage && updater.flashImageRowHidden) return true;
  const bool listRow = row.own == flash_row::kDriveList || row.own == flash_row::kFileList;
  return listRow && !updater.flashDrivesPresent;
}

void ReadBoardItems() {
  const auto items = GetEfiVariable<BOARD_ITEM_CONTROL>(kBoardItemControl);
  // Without the variable the board offers nothing optional, and the header keeps its picture.
  gFlashUpdater.flashImageRowHidden = items && items->hideHeaderLogo != 0;
  gFlashUpdater.internetUpdateOffered = items && items->internetUpdate != 0;
}

bool InUpdaterBootMode() {
  const EFI_BOOT_MODE mode = GetBootMode().value_or(BOOT_WITH_FULL_CONFIGURATION);
  return mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE;
}

std::u16string Ascii(const char* text) {
  return text ? AsciiToUnicode(std::string_view(text, strnlen(text, kFlashInfoTextLimit))) : u"";
}

const FLASH_PROGRESS_VIEW kProgressView{BeginFlashProgress, FlashProgressAdvance};

}  // namespace

UI_NODE* FlashPageRoot() {
  return gFlashUpdater.page ? &gFlashUpdater.page.Root() : nullptr;
}

// The updater's own root, since the USB file dialog's nodes use the same ids.
UI_NODE* FlashPageNode(UiNodeId id) {
  UI_NODE* root = FlashPageRoot();
  return root ? FindUiNodeById(*root, id) : nullptr;
}

void SetFlashText(StringId string, UiNodeId id, const std::u16string& text) {
  const EFI_STRING_ID stored = PutStringAllLanguages(gOwnHiiHandle, IdOf(string), text);
  UI_NODE* node = FlashPageNode(id);
  if (!node || !node->Binding() || !node->Binding()->item) return;
  node->Binding()->item->text = stored;
  RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Display);
}

void BuildFlashPage() {
  RegisterFlashPageRoles();
  std::vector<LAYOUT_TABLE_ROW> rows;
  std::ranges::copy_if(kRows, std::back_inserter(rows),
                       [](const auto& row) { return !LeftOut(row); });
  if (UI_NODE* root = FlashPageRoot()) {
    DetachUiNodeWidgets(*root);
    RemoveStandingPage(*root);
  }
  gFlashUpdater.page = BuildLayoutTree(rows, FlashPageStyles());
  AddStandingPage(gFlashUpdater.page.Root());
  if (gFlashUpdater.internetUpdateOffered) {
    // A link still up from an earlier visit has read the index (a failed read ends the link), and
    // the button then goes straight to the version check: it says it is online.
    const StringId state =
        gInternetFlow.networkConnected ? StringId::InternetOnline : StringId::FlashInternetOffline;
    SetFlashText(StringId::FlashInternetButton, kInternetButton, OwnText(state));
  }
}

void ShowRunningFirmwareInfo() {
  // The running firmware's own flash driver describes the ROM: its facts file, which an update
  // rewrites, rather than the facts that this driver was built with. Its facts as they were before
  // any image was judged, since a Verify that accepts an image describes that image from then on.
  const FIRMWARE_FACTS* running = RunningFirmwareFacts();
  if (!running) return;
  SetFlashText(StringId::FlashRunningModel, kRunningModel,
               OwnText(StringId::FlashModelLabel) + AsciiToUnicode(running->model));
  SetFlashText(StringId::FlashRunningVersion, kRunningVersion,
               OwnText(StringId::FlashVersionLabel) + AsciiToUnicode(running->versionMajor) +
                   AsciiToUnicode(running->versionMinor));
  SetFlashText(StringId::FlashRunningDate, kRunningDate,
               OwnText(StringId::FlashDateLabel) + AsciiToUnicode(running->date));
}

void ShowNewImageInfo() {
  auto* protocol = LocateProtocol<IMAGE_FLASH_PROTOCOL>();
  if (!protocol || !protocol->Info) return;
  const IMAGE_FLASH_INFO& info = *protocol->Info;
  SetFlashText(StringId::FlashImageModel, kImageModel,
               OwnText(StringId::FlashModelLabel) + Ascii(info.Model));
  SetFlashText(
      StringId::FlashImageVersion, kImageVersion,
      OwnText(StringId::FlashVersionLabel) + Ascii(info.VersionMajor) + Ascii(info.VersionMinor));
  SetFlashText(StringId::FlashImageDate, kImageDate,
               OwnText(StringId::FlashDateLabel) + Ascii(info.Date));
  if (UI_NODE* root = FlashPageRoot()) ApplyUiNodeDirtyLevel(*root);
}

void SetFlashProgressVisible(int mode) {
  UI_NODE* bar = FlashPageNode(kProgressBar);
  if (!bar || !bar->element) return;
  const bool shown = mode != kFlashProgressHidden;
  bar->element->SetVisible(shown);
  if (shown) {
    bar->element->BringToFront();
  } else {
    bar->element->SendToBack();
  }
  bar->element->MarkDirty();
}

void ShowFlashPage(UiNodeId focus) {
  UI_NODE* root = FlashPageRoot();
  if (!root) return;
  gCurrentPage = root;
  if (UI_NODE* target = focus ? FlashPageNode(focus) : nullptr) {
    gFocusBinding = target->Binding();
  } else if (!FindUiNodeByBinding(gFocusBinding, *root)) {
    gFocusBinding = nullptr;
  }
  ShowUiPage(root, gFocusBinding);
  SetFlashProgressVisible(kFlashProgressHidden);
}

void RunOneModalTurn() {
  gModalSingleTurn = true;
  CDesktop::GetInstance().RunModal();
  gModalSingleTurn = false;
}

EFI_STATUS EnterFlashUpdater() {
  FLASH_UPDATER& updater = gFlashUpdater;
  updater.flashDrivesPresent =
      !EFI_ERROR(RefreshDriveTable(updater.drives)) && updater.drives.Count() > 0;
  if (!updater.flashDrivesPresent) FreeDriveTable(updater.drives);
  ReadBoardItems();
  updater.path = kFirstDriveRoot;
  SetFlashProgressView(&kProgressView);
  // Entered again from itself, the updater keeps the page that was in front of it before.
  if (!FlashPageRoot() || gCurrentPage != FlashPageRoot()) {
    updater.savedPage = gCurrentPage;
    updater.savedFocus = gFocusBinding;
  }

  BuildFlashPage();
  SetFlashText(StringId::FlashPathLine, kPathLine,
               OwnText(StringId::FlashPathLabel) + updater.path);
  ShowRunningFirmwareInfo();
  if (updater.flashDrivesPresent) ShowFlashFileList();

  // The keys need somewhere to start: the drives, or the Exit button without any.
  ShowFlashPage(updater.flashDrivesPresent ? kDriveList : kExit);

  FlashFromCapsuleBootMode();
  if (updater.internetUpdateOffered && !InUpdaterBootMode() &&
      gPageServices.openUpdateMethodPopup) {
    gPageServices.openUpdateMethodPopup();
  }
  // Written back as it was stored: a write with other attributes would fail, and every boot would
  // come back here.
  uint32_t attributes = kEnterQxUpdateAttributes;
  if (!ReadVariableAllocated(kEnterQxUpdateVariable, &attributes))
    attributes = kEnterQxUpdateAttributes;
  const uint8_t cleared = 0;
  return WriteVariable(kEnterQxUpdateVariable, attributes, BytesOf(cleared));
}

void LeaveFlashUpdater() {
  uint8_t answer = kMessageBoxRefused;
  ShowMessageBoxIds(IdOf(StringId::FlashBoxTitle), IdOf(StringId::FlashLeavePrompt),
                    static_cast<uint8_t>(MESSAGE_BOX_KIND::YesNo), &answer);
  if (answer != kMessageBoxAccepted) return ShowFlashPage();
  FLASH_UPDATER& updater = gFlashUpdater;
  // In the flash-update boot mode no page was in front, and the updater stays.
  if (updater.savedPage) {
    gCurrentPage = updater.savedPage;
    gFocusBinding = updater.savedFocus;
    ShowUiPage(updater.savedPage, updater.savedFocus);
  }
  if (GetBootMode() == BOOT_IN_RECOVERY_MODE) ResetAfterFlash();
  if (gPageServices.clearUpdateMethodChoice) gPageServices.clearUpdateMethodChoice();
}

}  // namespace qx
