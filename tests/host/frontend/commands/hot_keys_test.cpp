// The hot keys on the desktop: which keys reach the table while a popup is open, and what the
// setup keys open over the advanced page.

#include "frontend/commands/hot_keys.h"

#include "core/strings/hii_strings.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/drives/capture_key.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/theme.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/console.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/one_button_page.h"
#include "toolkit/widgets/controls/list_box.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

int gNotices = 0;

class HotKeys : public FrontEndTest {
 protected:
  HotKeys() {
    gOwnHiiHandle = fake::AddDriverStrings();
    RegisterPopupRoles();
    BuildMessageBoxLayout();
    page_ = fake::BuildOneButtonPage(fake::BUTTON_PAGE::Focusable);
    gCurrentPage = gAdvancedPage = &page_.Root();
    gFocusBinding = FindUiNodeById(page_.Root(), fake::kOneButtonNode)->Binding();
    ShowUiPage(gCurrentPage, gFocusBinding);
    Settle();
    gPageServices.dispatchHotKey = DispatchHotKey;
    gPageServices.messageBoxCommand = MessageBoxCommand;
    gCaptureUi.showNotice = [](const NOTICE&) { ++gNotices; };
    gNotices = 0;
  }
  ~HotKeys() override {
    gCurrentPage = gAdvancedPage = nullptr;
    gPopupActive = false;
    gPageServices.dispatchHotKey = nullptr;
    gPageServices.messageBoxCommand = nullptr;
    gCaptureUi = {};
  }

  void PressKey(uint16_t scanCode) {
    fake::Keyboard().Press(scanCode);
    Settle();
  }

  UiNodeBlock page_;
};

TEST_F(HotKeys, SetupKeysOpenTheirPromptsOnlyWhileNoPopupRuns) {
  const struct {
    const char* name;
    uint16_t key;
    bool popupActive;
    bool boxShown;
  } kCases[] = {
      {"F1 on the advanced page", SCAN_F1, false, true},
      {"F2 on the advanced page", SCAN_F2, false, true},
      {"F5 on the advanced page", SCAN_F5, false, true},
      {"F1 while a popup runs", SCAN_F1, true, false},
      {"F5 while a popup runs", SCAN_F5, true, false},
      {"F11 does nothing", SCAN_F11, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ShowUiPage(gCurrentPage, gFocusBinding);
    Settle();
    gPopupActive = c.popupActive;
    PressKey(c.key);
    EXPECT_EQ(gShownPage == MessageBoxRoot(), c.boxShown);
    gPopupActive = false;
  }
}

TEST_F(HotKeys, EachSetupKeyActsOnlyOverItsPages) {
  static int panelWrites;
  gPageServices.writeBootOrderFromPanel = [] { ++panelWrites; };
  UiNodeBlock other = fake::BuildOneButtonPage(fake::BUTTON_PAGE::Focusable);
  enum class PAGE { Advanced, QxMode, Other };
  const struct {
    const char* name;
    void (*handler)();
    PAGE page;
    bool opens;
  } kCases[] = {
      {"F2 on the advanced page", HotKeyLoadPreviousValues, PAGE::Advanced, true},
      {"F2 on the QX Mode page", HotKeyLoadPreviousValues, PAGE::QxMode, false},
      {"F5 on the QX Mode page", HotKeyLoadOptimizedDefaults, PAGE::QxMode, true},
      {"F5 elsewhere", HotKeyLoadOptimizedDefaults, PAGE::Other, false},
      {"F1 on the QX Mode page", HotKeyGeneralHelp, PAGE::QxMode, false},
      {"F10 on the QX Mode page", HotKeySaveAndReset, PAGE::QxMode, true},
      {"F10 elsewhere", HotKeySaveAndReset, PAGE::Other, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    panelWrites = 0;
    gQxModePage = c.page == PAGE::QxMode ? &page_.Root() : nullptr;
    // The page in front is `page_`, except elsewhere; the advanced page is the one not in front.
    UI_NODE* shown = c.page == PAGE::Other ? &other.Root() : &page_.Root();
    UI_NODE* behind = shown == &page_.Root() ? &other.Root() : &page_.Root();
    gAdvancedPage = c.page == PAGE::Advanced ? shown : behind;
    gCurrentPage = shown;
    ShowUiPage(shown, nullptr);
    c.handler();
    EXPECT_EQ(gShownPage != shown, c.opens);
    EXPECT_EQ(panelWrites, c.handler == HotKeySaveAndReset ? 1 : 0);
  }
  gQxModePage = nullptr;
  gPageServices.writeBootOrderFromPanel = nullptr;
}

TEST_F(HotKeys, F12CapturesTheScreenInsideAPopupToo) {
  gPopupActive = true;
  PressKey(SCAN_F12);
  EXPECT_EQ(gNotices, 1);
}

TEST_F(HotKeys, EscThatNothingUsedLeavesWhatItsAnswerShowed) {
  HotKeyGeneralHelp();
  ASSERT_EQ(gShownPage, MessageBoxRoot());
  Settle();
  ASSERT_EQ(gShownPage, MessageBoxRoot());
  DispatchHotKey({.scanCode = SCAN_ESC});
  EXPECT_EQ(gShownPage, MessageBoxRoot());
  // Called by itself, the row closes what is shown over the page, and on the advanced page asks.
  HotKeyExit();
  EXPECT_EQ(gShownPage, gCurrentPage);
  HotKeyExit();
  EXPECT_EQ(gShownPage, MessageBoxRoot());
}

}  // namespace
}  // namespace qx
