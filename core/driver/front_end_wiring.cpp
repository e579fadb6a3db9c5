#include "core/driver/front_end_wiring.h"

#include "core/hooks/hook_table.h"
#include "core/post/front_end.h"
#include "core/variables/defaults.h"
#include "core/variables/variable_cache.h"
#include "forms/builder/builder.h"
#include "forms/controls/callbacks.h"
#include "frontend/board/board_facts.h"
#include "frontend/bring_up/forms_front_end.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/commands/hot_keys.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/drives/oc_profile.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/pinboard_page.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/pages/start_page.h"
#include "frontend/pages/usb_file_dialog.h"
#include "frontend/popups/bbs_menu_popup.h"
#include "frontend/popups/boot_menu_list.h"
#include "frontend/popups/boot_order_popup.h"
#include "frontend/popups/capture_popup.h"
#include "frontend/popups/edit_box_popup.h"
#include "frontend/popups/password_popup.h"
#include "uefi/board/setup_variables.h"
#include "update/pages/flash_page.h"
#include "update/pages/flash_roads.h"

namespace qx {
namespace {

// The password and edit-box popups stand for as long as setup runs.
void BuildPasswordPopups() {
  RegisterPasswordPopup();
  RegisterEditBoxPopup();
  BuildPasswordPopupLayout();
}

void EnterFlashUpdaterPage() {
  EnterFlashUpdater();
}

void FlashDownloadedImage(ByteView image) {
  OfferAndFlashImage(image, IMAGE_SOURCE::Download);
}

// The pages' own choices that are stored with the settings.
void StorePageChoices() {
  SaveLayoutOrder();
}

void EnterQxModeFromPage(uint32_t returning) {
  EnterQxModePage(returning);
}

// The engine's pages and caches, built as the first entry of the setup pages builds them.
bool BuildEngineData() {
  if (gSetupDataBuilt) return true;
  if (EFI_ERROR(BuildSetupData())) return false;
  SendActionToCallbackControls(CallbackSelector::FormOpen);
  LoadDefaultOrders();
  if (EFI_ERROR(InitializeVariableCache(&gStdDefaults))) return false;
  SendActionToCallbackControls(CallbackSelector::Retrieve);
  DispatchHook(HOOK_SETUP_START);
  DispatchHook(HOOK_SETUP_PLATFORM_INIT);
  gSetupDataBuilt = true;
  return true;
}

// Until the advanced page is there to enter the setup pages, this entry builds the engine's data
// and the QX Mode page, and shows that page when the "Setup" choice asks for it; otherwise the
// backdrop stays.
void EnterQxModeFirst() {
  if (!BuildEngineData()) return;
  BoardDataInit();
  BuildSystemInfoPanel();
  const uint8_t* setup =
      FindBoardVariable(SETUP_DATA::kName, SETUP_DATA::kGuid, sizeof(SETUP_DATA));
  if (setup && setup[offsetof(SETUP_DATA, startsInQxMode)] != 0) EnterQxModePage(0);
}

// Until the advanced page is there, the backdrop stands in for it, as it does for the hot keys.
// F7 comes here straight from the QX Mode page, which is left as its own button leaves it.
void ShowBackdropAsAdvancedPage() {
  if (gShownPage && gShownPage == gQxModePage) LeaveQxModePage();
  ShowBootBackdrop();
}

void ConnectQxModePage() {
  gPageServices.buildQxModePanel = BuildSystemInfoPanel;
  gPageServices.enterQxModePage = EnterQxModeFromPage;
  gPageServices.isQxModePage = IsQxModePage;
  gPageServices.storeQxModeChoices = StoreQxModeChoices;
  gPageServices.writeBootOrderFromPanel = WriteBootOrderFromPanel;
  gPageServices.reloadQxModePage = ReloadQxModePage;
  gPageServices.refreshFanPanel = RefreshQxFanPanel;
  gPageServices.refreshFanCurves = RefreshQxModeFanCurves;
  if (!gGuiPages.enterAdvancedGui) gGuiPages.enterAdvancedGui = EnterQxModeFirst;
  if (!gPageServices.showAdvancedPage) gPageServices.showAdvancedPage = ShowBackdropAsAdvancedPage;
}

}  // namespace

void ConnectFrontEnd() {
  ConnectQxModePage();
  gGuiPages.buildPasswordPopup = BuildPasswordPopups;
  gFrontEnd.startGraphicalSetup = StartGraphicalSetup;
  gFrontEnd.consoleReadyNotify = ConsoleReadyNotify;
  gFrontEnd.launchOcProfileFromUsb = LaunchOcProfileFromUsb;
  gFrontEnd.showEditBox = ShowEditBoxForBoard;
  gFrontEnd.editBoxCommitWord = EditBoxCommitWord;
  // The commands, their prompts and the hot keys.
  gPageServices.dispatchHotKey = DispatchHotKey;
  gPageServices.messageBoxCommand = MessageBoxCommand;
  gPageServices.showMessageBox = ShowPromptBox;
  gGuiPages.resetWithoutSavingPrompt = ResetWithoutSavingPrompt;
  gGuiPages.saveAndExitPrompt = SaveAndExitPrompt;
  gGuiPages.exitWithoutSavingPrompt = ExitWithoutSavingPrompt;
  gGuiPages.leaveCurrentForm = LeaveCurrentForm;
  gGuiPages.enterFlashUpdater = EnterFlashUpdaterPage;
  gPageServices.flashDownloadedImage = FlashDownloadedImage;
  // The capture's drive popup and the profiles' USB file dialog.
  RegisterCapturePopup();
  RegisterUsbFileDialog();
  RegisterPinboardPage();
  gGuiPages.buildStartPage = BuildStartPage;
  gGuiPages.buildBootOrderPopup = BuildBootOrderPopup;
  gGuiPages.buildBbsMenuPopup = BuildBbsMenuPopup;
  gPageServices.openBbsMenuPopup = ShowBbsMenuPopup;
  gPageServices.openBootOrderPopup = ShowBootOrderPopup;
  gPageServices.openBootMenu = OpenBootMenu;
  gPageServices.storePageChoices = StorePageChoices;
  gPageServices.showStartPage = ShowStartPage;
  gPageServices.saveLayoutOrder = SaveLayoutOrder;
  gPageServices.takeEditedBootOrder = TakeEditedBootOrder;
}

}  // namespace qx
