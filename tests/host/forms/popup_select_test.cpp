/*
 * Drives a selection popup by keys and compares its highlight, its drawn rows and the index that
 * it reports. The popup is filled either from a list of items through Open or from a one-of
 * question of a test driver through Initialize. In both cases Record turns the callback into
 * `chosen`, which Press clears beforehand and returns afterwards.
 */
#include "forms/popups/popup_select.h"

#include "tests/host/forms/popup_fixture.h"
#include "tests/host/forms/test_driver.h"

namespace qx {
namespace {

using Rows = std::vector<std::string>;
using Kind = POPUP_ITEM_KIND;

class PopupSelect : public PopupFixture {
 protected:
  // An empty label gives string id 0, which the popup draws as a separator instead of an item.
  POPUP_MENU_ITEM Item(const std::u16string& label, Kind kind = Kind::Ordinary,
                       uint16_t hotKey = 0) {
    return {.text = label.empty() ? EFI_STRING_ID{0} : Text(label),
            .hotKeyScanCode = hotKey,
            .kind = kind};
  }

  // `hidden` is the number of items at the end of the list that are not drawn. The callers pass as
  // many as they have of the hidden kinds, so the two must change together.
  void Open(std::span<const POPUP_MENU_ITEM> items, uint16_t hidden, EFI_STRING_ID title = 0,
            EFI_STRING_ID text = 0) {
    ASSERT_EQ(select->SetOptions({.title = title,
                                  .items = items,
                                  .text = text,
                                  .strings = gOwnHiiHandle,
                                  .hidden = hidden}),
              EFI_SUCCESS);
    select->SetCallback(this, Record, nullptr);
    select->Draw();
  }

  // The index that the callback got, or -1 for none.
  int Press(const Keys& keys) {
    // The popup lives through several cases, so a choice left from the last one would pass for a
    // new one. If no callback comes, the result is -2, which differs from the -1 of a null index.
    chosen.reset();
    for (const Key& key : keys) {
      source.SetKey({key.scanCode, key.character, key.shiftState});
      EXPECT_EQ(select->HandleAction(source), EFI_SUCCESS);
    }
    select->Draw();
    return chosen.value_or(-2);
  }

  // With the title box above, and as many rows of the text box below as asked for.
  Rows Shown(size_t below = 0) const {
    // The title's frame and text take the two rows above the popup, whose own first row is the
    // line between them. The first item is therefore at index 3 of the result.
    return ScreenText(
        {select->Column(), select->Row() - 2u, select->Width(), select->Height() + 2u + below});
  }

  static void Record(void* self, UI_OBJECT&, void* index) {
    static_cast<PopupSelect*>(self)->chosen = index ? *static_cast<uint16_t*>(index) : -1;
  }

  PoolObject<UI_POPUP_SELECT> select = NewPoolObject<UI_POPUP_SELECT>();
  UI_INPUT_ACTION source;
  std::optional<int> chosen;
};

TEST_F(PopupSelect, AMenuStandsUnderItsTitleWithSeparatorsAndAHighlight) {
  const POPUP_MENU_ITEM items[] = {Item(u"Boot from disk"), Item(u""), Item(u"Setup"),
                                   Item(u"Hidden", Kind::Hidden, SCAN_F5)};
  Open(items, 1, Text(u"Start"), Text(u"Choose one"));
  EXPECT_EQ(Shown(2), (Rows{
                          "┌────────────────┐",
                          "│     Start      │",
                          "├────────────────┤",
                          "│ Boot from disk │",
                          "├────────────────┤",
                          "│ Setup          │",
                          "├────────────────┤",
                          "│   Choose one   │",
                          "└────────────────┘",
                      }));
  const size_t row = select->Row() + 1;
  EXPECT_EQ(AttributeAt(select->Column() + 2, row), EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK));
  EXPECT_EQ(AttributeAt(select->Column() + 2, row + 2), EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE));
}

TEST_F(PopupSelect, ArrowsStepOverSeparatorsAndDisabledItemsAndHotKeysChoose) {
  const POPUP_MENU_ITEM items[] = {Item(u"First"),
                                   Item(u""),
                                   Item(u"Greyed", Kind::Unselectable),
                                   Item(u"Second"),
                                   Item(u"Third", Kind::Ordinary, SCAN_F9),
                                   Item(u"By F5", Kind::Hidden, SCAN_F5),
                                   Item(u"Aborts", Kind::HiddenAbortKey, SCAN_F6)};
  Open(items, 2);
  struct Case {
    Keys keys;
    uint16_t selected;
    int chosen;  // -2 for no call, -1 for Escape.
  };
  // From item 0, Down passes the separator 1 and the greyed item 2 and lands on 3, then 4. The
  // next Down wraps to 0, because 5 and 6 are hidden. Up goes 4, 3, 0 in the same way. F9 both
  // moves the highlight and chooses, but not with Shift held.
  const Case cases[] = {
      {{kDown}, 3, -2},
      {{kDown, kDown}, 4, -2},
      {{kDown, kDown, kDown}, 0, -2},
      {{kUp}, 4, -2},
      {{kUp, kUp, kUp}, 0, -2},
      {{kDown, kEnter}, 3, 3},
      {{kEscape}, 0, -1},
      {{{.scanCode = SCAN_F9}}, 4, 4},
      // A hidden item is chosen without the highlight moving; the abort key is the owner's.
      {{{.scanCode = SCAN_F5}}, 0, 5},
      {{{.scanCode = SCAN_F6}}, 0, -2},
      {{{.scanCode = SCAN_F9, .shiftState = EFI_LEFT_SHIFT_PRESSED}}, 0, -2},
  };
  for (const Case& c : cases) {
    select->Select(0);
    EXPECT_EQ(Press(c.keys), c.chosen) << c.keys.size() << " keys to " << c.selected;
    EXPECT_EQ(select->Selected(), c.selected);
  }
}

TEST_F(PopupSelect, ALongMenuScrollsWithABar) {
  std::vector<POPUP_MENU_ITEM> items;
  // The letters start again after Z, so "Item Z" is index 25 and occurs once.
  for (int i = 0; i < 30; ++i) items.push_back(Item(u"Item " + std::u16string(1, u'A' + i % 26)));
  Open(items, 0);
  EXPECT_TRUE(select->HasScrollBar());
  EXPECT_EQ(select->Height(), gTextRows - 10);
  // Six cells of label, four for the frame and the blanks beside the label, and one for the scroll
  // bar.
  EXPECT_EQ(select->Width(), 6 + 4 + 1);
  Rows rows = Shown();
  EXPECT_EQ(rows[3], "│ Item A ▲│");
  EXPECT_EQ(rows[4], "│ Item B █│");
  // The rows are UTF-8, where this corner takes three bytes, so the comparison covers one
  // character.
  EXPECT_EQ(rows.back().substr(0, 3), "└");
  Press(Keys(25, kDown));
  rows = Shown();
  EXPECT_EQ(select->Selected(), 25);
  EXPECT_NE(rows[rows.size() - 2].find("Item Z"), std::string::npos);
  // The list scrolls only as far as needed: index 25 is in the last row and index 7 in the first,
  // which makes 19 visible items.
  EXPECT_EQ(rows[3], "│ Item H ▲│");
}

TEST_F(PopupSelect, ATitleTooWideIsCutBehindTheCharactersThatFit) {
  const POPUP_MENU_ITEM items[] = {Item(u"One")};
  Open(items, 0, Text(std::u16string(50, u'題')));
  ASSERT_TRUE(select->Title());
  // Each of these characters fills two cells, so the 45 that are kept take 90 columns.
  EXPECT_EQ(*select->Title(), std::u16string(45, u'題'));
  EXPECT_LE(select->Column() + select->Width(), gTextColumns);
}

TEST_F(PopupSelect, AOneOfListsItsShownOptionsUnderItsPrompt) {
  using namespace ifr;
  const TestDriver driver(
      OneForm(OneOf({4, 3})(Option(5), SuppressIf(True, Option(6)), Option(7), Option(8))));
  Build();
  const SETUP_CONTROL& control = QuestionOf(4);
  ASSERT_EQ(select->Initialize(control), EFI_SUCCESS);
  select->SetCallback(this, Record, nullptr);
  const std::string prompt = Utf8(HiiText(control.handle, control.prompt));
  EXPECT_EQ(select->Title(), HiiText(control.handle, control.prompt));
  // The suppressed option takes no row: three options remain, plus the top and bottom of the
  // frame.
  EXPECT_EQ(select->Height(), 3 + 2);
  select->Draw();
  const Rows rows = ScreenText({select->Column(), select->Row(), select->Width(), 5});
  EXPECT_NE(rows[0].find(prompt), std::string::npos);
  EXPECT_NE(rows[3].find(prompt), std::string::npos);

  struct Case {
    Keys keys;
    uint16_t selected;
    int chosen;
  };
  // The indexes count only the options shown. Up from 0 wraps to 2, which is the last option
  // although it is the fourth in the form. Page Down and Page Up go to the ends of this short
  // list, and Escape reports -1 wherever the highlight is.
  const Case cases[] = {
      {{kDown, kDown}, 2, -2},
      {{kDown, kDown, kDown}, 0, -2},
      {{kUp, kEnter}, 2, 2},
      {{{.scanCode = SCAN_PAGE_DOWN}}, 2, -2},
      {{kDown, {.scanCode = SCAN_PAGE_UP}, kEscape}, 0, -1},
  };
  for (const Case& c : cases) {
    select->Select(0);
    EXPECT_EQ(Press(c.keys), c.chosen) << c.keys.size();
    EXPECT_EQ(select->Selected(), c.selected);
  }
}

}  // namespace
}  // namespace qx
