// The screen capture's drive popup and notices, taken over a page and over another popup: the
// chosen drive gets a picture of the screen as it was, Cancel saves nothing, and a popup under the
// capture stays open and is answered afterwards as if nothing had happened.
#include "frontend/popups/capture_popup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "frontend/drives/capture_key.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/theme.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/storage.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/imaging/image_decoder.h"
#include "toolkit/widgets/controls/list_box.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

constexpr uint64_t kTurnMicroseconds = 10000;

constexpr LAYOUT_TABLE_ROW kPageRows[] = {
    {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = 1},
};
constexpr auto kPageStyle = theme::Join(
    theme::look::kPage,
    theme::Style(PROPERTY_RECORD{Property::X, 0}, PROPERTY_RECORD{Property::Y, 0},
                 PROPERTY_RECORD{Property::Width, 1024}, PROPERTY_RECORD{Property::Height, 768}));
constexpr STYLE_RUN kPageStyles[] = {{1, kPageStyle}};

class CapturePopupTest : public FrontEndTest {
 protected:
  CapturePopupTest() {
    gOwnHiiHandle = fake::AddDriverStrings();
    RegisterPopupRoles();
    RegisterCapturePopup();
    BuildMessageBoxLayout();
    BuildListPopupLayout();
    page_ = BuildLayoutTree(kPageRows, kPageStyles);
    gCurrentPage = &page_.Root();
    ShowUiPage(gCurrentPage, nullptr);
    // As the hot-key table does for a key that no widget used.
    gPageServices.dispatchHotKey = [](const KEY_RECORD& key) {
      if (key.scanCode == SCAN_F12) HotKeyScreenCapture();
    };
    fake::Keyboard().whenIdle = PassTime;
    Settle();
  }
  ~CapturePopupTest() override {
    fake::Keyboard().whenIdle = nullptr;
    gPageServices.dispatchHotKey = nullptr;
    gCurrentPage = nullptr;
  }

  static void PassTime() { fake::AdvanceTime(kTurnMicroseconds); }
  static void F12() { fake::Keyboard().waiting.push_back({{SCAN_F12, 0}, {}}); }
  static void Keys(std::initializer_list<KEY_ACTION> keys) {
    for (const KEY_ACTION key : keys) QueueKey(key);
  }
  // Once the queue is used up, the screen is saved and the keys follow.
  static void SaveScreenThen(const std::string& name, std::initializer_list<KEY_ACTION> keys) {
    fake::Keyboard().whenIdle = [name, keys = std::vector<KEY_ACTION>(keys)] {
      fake::Keyboard().whenIdle = PassTime;
      CCompositor::GetInstance().Flush();
      std::printf("The screen: %s\n", fake::SaveScreen(name).c_str());
      for (const KEY_ACTION key : keys) QueueKey(key);
    };
  }

  UiNodeBlock page_;
};

TEST_F(CapturePopupTest, TheChosenDriveGetsThePageWithoutThePopupAndCancelSavesNothing) {
  fake::Drive& first = fake::AddUsbDrive();
  fake::Drive& second = fake::AddUsbDrive();
  // The second drive, then Ok on the notice.
  SaveScreenThen("frontend_capture_popup",
                 {KEY_ACTION::Down, KEY_ACTION::Enter, KEY_ACTION::Enter});
  HotKeyScreenCapture();
  EXPECT_TRUE(first.files.empty());
  ASSERT_EQ(second.files.size(), 1u);
  const auto& [name, bytes] = *second.files.begin();
  EXPECT_TRUE(name.ends_with(u".BMP")) << std::string(name.begin(), name.end());
  const Ref<CBitmap> picture = DecodeImage(bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(std::ranges::count(picture->Pixels(), Color{theme::kPage}), 1024 * 768);
  EXPECT_EQ(gShownPage, gCurrentPage);
  EXPECT_FALSE(gPopupActive);

  // Cancel by Esc.
  Keys({KEY_ACTION::Escape});
  HotKeyScreenCapture();
  EXPECT_EQ(second.files.size(), 1u);
  EXPECT_EQ(gShownPage, gCurrentPage);

  // Without a drive only the notice comes, and is answered.
  fake::PullDrive(first);
  fake::PullDrive(second);
  SaveScreenThen("frontend_capture_failed", {KEY_ACTION::Enter});
  HotKeyScreenCapture();
  EXPECT_EQ(gShownPage, gCurrentPage);
}

TEST_F(CapturePopupTest, ACaptureOverAListPopupSavesAndLeavesThatPopupOpenAndUnanswered) {
  fake::Drive& drive = fake::AddUsbDrive();
  const EFI_STRING_ID one = AddStringAllLanguages(gOwnHiiHandle, u"Disk one");
  const EFI_STRING_ID two = AddStringAllLanguages(gOwnHiiHandle, u"Disk two");
  std::vector<POPUP_MENU_ITEM> items{{.text = one}, {.text = two}};
  // F12 inside the list popup: the capture's drive and its notice, then the list's second row.
  F12();
  Keys({KEY_ACTION::Enter, KEY_ACTION::Enter});
  static bool listShown = false;
  fake::Keyboard().whenIdle = [] {
    fake::Keyboard().whenIdle = PassTime;
    listShown = gShownPage == ListPopupRoot() && gPopupActive;
    Keys({KEY_ACTION::Down, KEY_ACTION::Enter});
  };
  uint16_t selection = 0xFFFF;
  EXPECT_EQ(ShowListPopup(gOwnHiiHandle, one, kNoPopupText, items.data(), 2, &selection),
            EFI_SUCCESS);
  EXPECT_TRUE(listShown);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(drive.files.size(), 1u);
  EXPECT_FALSE(gPopupActive);
}

TEST_F(CapturePopupTest, ACaptureOverAMessageBoxLeavesItsQuestionToBeAnswered) {
  fake::Drive& drive = fake::AddUsbDrive();
  F12();
  Keys({KEY_ACTION::Enter, KEY_ACTION::Enter});
  static bool boxShown = false;
  fake::Keyboard().whenIdle = [] {
    fake::Keyboard().whenIdle = PassTime;
    boxShown = gShownPage == MessageBoxRoot() && gPopupActive;
    CCompositor::GetInstance().Flush();
    std::printf("The box again: %s\n", fake::SaveScreen("frontend_capture_box_again").c_str());
    Keys({KEY_ACTION::Tab, KEY_ACTION::Enter});  // "No".
  };
  uint8_t result = 0xFF;
  ShowMessageBoxStrings(u"Question", u"Keep the fan curve?", MESSAGE_BOX_TYPE::YesNo, &result);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(result, kMessageBoxRefused);
  EXPECT_EQ(drive.files.size(), 1u);
}

}  // namespace
}  // namespace qx
