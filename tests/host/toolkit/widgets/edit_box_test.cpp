// The edit box: typing, stepping, range checks, passwords, and leaving the box.
#include "toolkit/widgets/controls/edit_box.h"

#include "tests/host/desktop/artwork.h"
#include "tests/host/support/console.h"
#include "tests/host/toolkit/widgets/widget_fixture.h"

namespace qx {
namespace {

using namespace Property;
using enum KEY_ACTION;

constexpr NumberFormat kDecimal = NumberFormat::UnsignedDecimal;
constexpr NumberFormat kSigned = NumberFormat::SignedDecimal;
constexpr NumberFormat kHex = NumberFormat::Hexadecimal;

// Stands for the page around a box: it hears every key that the box leaves to it.
class KeyWitness : public CControl {
 public:
  explicit KeyWitness(CViewElement* parent) : CControl(parent) {}

  // Answering true ends the key's way here, so nothing beyond the witness acts on it.
  bool OnKeyAction(KEY_ACTION action) override {
    heard.push_back(action);
    return true;
  }

  std::vector<KEY_ACTION> heard;
};

// A box made here has two ways to answer an Enter: a commit arrives as an Activate report, which
// TakeCommits picks out, and a refused number arrives at ShowInputRangeError, which notes it in
// errorRecords_. Tests check both sides, since a refusal must not commit as well.
class EditBoxTest : public WidgetTest {
 protected:
  CEditBox* AddEditBox(VALUE_KIND kind, ValueRecord record, WidgetValue value,
                       PropertyList extra = {}, CViewElement* parent = nullptr) {
    PropertyList style{{X, 100},
                       {Y, 100},
                       {Width, 240},
                       {Height, 36},
                       {InputEnabled, true},
                       {TextAlignment, Alignment::Centre}};
    // The extra properties go in after the common ones, so a position given there takes the place
    // of the one above. LooksSheet places its boxes this way.
    for (const PROPERTY_RECORD& property : extra) style.Append(property);
    CEditBox* box = Add<CEditBox>(parent ? parent : Content(), style);
    Listen(box);
    // The range and the kind are in place before the value, so the box knows how to show it. The
    // focus comes last, and typed keys then go to the newest box.
    box->SetValueRecord(std::move(record));
    box->SetValueKind(kind);
    box->SetValueData(std::move(value));
    Focus(box);
    return box;
  }

  // The kind is Unsigned8 here whatever the range, so use AddEditBox for wider or signed numbers.
  CEditBox* AddNumberBox(NumberRange range, uint64_t value, PropertyList extra = {}) {
    return AddEditBox(VALUE_KIND::Unsigned8, range, value, std::move(extra));
  }

  // The values of the commits, leaving out the other reports.
  std::vector<WidgetValue> TakeCommits() {
    std::vector<WidgetValue> commits;
    // Taking the reports empties the list, so the Editing reports are gone after this and cannot
    // be checked later in the same test.
    for (const WidgetReport& report : TakeReports()) {
      if (report.event == WIDGET_EVENT::Activate) commits.push_back(report.value);
    }
    return commits;
  }

  void Erase(size_t count) {
    for (size_t i = 0; i < count; ++i) Type(u"\b");
  }

  // Stands in for the message box. With moveFocusOnError_ set it also takes the focus away, which
  // happens while the box is still handling the refused number.
  void ShowInputRangeError(void* record) override {
    errorRecords_.push_back(record);
    if (moveFocusOnError_) Focus(moveFocusOnError_);
  }

  std::vector<void*> errorRecords_;
  CWidget* moveFocusOnError_ = nullptr;
};

TEST_F(EditBoxTest, ANumberSnapsToItsStepAndOneOutOfRangeIsRefused) {
  CEditBox* box = AddNumberBox({10, 200, 5, kDecimal}, 50);
  Erase(2);
  Type(u"23\r");
  // Steps count from the minimum, and a number between two of them goes down to the lower one: 23
  // lies between 10 + 2 * 5 = 20 and 25, so 20 is committed.
  EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{20});
  EXPECT_EQ(box->GetShownText(), u"20");
  EXPECT_TRUE(errorRecords_.empty());

  Erase(2);
  Type(u"5\r");
  EXPECT_TRUE(TakeCommits().empty());
  EXPECT_EQ(errorRecords_.size(), 1u);
  // The refused 5 is below the minimum of 10. The box goes back to the last good number and no
  // longer counts as modified.
  EXPECT_EQ(box->GetShownText(), u"20");
  EXPECT_FALSE(box->IsModified());
}

// A stored value that its range never lets through, such as a boot delay of 0xFFFF in a box of
// two digits, is shown whole rather than cut to a different number, and is still refused, also
// where the cut would be a number inside the range.
TEST_F(EditBoxTest, AValueLongerThanTheBoxIsShownWholeUntilANewOneIsTyped) {
  const struct {
    NumberRange range;
    uint64_t value;
    std::u16string shown;
  } cases[] = {
      {{0, 60, 1, kDecimal}, 0xFFFF, u"65535"},
      {{0, 255, 1, kDecimal}, 1000, u"1000"},
      {{0, 0xFF, 1, kHex}, 0x1FF, u"1FF"},
  };
  for (const auto& test : cases) {
    CEditBox* box = AddEditBox(VALUE_KIND::Unsigned16, test.range, test.value);
    EXPECT_EQ(box->GetShownText(), test.shown);
    // Enter on the untouched value must be refused as well. Cut to three digits, 1000 would read
    // 100, which lies inside 0 to 255 and would be committed by mistake.
    Type(u"\r");
    EXPECT_TRUE(TakeCommits().empty()) << testing::PrintToString(test.shown);
    EXPECT_EQ(errorRecords_.size(), 1u) << testing::PrintToString(test.shown);
    EXPECT_EQ(box->GetShownText(), test.shown);

    // A backspace takes off one character of what was shown.
    Erase(1);
    EXPECT_EQ(box->GetShownText(), test.shown.substr(0, test.shown.size() - 1));
    // The size is read once, before the first backspace, so the shrinking text does not shorten
    // the count.
    Erase(box->GetEditText().size());
    Type(u"7\r");
    EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{7});
    EXPECT_EQ(box->GetShownText(), u"7");
    // The list belongs to the fixture and not to the box, so it is emptied for the next round to
    // count its own error.
    errorRecords_.clear();
    Content()->RemoveChild(box->GetElement());
  }
}

// Each number is typed into an emptied box and entered.
TEST_F(EditBoxTest, TheWholeTypedNumberIsCheckedAgainstTheRange) {
  // A negative limit is cast to uint64_t because the range holds unsigned numbers. The two large
  // cases sit on either side of the 64-bit limit: 18446744073709551616 would wrap to 0, which is
  // inside the range, so the overflow itself has to be refused. The hexadecimal f is 15, just
  // below the minimum of 0x10.
  struct Case {
    VALUE_KIND kind;
    NumberRange range;
    uint64_t value;
    std::u16string typed;
    bool accepted;
  };
  const Case cases[] = {
      {VALUE_KIND::Unsigned8, {0, 255, 1, kDecimal}, 7, u"300", false},
      {VALUE_KIND::Unsigned8, {0, 255, 1, kDecimal}, 7, u"255", true},
      // Its minimum takes three characters and its maximum two, yet 5 is inside.
      {VALUE_KIND::Signed8, {static_cast<uint64_t>(-30), 30, 1, kSigned}, 7, u"5", true},
      {VALUE_KIND::Signed8, {static_cast<uint64_t>(-30), 30, 1, kSigned}, 7, u"31", false},
      {VALUE_KIND::Signed16, {static_cast<uint64_t>(-10), 0, 1, kSigned}, 5, u"0", true},
      {VALUE_KIND::Unsigned64, {0, ~uint64_t{0}, 1, kDecimal}, 1, u"18446744073709551615", true},
      {VALUE_KIND::Unsigned64, {0, ~uint64_t{0}, 1, kDecimal}, 1, u"18446744073709551616", false},
      {VALUE_KIND::Unsigned16, {0x10, 0xFFF, 1, kHex}, 0x20, u"fff", true},
      {VALUE_KIND::Unsigned16, {0x10, 0xFFF, 1, kHex}, 0x20, u"f", false},
  };
  for (const Case& test : cases) {
    CEditBox* box = AddEditBox(test.kind, test.range, test.value);
    // A box without room would take none of the typed characters and make the results below
    // meaningless, so the test stops here.
    ASSERT_GT(box->GetMaximumLength(), 0) << testing::PrintToString(test.typed);
    Erase(box->GetEditText().size());
    Type(test.typed);
    Press(Enter);
    // A number such as 300 fits the box digit by digit; it is judged as a whole when Enter is
    // pressed, and gives either one commit or one error.
    EXPECT_EQ(TakeCommits().size(), test.accepted ? 1u : 0u) << testing::PrintToString(test.typed);
    EXPECT_EQ(errorRecords_.size(), test.accepted ? 0u : 1u) << testing::PrintToString(test.typed);
    errorRecords_.clear();
    Content()->RemoveChild(box->GetElement());
  }
}

// The steps run -30, -26, -22 and so on. Entering -25 goes down to -26, toward the minimum and not
// toward zero.
TEST_F(EditBoxTest, SignedNumbersCommitInFullAndStepWithoutTypingAMinus) {
  CEditBox* box =
      AddEditBox(VALUE_KIND::Signed8, NumberRange{static_cast<uint64_t>(-30), 30, 4, kSigned},
                 static_cast<uint64_t>(-25));
  EXPECT_EQ(box->GetShownText(), u"-25");
  Type(u"\r");
  EXPECT_EQ(TakeCommits(), (std::vector<WidgetValue>{static_cast<int64_t>(-26)}));
  EXPECT_EQ(box->GetShownText(), u"-26");

  // In a number box this key is a step and not a character. It goes from -26 to -30, and the two
  // further ones change nothing, as the minimum is reached.
  Type(u"-");
  EXPECT_EQ(box->GetShownText(), u"-30");
  Type(u"--");
  EXPECT_EQ(box->GetShownText(), u"-30");
  Type(u"+");
  EXPECT_EQ(box->GetShownText(), u"-26");
}

TEST_F(EditBoxTest, StepsStopShortOfTheLimitsAndNeverWrap) {
  CEditBox* box = AddNumberBox({0, 255, 1, kDecimal}, 0);
  Type(u"-");
  EXPECT_EQ(box->GetShownText(), u"0");
  // The new box has the focus, so the keys go to it, though the first one is still on the page.
  box = AddNumberBox({10, 200, 50, kDecimal}, 160);
  Type(u"+");
  // 160 + 50 is beyond 200, so the step is not taken at all; the number does not stop at 200,
  // which is no step from 10. Two steps down give 60.
  EXPECT_EQ(box->GetShownText(), u"160");
  Type(u"--");
  EXPECT_EQ(box->GetShownText(), u"60");
  // Stepping changes only what is shown. Without Enter neither box has committed anything.
  EXPECT_TRUE(TakeCommits().empty());
}

// The g and the Z are dropped and the rest turned into capitals, so A9F is left and is committed
// as a number. The 0 is erased first so that it does not stand before the typed digits.
TEST_F(EditBoxTest, AHexadecimalBoxTakesOnlyHexDigitsInCapitals) {
  CEditBox* box = AddEditBox(VALUE_KIND::Unsigned16, NumberRange{0, 0xFFFF, 1, kHex}, 0);
  EXPECT_EQ(box->GetShownText(), u"0");
  Erase(1);
  Type(u"agZ9f");
  EXPECT_EQ(box->GetShownText(), u"A9F");
  Press(Enter);
  EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{0xA9F});
}

TEST_F(EditBoxTest, APasswordShowsOnlyItsMaskAndOffersEachCharacter) {
  CEditBox* box = AddEditBox(VALUE_KIND::Password, TextLimits{0, 8}, u"");
  // The box offers each character through the value, and a callback refuses one by writing
  // kRefusedCharacter over it. The report is stored after that change, so the x appears in the
  // list as kRefusedCharacter.
  box->SetCallback([](void* reports, WIDGET_EVENT event, WidgetValue& value) {
    if (value.Number() == u'x') value = uint64_t{kRefusedCharacter};
    static_cast<Reports*>(reports)->push_back({event, value});
  });
  Type(u"s3x+ -e");
  EXPECT_EQ(box->GetEditText(), u"s3+ -e");
  // One mask character for each character kept: seven were typed and one refused, so six are
  // shown.
  EXPECT_EQ(box->GetShownText(), u"******");
  std::u16string offered;
  for (const WidgetReport& report : TakeReports()) {
    // The Editing reports carry no offered character for this check, so they are left out.
    if (report.event != WIDGET_EVENT::Editing) offered.push_back(report.value.Number());
  }
  EXPECT_EQ(offered, std::u16string(u"s3") + kRefusedCharacter + u"+ -e");
  Type(u"\b");
  EXPECT_EQ(box->GetShownText(), u"*****");
}

TEST_F(EditBoxTest, ATextOfWrongLengthAndAnEmptiedTextComeBack) {
  CEditBox* box = AddEditBox(VALUE_KIND::Text, TextLimits{3, 6}, u"abcd");
  TestItem* other = Add<TestItem>(Content(), {{Y, 300}, {Width, 10}, {Height, 10}});
  // One character is left, fewer than the minimum of three, so Enter commits nothing and brings
  // the old text back.
  Erase(3);
  Type(u"\r");
  EXPECT_EQ(box->GetShownText(), u"abcd");
  EXPECT_TRUE(TakeCommits().empty());

  // Shift+Tab arrives as a tab character.
  fake::Keyboard().waiting.push_back({{SCAN_NULL, CHAR_TAB}, {EFI_LEFT_SHIFT_PRESSED}});
  Settle();
  // The tab may have moved the focus, so the box gets it again before typing goes on. A tab taken
  // as text would show up in the commit below.
  Focus(box);
  // Only two more characters fit after abcd, so the space, g and h are dropped and the Enter
  // commits abcdef.
  Type(u"ef gh\r");
  EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{u"abcdef"});

  Erase(6);
  EXPECT_EQ(box->GetShownText(), u"");
  Focus(other);
  // What comes back on leaving is abcd, the text given with SetValueData, and not the abcdef
  // committed in between.
  EXPECT_EQ(box->GetShownText(), u"abcd");
}

TEST_F(EditBoxTest, WithCommitOnLeaveTheFirstKeyReplacesAllAndLeavingCommitsOnce) {
  CEditBox* box = AddNumberBox({10, 200, 1, kDecimal}, 150, {{CommitOnLeave, true}});
  TestItem* other = Add<TestItem>(Content(), {{Y, 300}, {Width, 10}, {Height, 10}});
  // The three digits of 150 already fill the box, so the 4 gets in only because the first key
  // after the focus clears the old number.
  Type(u"42");
  EXPECT_EQ(box->GetShownText(), u"42");
  Focus(other);
  EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{42});

  // The message box takes the focus while the refused number is still being entered.
  Focus(box);
  // Entering 7, below the minimum of 10, loses the focus in the middle of the refusal. Leaving
  // would normally commit, so the checks below make sure that the number is not judged twice: one
  // error, no commit, and 42 shown again.
  moveFocusOnError_ = other;
  Type(u"7\r");
  EXPECT_EQ(errorRecords_.size(), 1u);
  EXPECT_EQ(box->GetShownText(), u"42");
  EXPECT_TRUE(TakeCommits().empty());
}

// In a text box '+' and '-' are characters like any other, whether or not leaving the box commits
// it: they neither commit what was typed nor go on to the page around the box.
TEST_F(EditBoxTest, PlusAndMinusAreTypedIntoATextAndGoNoFurther) {
  for (const PropertyList& extra : {PropertyList{}, PropertyList{{CommitOnLeave, true}}}) {
    // The box is placed inside the witness, so a key that it does not use goes on to the witness
    // and is noted there.
    auto* page = Add<KeyWitness>(Content(), {{Width, 1024}, {Height, 768}});
    CEditBox* box =
        AddEditBox(VALUE_KIND::Text, TextLimits{1, 11}, u"eth0", extra, page->GetContentElement());
    Erase(4);
    // These are exactly the eleven characters that the limits allow, so the next key meets a full
    // box.
    Type(u"Lab-7 Rack+");
    EXPECT_EQ(box->GetShownText(), u"Lab-7 Rack+");
    // A full box takes no more, and still keeps the key to itself.
    Type(u"-");
    EXPECT_EQ(box->GetShownText(), u"Lab-7 Rack+");
    EXPECT_EQ(page->heard, std::vector<KEY_ACTION>{});
    EXPECT_TRUE(TakeCommits().empty());
    Press(Enter);
    EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{u"Lab-7 Rack+"});
    Content()->RemoveChild(page->GetElement());
  }
}

TEST_F(EditBoxTest, AFullBoxIgnoresFurtherDigits) {
  CEditBox* box = AddNumberBox({10, 200, 1, kDecimal}, 150);
  // Without CommitOnLeave the first key does not replace the number, and 150 already has as many
  // digits as the maximum of 200.
  Type(u"9");
  EXPECT_EQ(box->GetShownText(), u"150");
}

TEST_F(EditBoxTest, ACommitThatDestroysTheBoxEndsSafely) {
  CEditBox* box = AddNumberBox({10, 200, 1, kDecimal}, 150);
  // The weak reference shows whether the element is gone without touching it. After the Enter the
  // box pointer must not be used.
  const Weak<CViewElement> element(box->GetElement());
  DestroyOnReport(box);
  Type(u"\r");
  EXPECT_FALSE(element);
}

// For the eye: a number box in each look, from the top: normal, focus, hover and grayed; beside
// it a text and a password, normal and grayed.
TEST_F(EditBoxTest, LooksSheet) {
  constexpr Color kPage = 0xFF1C1F24;
  AddBox(Content(), Rect::At({0, 0}, {1024, 768}), kPage);
  const PropertyList style{{TextColor, 0xFFECEEF1},
                           {FocusTextColor, 0xFFFFFFFF},
                           {HoverTextColor, 0xFFFFFFFF},
                           {GrayedTextColor, 0xFF9AA0A8},
                           {FrameColor, 0xFF5C626B},
                           {HoverFrameColor, 0xFFC8CCD2},
                           {GrayedFrameColor, 0xFF3A3F47},
                           {InsetX, 10},
                           {TextX, 4}};
  // Works on a copy of the shared style, so each box gets its own position and the next call
  // starts clean.
  const auto at = [&style](int x, int y) {
    PropertyList placed = style;
    placed.Append({X, x});
    placed.Append({Y, y});
    return placed;
  };
  std::vector<CEditBox*> numbers;
  for (int row = 0; row < 4; ++row) {
    numbers.push_back(AddNumberBox({10, 200, 5, kDecimal}, 120, at(100, 100 + row * 60)));
  }
  std::vector<CEditBox*> others;
  for (const int y : {100, 280}) {
    others.push_back(AddEditBox(VALUE_KIND::Text, TextLimits{0, 20}, u"Setup Gateway", at(380, y)));
    others.push_back(AddEditBox(VALUE_KIND::Password, TextLimits{0, 20}, u"secret", at(660, y)));
  }
  // The others were added as text and password for y 100 and then for y 280, so 2 and 3 are the
  // lower pair, level with the fourth number box.
  numbers[3]->SetState(WIDGET_STATE::Grayed);
  others[2]->SetState(WIDGET_STATE::Grayed);
  others[3]->SetState(WIDGET_STATE::Grayed);
  // Each box took the focus when it was added, so the one to be shown focused is chosen after the
  // last of them is in place.
  Focus(numbers[1]);
  Pointer(CentreOf(numbers[2]->GetElement()));
  EXPECT_EQ(numbers[1]->GetLook(), Look::Focus);
  EXPECT_EQ(numbers[2]->GetLook(), Look::Hover);
  // Only the focus and hover looks are checked by the test; the saved picture is for judging the
  // rest by eye.
  std::printf("%s\n", fake::SaveScreen("edit_box_looks").c_str());
}

}  // namespace
}  // namespace qx
