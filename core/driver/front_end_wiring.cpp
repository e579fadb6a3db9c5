#include "core/driver/front_end_wiring.h"

#include "core/post/front_end.h"
#include "frontend/bring_up/forms_front_end.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/commands/hot_keys.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/drives/oc_profile.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_favourites.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/language_popup.h"
#include "frontend/pages/page_model.h"
#include "frontend/pages/page_templates.h"
#include "frontend/pages/pinboard_list.h"
#include "frontend/pages/pinboard_page.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/pages/special_controls.h"
#include "frontend/pages/start_page.h"
#include "frontend/pages/usb_file_dialog.h"
#include "frontend/popups/bbs_menu_popup.h"
#include "frontend/popups/boot_menu_list.h"
#include "frontend/popups/boot_order_popup.h"
#include "frontend/popups/capture_popup.h"
#include "frontend/popups/edit_box_popup.h"
#include "frontend/popups/input_panel_placement.h"
#include "frontend/popups/password_popup.h"
#include "update/internet/network_pages.h"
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
  StorePinboardList();
  SaveLayoutOrder();
  // "Save & reset" from the QX Mode page keeps its tuning mode and tiles as its save button does.
  if (gCurrentPage && gCurrentPage == gQxModePage) StoreQxModeChoices();
}

void OpenLanguageList() {
  OpenLanguagePopup();
}

void RecoverDefaultFavourites() {
  LoadDefaultFavourites(true);
}

// F7 and the advanced button come here from the QX Mode page too, which is left as its own
// button leaves it, so that its dragged order and tuning mode are kept.
void ShowAdvancedFromAnyPage() {
  if (gShownPage && gShownPage == gQxModePage) LeaveQxModePage();
  ShowAdvancedPage();
}

// The advanced page and the setup pages' model.
void ConnectAdvancedPage() {
  gGuiPages.enterAdvancedGui = EnterAdvancedGui;
  gGuiPages.refreshPageControls = RefreshPageControls;
  gPageServices.followSubmenu = FollowAdvancedSubmenu;
  gPageServices.expandPageTemplates = ExpandPageTemplates;
  gPageServices.showAdvancedPage = ShowAdvancedFromAnyPage;
  gPageServices.openLanguagePopup = OpenLanguageList;
  gPageServices.discardGuiState = DiscardGuiState;
  gPageServices.showSetting = ShowSettingOnAdvancedPage;
  gPageServices.recoverDefaultFavourites = RecoverDefaultFavourites;
  gPageServices.showHotKeysHelp = HotKeyGeneralHelp;
  gPageServices.showEnginePage = ShowEnginePageOfKey;
}

void EnterQxModeFromPage(uint32_t returning) {
  EnterQxModePage(returning);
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
}

}  // namespace

void ConnectFrontEnd() {
  ConnectAdvancedPage();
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
  gPageServices.placeInputPanel = PlaceInputPanel;
  gGuiPages.resetWithoutSavingPrompt = ResetWithoutSavingPrompt;
  gGuiPages.saveAndExitPrompt = SaveAndExitPrompt;
  gGuiPages.exitWithoutSavingPrompt = ExitWithoutSavingPrompt;
  gGuiPages.leaveCurrentForm = LeaveCurrentForm;
  gGuiPages.enterFlashUpdater = EnterFlashUpdaterPage;
  gPageServices.flashDownloadedImage = FlashDownloadedImage;
  // The internet road of the firmware updater.
  RegisterInternetPages();
  gPageServices.openUpdateMethodPopup = OpenUpdateMethodPopup;
  gPageServices.runInternetUpdate = RunInternetUpdate;
  gPageServices.clearUpdateMethodChoice = ClearUpdateMethodChoice;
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
  // The advanced page's special rows: boot items, exit actions, launches.
  gPageServices.activateSpecialControl = ActivateSpecialControl;
}

}  // namespace qx
