/*
 * Feeds single keys to a text popup and compares what it holds, draws and reports with literal
 * expectations. Open sets the text before the control brings its limit, then registers Record and
 * draws. Press hands over the keys one at a time, and Shown reads the popup's rectangle back from
 * the drawing buffer.
 */
#include "forms/popups/popup_edit.h"

#include "runtime/text.h"
#include "tests/host/forms/popup_fixture.h"

namespace qx {
namespace {

using Rows = std::vector<std::string>;

class PopupEdit : public PopupFixture {
 protected:
  void Open(std::u16string_view text, uint8_t maximum, bool masked = false) {
    edit->SetText(text);
    edit->SetMasked(masked);
    ASSERT_EQ(edit->Initialize(
                  MakeSyntheticControl(gOwnHiiHandle, MakeStringOpcode(Text(u"Name"), maximum))),
              EFI_SUCCESS);
    edit->SetCallback(this, Record, &change);
    edit->Draw();
  }

  void Press(const Keys& keys) {
    for (const Key& key : keys) {
      source.SetKey({key.scanCode, key.character, key.shiftState});
      EXPECT_EQ(edit->HandleAction(source), EFI_SUCCESS);
    }
  }

  Rows Shown() const {
    return ScreenText({edit->Column(), edit->Row(), edit->Width(), edit->Height()});
  }

  // The value is read from `change`, the record that Open gave to SetCallback, and is copied so
  // that later edits cannot alter it. A null record, as Escape sends, empties `reported`.
  static void Record(void* self, UI_OBJECT&, void* record) {
    auto& test = *static_cast<PopupEdit*>(self);
    test.reported = record ? std::optional(std::u16string(test.change.value)) : std::nullopt;
    ++test.reports;
  }

  PoolObject<UI_POPUP_EDIT> edit = NewPoolObject<UI_POPUP_EDIT>();
  UI_INPUT_ACTION source;
  CONTROL_CHANGE_RECORD change;
  std::optional<std::u16string> reported;
  int reports = 0;
};

constexpr Key kCapsLock{};
constexpr uint32_t kCapsLockKey = kPhysicalKeyCapsLock;

TEST_F(PopupEdit, TheTextStandsInAFrameUnderItsPromptWithTheCursorBehindIt) {
  Open(u"abc", 8);
  EXPECT_EQ(Shown(), (Rows{"┌─Name─────┐", "│abc       │", "└──────────┘"}));
  // One cell of frame and three of text give the offset of 4.
  EXPECT_EQ(edit->Cursor().column, edit->Column() + 4u);
  EXPECT_EQ(edit->Cursor().row, edit->Row() + 1u);
}

TEST_F(PopupEdit, KeysEditTheTextWithinItsLimit) {
  struct Case {
    std::u16string_view initial;
    bool masked;
    Keys keys;
    std::u16string_view text;
    std::u16string_view shown;
  };
  // With a limit of 8, "abc" takes only five of the eight typed letters. The é is accepted in
  // plain text but dropped from a masked one, which leaves four characters and four asterisks.
  const Case cases[] = {
      {u"abc", false, Typed(u"defghijk"), u"abcdefgh", u"abcdefgh"},
      {u"abcdefghij", false, {}, u"abcdefgh", u"abcdefgh"},
      {u"abc", false, Keys{kBackspace, kBackspace} + Typed(u"x"), u"ax", u"ax"},
      {u"", false, Keys{kBackspace, kLeft, kRight, kUp, kDown, kTab} + Typed(u"é!"), u"é!", u"é!"},
      {u"", true, Typed(u"pé1 ~"), u"p1 ~", u"****"},
  };
  for (const Case& c : cases) {
    edit = NewPoolObject<UI_POPUP_EDIT>();
    Open(c.initial, 8, c.masked);
    Press(c.keys);
    EXPECT_EQ(edit->Text(), c.text) << Utf8(c.initial);
    // Nothing calls Draw after the keys, so handling a key must itself have updated the buffer.
    // The frame holds 10 cells for a limit of 8.
    EXPECT_EQ(Shown()[1], Utf8(u"│" + std::u16string(c.shown) +
                               std::u16string(10 - c.shown.size(), u' ') + u"│"));
  }
}

TEST_F(PopupEdit, EnterReportsTheTextAndEscapePutsBackTheOneBeforeTheEdit) {
  Open(u"old", 8);
  Press(Typed(u"er"));
  Press({kEnter});
  EXPECT_EQ(reported, u"older");
  // "older" becomes "oldest", and Escape returns to the text that Enter had accepted. The two
  // reports are that Enter and this Escape; typing adds none.
  Press(Keys{kBackspace} + Typed(u"st") + Keys{kEscape});
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(reported, std::nullopt);
  EXPECT_EQ(edit->Text(), u"older");
  // A second edit keeps a backup of its own.
  Press(Typed(u"!") + Keys{kEscape});
  EXPECT_EQ(edit->Text(), u"older");
}

TEST_F(PopupEdit, ALockKeyDoesNothing) {
  Open(u"abc", 8);
  source.SetKey({.physicalKey = kCapsLockKey});
  EXPECT_EQ(edit->HandleAction(source), EFI_SUCCESS);
  Press({kCapsLock, {.scanCode = SCAN_F5}});
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(reports, 0);
}

TEST_F(PopupEdit, ALongLimitWrapsTheTextWithinTheScreen) {
  Open(std::u16string(150, u'w'), 200);
  EXPECT_EQ(edit->Width(), gTextColumns - 10);
  const Rows rows = Shown();
  // The rows above the text are those that a title as long would take.
  EXPECT_EQ(rows[3], Utf8(u"│" + std::u16string(88, u'w') + u"│"));
  // The frame leaves 88 of 90 columns, so 150 characters fill one row and put 62 in the next.
  EXPECT_EQ(rows[4], Utf8(u"│" + std::u16string(62, u'w') + std::u16string(26, u' ') + u"│"));
  EXPECT_EQ(rows.back(), Utf8(u"└" + std::u16string(88, u'─') + u"┘"));
  EXPECT_EQ(edit->Cursor().column, edit->Column() + 63u);
}

TEST(UpperCaseString, OnlyTheLettersAToZChangeAndOnlyAsFarAsTheCount) {
  std::u16string text = u"abZ9{xy";
  // The brace directly follows z in the character set, so it would catch a range one too wide.
  UpperCaseString({text.data(), 5});
  EXPECT_EQ(text, u"ABZ9{xy");
}

}  // namespace
}  // namespace qx
