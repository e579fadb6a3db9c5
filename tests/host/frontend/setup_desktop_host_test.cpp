// What setup's own desktop host does for the widgets: a refused number is answered with the
// "Invalid Input Range" message box, after which the popup that held the box is back with the
// focus on it; a cleared input-panel picture brings the page's first state image up to date.
#include "frontend/bring_up/setup_desktop_host.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/popups/date_time_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/theme.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "toolkit/widgets/controls/edit_box.h"

namespace qx {
namespace {

enum : UiTableId { kPageRow = 1, kClockRow, kFirstImageRow, kSecondImageRow };
enum : UiNodeId { kPageNode = 1, kClockNode, kFirstImage, kSecondImage };

constexpr LAYOUT_TABLE_ROW kPageRows[] = {
    {.widget = WIDGET_TYPE::PageContainer, .own = kPageRow, .node = kPageNode},
    {.activate = OpenDateTimePopup,
     .widget = WIDGET_TYPE::ClockDisplay,
     .parent = kPageRow,
     .own = kClockRow,
     .node = kClockNode},
    ImageRow(kPageRow, kFirstImageRow, kFirstImage),
    ImageRow(kPageRow, kSecondImageRow, kSecondImage),
};
constexpr auto kPageStyle = theme::Join(
    theme::look::kPage,
    theme::Style(PROPERTY_RECORD{Property::X, 0}, PROPERTY_RECORD{Property::Y, 0},
                 PROPERTY_RECORD{Property::Width, 1024}, PROPERTY_RECORD{Property::Height, 768}));
constexpr auto kClockStyle = theme::Join(
    theme::look::kLabel,
    theme::Style(PROPERTY_RECORD{Property::X, 800}, PROPERTY_RECORD{Property::Y, 20},
                 PROPERTY_RECORD{Property::Width, 200}, PROPERTY_RECORD{Property::Height, 40}));
constexpr STYLE_RUN kPageStyles[] = {{kPageNode, kPageStyle}, {kClockNode, kClockStyle}};

// The keys go through setup's own mapping, so they are typed as a keyboard gives them.
class SetupDesktopHostTest : public FrontEndTest {
 protected:
  SetupDesktopHostTest() {
    Desktop().SetHost(&setupHost_);
    gOwnHiiHandle = fake::AddDriverStrings();
    page_ = BuildLayoutTree(kPageRows, kPageStyles);
    gCurrentPage = &page_.Root();
    ShowUiPage(gCurrentPage, nullptr);
    Settle();
  }
  ~SetupDesktopHostTest() override { Desktop().SetHost(this); }

  static UI_NODE& FieldNode(UI_ROLE role) {
    UI_NODE* found = nullptr;
    ForEachUiNode(gDateTimePopup.Root(), [&](UI_NODE& node) {
      if (node.Role() == role) found = &node;
    });
    return *found;
  }

  // The ids of the texts that the message box in front shows, title first.
  static std::vector<EFI_STRING_ID> BoxTexts() {
    std::vector<EFI_STRING_ID> texts;
    if (gShownPage != MessageBoxRoot()) return texts;
    for (UI_NODE* node = gShownPage->firstChild; node; node = node->next) {
      if (node->widgetType == WIDGET_TYPE::Label && node->Binding() && node->Binding()->item) {
        texts.push_back(node->Binding()->item->text);
      }
    }
    return texts;
  }

  CSetupDesktopHost setupHost_;
  UiNodeBlock page_;
};

TEST_F(SetupDesktopHostTest, ARefusedNumberIsAnsweredAndItsPopupComesBackFocusedOnIt) {
  const EFI_TIME time{2024, 6, 15, 12, 30, 0};
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
  Click(FindUiNodeById(page_.Root(), kClockNode)->element);
  ASSERT_TRUE(gDateTimePopup);
  ASSERT_EQ(gShownPage, &gDateTimePopup.Root());
  UI_NODE& hour = FieldNode(UI_ROLE::DateTimeHour);
  auto& box = *static_cast<CEditBox*>(hour.widget);
  Desktop().SetFocus(hour.element);
  Settle();
  Type(u"25");

  std::vector<EFI_STRING_ID> shown;
  fake::Keyboard().whenIdle = [&] {
    fake::Keyboard().whenIdle = nullptr;
    shown = BoxTexts();
    fake::Keyboard().waiting.push_back({{SCAN_NULL, CHAR_CARRIAGE_RETURN}, {}});
  };
  Type(u"\r");
  fake::Keyboard().whenIdle = nullptr;
  EXPECT_EQ(shown,
            (std::vector<EFI_STRING_ID>{IdOf(StringId::Error), IdOf(StringId::InvalidInputRange)}));

  EXPECT_EQ(gShownPage, &gDateTimePopup.Root());
  EXPECT_TRUE(box.IsFocused());
  EXPECT_EQ(box.GetShownText(), u"12");
  EXPECT_EQ(gDateTimeRecord.Hour, 12);
  // The box takes the next number at once, and the popup still answers its keys.
  Type(u"7\r");
  EXPECT_EQ(gDateTimeRecord.Hour, 7);
  EXPECT_EQ(gShownPage, &gDateTimePopup.Root());
  fake::Keyboard().waiting.push_back({{SCAN_ESC, 0}, {}});
  Settle();
  EXPECT_EQ(gShownPage, &page_.Root());
}

TEST_F(SetupDesktopHostTest, AClearedPanelPictureBringsTheFirstStateImageUpToDate) {
  CWidget* first = FindUiNodeById(page_.Root(), kFirstImage)->widget;
  CWidget* second = FindUiNodeById(page_.Root(), kSecondImage)->widget;
  first->SetState(WIDGET_STATE::Grayed);
  second->SetState(WIDGET_STATE::Grayed);
  Desktop().GetHost()->OnInputPanelPictureCleared();
  EXPECT_EQ(first->GetState(), WIDGET_STATE::Normal);
  EXPECT_EQ(second->GetState(), WIDGET_STATE::Grayed);
}

}  // namespace
}  // namespace qx
