#include "frontend/commands/setup_commands.h"

#include <algorithm>

#include "core/boot/boot_option.h"
#include "core/boot/launch.h"
#include "core/boot/order_choice.h"
#include "core/console/graphics_screen.h"
#include "core/hooks/hook_table.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/variables/defaults.h"
#include "core/variables/snapshot.h"
#include "core/variables/variable_index.h"
#include "forms/editing/changes.h"
#include "forms/model/setup_data.h"
#include "frontend/binding_value.h"
#include "frontend/board/board_facts.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/change_log/event_log.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/popups/change_list_popup.h"
#include "frontend/popups/password_popup.h"
#include "runtime/byte_reader.h"
#include "runtime/load_option.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "uefi/board/mouse.h"

namespace qx {

std::string gSavedLanguage;

namespace {

constexpr EFI_GUID kShellFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;
// A search of the exit actions gives up after this many rows.
constexpr size_t kMostExitActions = 255;
constexpr uint64_t kExitActionByte = 0xFF;

void ShowCurrentPage() {
  ShowUiPage(gCurrentPage, gFocusBinding);
}

// After a change of all values: the advanced page comes back with its own kept focus.
void ShowChangedPage() {
  if (gCurrentPage && gCurrentPage == gAdvancedPage && gPageServices.showAdvancedPage) {
    return gPageServices.showAdvancedPage();
  }
  ShowCurrentPage();
}

void ShowStartPage(bool makeCurrent) {
  if (gPageServices.showStartPage) return gPageServices.showStartPage(makeCurrent);
  ShowCurrentPage();
}

void KeepSavedLanguage() {
  gSavedLanguage = GetCachedPlatformLang(false).substr(0, kSavedLanguageLength);
}

void LeaveSetup() {
  CDesktop::GetInstance().ExitRun();
}

// Commands 1 and 9. Neither "PinList" nor "BiosEventLog" is written here: only "Save & reset" does.
EFI_STATUS SaveAndLeave(bool reset) {
  if (gPageServices.saveLayoutOrder) gPageServices.saveLayoutOrder();
  if (gCurrentPage && gCurrentPage == gQxModePage && gPageServices.storeQxModeChoices) {
    gPageServices.storeQxModeChoices();
  }
  const EFI_STATUS saved = SaveAllSetupChanges();
  if (EFI_ERROR(saved)) {
    ShowCurrentPage();
    return saved;
  }
  LeaveSetup();
  if (reset) gResetRequired = true;
  return saved;
}

// Commands 2 and 16. A reset asked for by an earlier save of this visit stays asked for.
void Discard() {
  if (!gChangesSaved) gResetRequired = false;
  DiscardSetupChanges();
  MarkAllPagesDirty();
  gChangesSaved = false;
}

void ExitDiscarding() {
  Discard();
  LeaveSetup();
}

void DiscardAndLeaveForStartPage() {
  Discard();
  if (gPageServices.discardGuiState) gPageServices.discardGuiState();
  ShowStartPage(true);
}

void PowerOff() {
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
}

void ResetDiscarding() {
  gResetRequired = true;
  gChangesSaved = false;
  LeaveSetup();
}

EFI_STATUS SaveValues() {
  const EFI_STATUS saved = SaveAllSetupChanges();
  if (!EFI_ERROR(saved)) {
    KeepSavedLanguage();
    gChangesSaved = true;
    NoteChangesSaved();
  }
  ShowCurrentPage();
  return saved;
}

void LoadPreviousValues() {
  DiscardSetupChanges();
  // The discard stored the language of the visit's start; the texts follow it.
  if (GetCachedPlatformLang(true) != gCurrentLanguageCode) gCurrentLanguageCode.clear();
  MarkStandingPagesDirty();
  MarkAllPagesDirty();
  ShowChangedPage();
}

void LoadOptimizedDefaults() {
  DispatchHookWithArgs(HOOK_LOAD_DEFAULTS, gStdDefaults);
  RememberOcSettings();
  if (gCurrentPage && gCurrentPage == gQxModePage && gPageServices.reloadQxModePage) {
    gPageServices.reloadQxModePage();
  }
  MarkAllPagesDirty();
  ShowChangedPage();
}

EFI_STATUS SaveUserDefaults() {
  const EFI_STATUS taken = TakeVariableSnapshot();
  KeepSavedLanguage();
  ShowCurrentPage();
  return taken;
}

void RestoreUserDefaults() {
  RestoreVariableSnapshot();
  MarkAllPagesDirty();
  ShowChangedPage();
}

bool Holds(const std::vector<uint16_t>& order, uint16_t number) {
  return std::ranges::find(order, number) != order.end();
}

// What is stored has real option numbers only: the edited entries that name an option, in their
// order, then whatever the stored order has that the edit lost, so that no option (a disabled one
// least of all) drops out of the order.
std::vector<uint16_t> RealBootOrder(const std::vector<uint16_t>& edited) {
  std::vector<uint16_t> order;
  for (const uint16_t number : edited) {
    if (number != gUnusedBootNumber && FindBootOption(number) && !Holds(order, number)) {
      order.push_back(number);
    }
  }
  const auto stored = ReadVariableAllocated(kBootOrderVariable);
  if (stored) {
    ByteReader in(*stored);
    while (in.Remaining() >= sizeof(uint16_t)) {
      const uint16_t number = in.U16();
      if (!Holds(order, number)) order.push_back(number);
    }
  }
  return order;
}

// Command 15. The cache takes the same order in its own form, or the next save would undo it.
void WriteEditedBootOrder() {
  if (!gPageServices.takeEditedBootOrder) return;
  const auto edited = gPageServices.takeEditedBootOrder();
  if (!edited) return;
  const std::vector<uint16_t> order = RealBootOrder(*edited);
  const ByteView stored = BytesOfElements(order);
  // Not reported: the popup has nothing to say about it.
  (void)WriteVariable(kBootOrderVariable, kStoredRuntimeVariable, stored);
  Bytes cached(stored.begin(), stored.end());
  MarkDisabledBootOptions(cached);
  CacheEntry(gVariableCache, variable_index::kBootOrder) = std::move(cached);
}

void ShowBootOrderPopup() {
  if (gPageServices.openBootOrderPopup) gPageServices.openBootOrderPopup();
}

void ShowBbsMenuPopup() {
  if (gPageServices.openBbsMenuPopup) gPageServices.openBbsMenuPopup();
}

EFI_STATUS RunOk(UI_COMMAND command) {
  switch (command) {
    case UI_COMMAND::SaveAndExit: return SaveAndLeave(false);
    case UI_COMMAND::SaveAndReset: return SaveAndLeave(true);
    case UI_COMMAND::ExitDiscard: ExitDiscarding(); break;
    case UI_COMMAND::DiscardAndLeave: DiscardAndLeaveForStartPage(); break;
    case UI_COMMAND::ResetDiscard: ResetDiscarding(); break;
    case UI_COMMAND::PowerOff: PowerOff(); break;
    case UI_COMMAND::Save: return SaveValues();
    case UI_COMMAND::LoadPrevious: LoadPreviousValues(); break;
    case UI_COMMAND::LoadDefaults: LoadOptimizedDefaults(); break;
    case UI_COMMAND::SaveUserDefaults: return SaveUserDefaults();
    case UI_COMMAND::RestoreUserDefaults: RestoreUserDefaults(); break;
    case UI_COMMAND::SaveBootOrder:
      WriteEditedBootOrder();
      ShowStartPage(true);
      break;
    case UI_COMMAND::ClearPassword: ClearBoundPassword(); break;
    case UI_COMMAND::RetryPassword: RebindPasswordPopup(); break;
    case UI_COMMAND::RedisplayHelp:
    case UI_COMMAND::Redisplay:
    case UI_COMMAND::RedisplayOther: ShowCurrentPage(); break;
    case UI_COMMAND::CloseMessage: CloseMessageBox(kMessageBoxAccepted); break;
    case UI_COMMAND::ShowStartPage: ShowStartPage(false); break;
    default: return LaunchShell();
  }
  return EFI_SUCCESS;
}

void RunCancel(UI_COMMAND command) {
  switch (command) {
    case UI_COMMAND::SaveAndExit:
    case UI_COMMAND::ExitDiscard:
    case UI_COMMAND::Save:
    case UI_COMMAND::LoadPrevious:
    case UI_COMMAND::LoadDefaults:
    case UI_COMMAND::SaveUserDefaults:
    case UI_COMMAND::RestoreUserDefaults:
    case UI_COMMAND::SaveAndReset:
    case UI_COMMAND::ResetDiscard:
    case UI_COMMAND::PowerOff:
    case UI_COMMAND::DiscardAndLeave:
    case UI_COMMAND::RetryPassword:
    case UI_COMMAND::RedisplayHelp:
    case UI_COMMAND::Redisplay:
    case UI_COMMAND::RedisplayOther: return ShowCurrentPage();
    case UI_COMMAND::SaveBootOrder: return ShowBootOrderPopup();
    case UI_COMMAND::ClearPassword: return RebindPasswordPopup();
    case UI_COMMAND::CloseMessage: return CloseMessageBox(kMessageBoxRefused);
    case UI_COMMAND::ShowStartPage: return ShowBbsMenuPopup();
    default: return ShowStartPage(true);
  }
}

void Prompt(StringId title, StringId text, UI_COMMAND command) {
  ShowPromptBox(title, text, static_cast<uint32_t>(command));
}

void MarkAndKeep(UI_NODE* root) {
  if (root) MarkUiNodesDirty(*root);
}

}  // namespace

EFI_STATUS RunMessageBoxCommand(uint32_t command, bool ok) {
  const auto code = static_cast<UI_COMMAND>(command);
  if (ok) return RunOk(code);
  RunCancel(code);
  return EFI_SUCCESS;
}

void MessageBoxCommand(uint32_t command, bool ok) {
  (void)RunMessageBoxCommand(command, ok);
}

void ShowPromptBox(StringId title, StringId text, uint32_t command) {
  UI_NODE* box = MessageBoxRoot();
  if (box) {
    SetMessageBoxContent({.title = IdOf(title), .text = IdOf(text)},
                         static_cast<UI_COMMAND>(command));
  }
  ShowUiPage(box, nullptr);
}

void SaveAndExitPrompt() {
  Prompt(StringId::SaveAndExitTitle, StringId::SaveAndExitText, UI_COMMAND::SaveAndExit);
}

void ExitWithoutSavingPrompt() {
  Prompt(StringId::ExitWithoutSavingTitle, StringId::ExitWithoutSavingText,
         UI_COMMAND::ExitDiscard);
}

void ResetWithoutSavingPrompt() {
  Prompt(StringId::ResetWithoutSavingTitle, StringId::ResetWithoutSavingText,
         UI_COMMAND::ResetDiscard);
}

void SaveValuesPrompt() {
  Prompt(StringId::SaveValuesTitle, StringId::SaveValuesText, UI_COMMAND::Save);
}

void LoadPreviousValuesPrompt() {
  Prompt(StringId::LoadPreviousValuesTitle, StringId::LoadPreviousValuesText,
         UI_COMMAND::LoadPrevious);
}

void LoadOptimizedDefaultsPrompt() {
  Prompt(StringId::LoadOptimizedDefaultsTitle, StringId::LoadOptimizedDefaultsText,
         UI_COMMAND::LoadDefaults);
}

void SaveUserDefaultsPrompt() {
  Prompt(StringId::SaveUserDefaultsTitle, StringId::SaveValuesText, UI_COMMAND::SaveUserDefaults);
}

void RestoreUserDefaultsPrompt() {
  Prompt(StringId::RestoreUserDefaultsTitle, StringId::RestoreUserDefaultsText,
         UI_COMMAND::RestoreUserDefaults);
}

void PowerOffPrompt() {
  if (!ChangesArePending()) return PowerOff();
  Prompt(StringId::PowerOffTitle, StringId::PowerOffText, UI_COMMAND::PowerOff);
}

void LeaveCurrentForm() {
  const bool shown = gCurrentPageKey != kNoEnginePageShown;
  const SETUP_PAGE* page = shown ? GetPageById(gCurrentPageKey) : nullptr;
  if (page && page->parentKey != kRootPageKey && GetPageById(page->parentKey) &&
      gPageServices.showEnginePage) {
    return gPageServices.showEnginePage(page->parentKey);
  }
  Prompt(StringId::ExitWithoutSavingTitle, StringId::ExitWithoutSavingText,
         UI_COMMAND::DiscardAndLeave);
}

void ShowSaveAndResetPopup() {
  UI_NODE& popup = BuildSaveAndResetPopup();
  ShowUiPage(&popup, ChangeListPopupFocus(popup));
}

void EnterFlashUpdaterAction() {
  if (gGuiPages.enterFlashUpdater) gGuiPages.enterFlashUpdater();
}

namespace {

template <void (*Handler)()>
void Ignoring(void* /*unused*/) {
  Handler();
}

}  // namespace

const EXIT_ACTION_ROW gExitActionTable[] = {
    {0x27, Ignoring<EnterFlashUpdaterAction>},
    {1, Ignoring<SaveAndExitPrompt>},
    {2, Ignoring<ExitWithoutSavingPrompt>},
    {9, Ignoring<ShowSaveAndResetPopup>},
    {10, Ignoring<ResetWithoutSavingPrompt>},
    {11, Ignoring<PowerOffPrompt>},
    {3, Ignoring<SaveValuesPrompt>},
    {4, Ignoring<LoadPreviousValuesPrompt>},
    {5, Ignoring<LoadOptimizedDefaultsPrompt>},
    {6, Ignoring<SaveUserDefaultsPrompt>},
    {7, Ignoring<RestoreUserDefaultsPrompt>},
    {kEndOfExitActions, nullptr},
};

ExitActionHandler FindExitAction(uint64_t action) {
  const uint64_t wanted = action & kExitActionByte;
  for (size_t row = 0; row < kMostExitActions; ++row) {
    const EXIT_ACTION_ROW& each = gExitActionTable[row];
    if ((each.action & kExitActionByte) == kEndOfExitActions) return nullptr;
    if ((each.action & kExitActionByte) == wanted) return each.handler;
  }
  return nullptr;
}

void EFIAPI ResetAfterFlashTimer(EFI_EVENT /*event*/, void* /*context*/) {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

void MarkAllPagesDirty() {
  MarkAndKeep(gAdvancedPage);
  MarkAndKeep(gQxModePage);
  MarkAndKeep(FanControlPageRoot());
  if (gPageServices.pinboardPageRoot) MarkAndKeep(gPageServices.pinboardPageRoot());
}

EFI_STATUS LaunchShell(std::u16string_view fallback) {
  // A loader that returns finds setup as it left it: its screen, mode and pointer.
  const PixelSize resolution = GetGraphicsResolution();
  CGopBlitter& blitter = CGopBlitter::GetInstance();
  blitter.CaptureScreen();
  MOUSE_PROTOCOL* mouse =
      CDesktop::GetInstance().GetPointerDevice() ? LocateProtocol<MOUSE_PROTOCOL>() : nullptr;
  if (mouse) mouse->Suspend(mouse);

  EFI_STATUS status = BootFromFirmwareFile(kShellFile);
  if (EFI_ERROR(status)) status = BootFromFileOnAnyVolume(fallback);

  if (mouse) {
    mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
    mouse->Resume(mouse);
  }
  if (gGraphicsOutput) SetBestGraphicsMode(resolution);
  blitter.RestoreScreen();
  return status;
}

}  // namespace qx
