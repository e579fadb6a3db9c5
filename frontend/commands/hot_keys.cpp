#include "frontend/commands/hot_keys.h"

#include <array>

#include "frontend/bring_up/graphical_setup.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/drives/capture_key.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/popups/boot_menu_hot_key.h"
#include "uefi/simple_text_input.h"

namespace qx {

UI_NODE_BINDING* gAdvancedReturnFocus = nullptr;

namespace {

// Only the text mode's pages read it.
constexpr uint64_t kTextModeOnly = 1;

void EmptyFunction() {}

constexpr std::array kHotKeys = {
    HOT_KEY_ROW{SCAN_F3, 0, kNoModifier, HotKeyPinboard, 0},
    HOT_KEY_ROW{SCAN_F7, 0, kNoModifier, HotKeyToggleQxMode, 0},
    HOT_KEY_ROW{SCAN_F8, 0, kNoModifier, HotKeyBootMenu, 0},
    HOT_KEY_ROW{SCAN_F12, 0, kNoModifier, HotKeyScreenCapture, 0},
    HOT_KEY_ROW{SCAN_F6, 0, kNoModifier, HotKeyFanControl, 0},
    HOT_KEY_ROW{SCAN_F10, 0, kNoModifier, HotKeySaveAndReset, 0},
    HOT_KEY_ROW{SCAN_F2, 0, kNoModifier, HotKeyLoadPreviousValues, kTextModeOnly},
    HOT_KEY_ROW{SCAN_F5, 0, kNoModifier, HotKeyLoadOptimizedDefaults, kTextModeOnly},
    HOT_KEY_ROW{SCAN_F1, 0, kNoModifier, HotKeyGeneralHelp, kTextModeOnly},
    HOT_KEY_ROW{SCAN_ESC, 0, kNoModifier, HotKeyExit, 0},
    HOT_KEY_ROW{SCAN_F11, 0, kNoModifier, EmptyFunction, 0},
};

bool QxModePageShown() {
  return gShownPage && gShownPage == gQxModePage;
}

}  // namespace

const std::span<const HOT_KEY_ROW> gHotKeyTable = kHotKeys;

bool AdvancedPageShown() {
  return gShownPage && gShownPage == gAdvancedPage;
}

bool HotKeyDispatch(const KEY_RECORD& key) {
  for (const HOT_KEY_ROW& row : gHotKeyTable) {
    if (key.scanCode == row.scanCode && key.character == row.character &&
        MatchShiftState(key.shiftState, row.shiftState)) {
      row.handler();
    }
  }
  return false;
}

void DispatchHotKey(const KEY_RECORD& key) {
  // Esc is the pages' own: it reaches them as a cancel, and a key that nothing used after the
  // cancel was answered must not close what the answer showed.
  if (key.scanCode == SCAN_ESC) return;
  HotKeyDispatch(key);
}

void HotKeyPinboard() {
  if (gPageServices.openPinboard) gPageServices.openPinboard();
}

void HotKeyToggleQxMode() {
  if (gShownPage && gShownPage == gAdvancedPage && gPageServices.enterQxModePage) {
    gAdvancedReturnFocus = gFocusBinding;
    gPageServices.enterQxModePage(0);
  } else if (QxModePageShown() && gPageServices.showAdvancedPage) {
    gFocusBinding = gAdvancedReturnFocus;
    gPageServices.showAdvancedPage();
  }
}

void HotKeyFanControl() {
  FanControlHotKey();
}

void HotKeySaveAndReset() {
  if (gPageServices.writeBootOrderFromPanel) gPageServices.writeBootOrderFromPanel();
  if (AdvancedPageShown() || QxModePageShown()) ShowSaveAndResetPopup();
}

void HotKeyLoadPreviousValues() {
  if (AdvancedPageShown()) LoadPreviousValuesPrompt();
}

void HotKeyLoadOptimizedDefaults() {
  if (AdvancedPageShown() || QxModePageShown()) LoadOptimizedDefaultsPrompt();
}

void HotKeyGeneralHelp() {
  if (AdvancedPageShown()) {
    ShowPromptBox(StringId::GeneralHelpTitle, StringId::GeneralHelpText,
                  static_cast<uint32_t>(UI_COMMAND::RedisplayHelp));
  }
}

void HotKeyExit() {
  if (AdvancedPageShown()) {
    ShowPromptBox(StringId::ExitWithoutSavingTitle, StringId::ExitWithoutSavingText,
                  static_cast<uint32_t>(UI_COMMAND::DiscardAndLeave));
  } else {
    ShowUiPage(gCurrentPage, gFocusBinding);
  }
}

}  // namespace qx
