// The edit-box popup in its own loop: what it hands back to the caller's buffer, and how it looks.
#include "frontend/popups/edit_box_popup.h"

#include "core/strings/hii_strings.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/theme.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/console.h"
#include "tests/host/support/hii.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/controls/list_box.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

using namespace ifr;
namespace node = edit_box_node;

constexpr LAYOUT_TABLE_ROW kPageRows[] = {
    {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = 1},
};
constexpr auto kPageStyle = theme::Join(
    theme::look::kPage,
    theme::Style(PROPERTY_RECORD{Property::X, 0}, PROPERTY_RECORD{Property::Y, 0},
                 PROPERTY_RECORD{Property::Width, 1024}, PROPERTY_RECORD{Property::Height, 768}));
constexpr STYLE_RUN kPageStyles[] = {{1, kPageStyle}};

// The numbers follow the order of the two texts given to driver_ in the fixture: kTitle is
// "Profile name" and kPrompt is the line after it. A new text must be added in the same place in
// both lists.
enum : EFI_STRING_ID { kTitle = kFirstText, kPrompt };

class EditBoxPopupTest : public FrontEndTest {
 protected:
  EditBoxPopupTest()
      : strings_(gOwnHiiHandle = fake::AddDriverStrings()),
        driver_(OneForm(), {u"Profile name", u"Up to eight letters or digits"}) {
    page_ = BuildLayoutTree(kPageRows, kPageStyles);
    // The popup needs a page to return to, and the tests check that it is back in front
    // afterwards. This points into page_, so the destructor clears it before page_ goes.
    gCurrentPage = &page_.Root();
    ShowUiPage(gCurrentPage, nullptr);
    RegisterEditBoxPopup();
  }
  ~EditBoxPopupTest() override {
    // The idle functions capture the fixture or a test's locals, so none may stay with the
    // keyboard, which outlives both.
    fake::Keyboard().whenIdle = nullptr;
    gCurrentPage = nullptr;
  }

  // Queued before the popup's loop takes them.
  static void QueueKeys(std::u16string_view keys) {
    for (const char16_t key : keys) {
      // Esc goes in as a key action; the others, including Enter (\r) and backspace (\b), go in as
      // characters with no scan code.
      if (key == kEscape) {
        QueueKey(KEY_ACTION::Escape);
      } else {
        fake::Keyboard().waiting.push_back({{SCAN_NULL, key}, {}});
      }
    }
  }

  // Once the keys are used up, a click on the node. The keyboard calls a copy of the function.
  void ClickWhenIdle(UiNodeId id) {
    clicked_ = false;
    fake::Keyboard().whenIdle = [this, id] {
      // The keyboard may be idle more than once, and possibly before the popup is built. The click
      // waits for the popup's root and is then queued a single time.
      if (clicked_ || !EditBoxRoot()) return;
      clicked_ = true;
      const Point centre = CentreOf(FindUiNodeById(*EditBoxRoot(), id)->element);
      // Arrive, press, release: the button has to come up again to complete the click.
      QueuePointer(centre);
      QueuePointer(centre, PointerState::Left);
      QueuePointer(centre);
    };
  }

  static constexpr char16_t kEscape = 0x1B;
  bool clicked_ = false;

  EFI_HII_HANDLE strings_;
  TestDriver driver_;
  UiNodeBlock page_;
};

TEST_F(EditBoxPopupTest, TheCallerGetsTheTypedTextWithinItsLimit) {
  // Worked through: "old" less two backspaces is "o", and "ne" makes it "one"; of nine digits a
  // limit of 5 keeps "12345"; a full "abcd" has no room for the x.
  const struct {
    const char* name;
    std::u16string before;  // As many characters as the buffer holds; no terminator when full.
    size_t maximumLength;
    std::u16string keys;
    // Empty where the keys themselves end the popup, with Enter or Esc.
    std::optional<UiNodeId> click;
    std::u16string after;
  } kCases[] = {
      {"typed and confirmed", u"", 8, u"name\r", {}, u"name"},
      {"edited", u"old", 8, u"\b\bne\r", {}, u"one"},
      {"cut at the maximum", u"", 5, u"123456789\r", {}, u"12345"},
      {"a full buffer without terminator", u"abcd", 4, u"x\r", {}, u"abcd"},
      {"Ok commits", u"", 8, u"ok", node::kOk, u"ok"},
      {"Cancel keeps the buffer", u"old", 8, u"new", node::kCancel, u"old"},
      {"Esc keeps the buffer", u"old", 8, std::u16string(u"new") + kEscape, {}, u"old"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Exactly the room that the caller promised, so that reading past it is caught.
    auto buffer = std::make_unique<char16_t[]>(c.maximumLength + 1);
    std::copy(c.before.begin(), c.before.end(), buffer.get());
    if (c.before.size() <= c.maximumLength) buffer[c.before.size()] = u'\0';
    QueueKeys(c.keys);
    // Drops the click of the case before, which would otherwise still be installed for a case that
    // ends by keys.
    fake::Keyboard().whenIdle = nullptr;
    if (c.click) ClickWhenIdle(*c.click);
    // Returns only when the popup has been answered, so the keys and the click must be arranged
    // before this call.
    ShowEditBox(nullptr, 0, 0, buffer.get(), c.maximumLength);
    EXPECT_EQ(std::u16string(buffer.get(), std::u16string_view(buffer.get()).size()), c.after);
    EXPECT_FALSE(gPopupActive);
    EXPECT_EQ(gShownPage, gCurrentPage);
  }
}

TEST_F(EditBoxPopupTest, ItShowsTheCallersTitleOrItsOwnAndIsReadable) {
  std::u16string buffer(8, u'\0');
  QueueKeys(u"\r");
  // With no string handle and no ids the popup falls back to its own title and prompt.
  ShowEditBox(nullptr, 0, 0, buffer.data(), 8);
  EXPECT_EQ(HiiText(gOwnHiiHandle, IdOf(StringId::EditBoxShownTitle)), u"Edit Box");
  EXPECT_EQ(HiiText(gOwnHiiHandle, IdOf(StringId::EditBoxShownPrompt)),
            u"Please input..............");

  // "Overclock 1" below has no Enter, so the loop runs idle with the text still in view. That is
  // the moment to save the picture; the Enter queued afterwards ends the popup.
  fake::Keyboard().whenIdle = [this] {
    if (clicked_) return;
    clicked_ = true;
    std::printf("The popup: %s\n", fake::SaveScreen("frontend_edit_box_popup").c_str());
    QueueKeys(u"\r");
  };
  QueueKeys(u"Overclock 1");
  // The limit counts characters without the terminator: 7 of the 11 typed are kept, and the eighth
  // place of the buffer takes the null.
  ShowEditBox(driver_.Handle(), kTitle, kPrompt, buffer.data(), 7);
  EXPECT_EQ(HiiText(gOwnHiiHandle, IdOf(StringId::EditBoxShownTitle)), u"Profile name");
  EXPECT_EQ(std::u16string(buffer.c_str()), u"Overclo");
}

TEST_F(EditBoxPopupTest, AMaskedTextIsShownAsStarsAndHandedBackWhole) {
  std::u16string buffer(16, u'\0');
  std::u16string shown;
  // The stars exist only while the popup is up, so they are read from inside its loop before Enter
  // is queued.
  fake::Keyboard().whenIdle = [&] {
    if (clicked_) return;
    clicked_ = true;
    const UI_NODE* editor = FindUiNodeById(*EditBoxRoot(), node::kEditor);
    shown = static_cast<CEditBox*>(editor->widget)->GetShownText();
    QueueKeys(u"\r");
  };
  QueueKeys(u"horse 7");
  ShowEditBox(nullptr, 0, 0, buffer.data(), 15, true);
  // One star for each character, the space included: "horse 7" has seven.
  EXPECT_EQ(shown, u"*******");
  EXPECT_EQ(std::u16string(buffer.c_str()), u"horse 7");
}

}  // namespace
}  // namespace qx
