// The date and time popup over a page with a clock: it follows the clock until a field is edited,
// its fields refuse and fit values as their ranges say, "Save" sets the clock and "Cancel" does
// not. The boot-menu hot key opens the boot menu only where the board and the page allow it.
#include "frontend/popups/date_time_popup.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/boot_menu_hot_key.h"
#include "frontend/theme.h"
#include "runtime/text.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

using namespace Property;
using theme::Join;
using theme::Style;

// A small page with a clock display is shown, and a click on that clock opens the popup, whose
// fields are then edited by keys. An edit goes from the edit box through its range check to
// gDateTimeRecord, and reaches the firmware's clock only with "Save". The tests therefore compare
// the shown texts, the record and the clock read back through the runtime services. The clock has
// to be set before the popup opens, since the popup takes its values from it. StoreDateTimeField
// and the boot-menu hot key are also called directly, without the popup.
enum : UiNodeId { kPageNode = 1, kClockNode };

// Rows refer to each other by their `own` number, so `.parent = 1` puts the clock inside the page,
// while styles are matched by node id. The `activate` entry is what makes a click on the clock
// open the popup.
constexpr LAYOUT_TABLE_ROW kPageRows[] = {
    {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = kPageNode},
    {.activate = OpenDateTimePopup,
     .widget = WIDGET_TYPE::ClockDisplay,
     .parent = 1,
     .own = 2,
     .node = kClockNode},
};
constexpr auto kPageStyle =
    Join(theme::look::kPage, Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0},
                                   PROPERTY_RECORD{Width, 1024}, PROPERTY_RECORD{Height, 768}));
constexpr auto kClockStyle =
    Join(theme::look::kLabel, Style(PROPERTY_RECORD{X, 800}, PROPERTY_RECORD{Y, 20},
                                    PROPERTY_RECORD{Width, 200}, PROPERTY_RECORD{Height, 40}));
constexpr STYLE_RUN kPageStyles[] = {{kPageNode, kPageStyle}, {kClockNode, kClockStyle}};

// Reads the firmware's clock itself and not the popup's record, so a value that was only stored in
// the popup cannot pass for a saved one.
EFI_TIME Clock() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return now;
}

// Seconds start at zero, and the members not named, such as the time zone, are zero as well. A
// failed assertion ends only this helper, not the test that called it.
void SetClock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 12, uint8_t minute = 0) {
  const EFI_TIME time{year, month, day, hour, minute, 0};
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
}

// Widened to 64 bits, as ValueToText and the commit's cases take one type for each field. A role
// other than the five named gives the seconds.
uint64_t FieldOf(const EFI_TIME& time, UI_ROLE role) {
  switch (role) {
    case UI_ROLE::DateTimeYear: return time.Year;
    case UI_ROLE::DateTimeMonth: return time.Month;
    case UI_ROLE::DateTimeDay: return time.Day;
    case UI_ROLE::DateTimeHour: return time.Hour;
    case UI_ROLE::DateTimeMinute: return time.Minute;
    default: return time.Second;
  }
}

// The fields that show a value; the popup's buttons have a role too, but no edit box behind it.
constexpr UI_ROLE kFields[] = {UI_ROLE::DateTimeYear,   UI_ROLE::DateTimeMonth,
                               UI_ROLE::DateTimeDay,    UI_ROLE::DateTimeHour,
                               UI_ROLE::DateTimeMinute, UI_ROLE::DateTimeSecond};

// Builds the page with its clock anew for each test and offers the popup's fields by role. Tests
// open the popup themselves, because most set the clock first.
class DateTimePopupTest : public FrontEndTest {
 protected:
  DateTimePopupTest() {
    gOwnHiiHandle = fake::AddDriverStrings();
    page_ = BuildLayoutTree(kPageRows, kPageStyles);
    gCurrentPage = &page_.Root();
    ShowUiPage(gCurrentPage, nullptr);
    Settle();
  }

  // Takes the place of the message for a value out of range, so a refusal is counted and no box
  // stands in the way of the next key.
  void ShowInputRangeError(void* /*record*/) override { ++refusals_; }

  // Goes through the clock's own click, so the page's `activate` entry is tested along with the
  // popup.
  void Open() {
    Click(FindUiNodeById(page_.Root(), kClockNode)->element);
    ASSERT_TRUE(gDateTimePopup);
    ASSERT_EQ(gShownPage, &gDateTimePopup.Root());
  }

  // Searches the popup's whole tree and keeps the last match, so the popup must be open and hold
  // the role. When several nodes share a role the result is just one of them, which is why the
  // tests reach "Save" and "Cancel" through the button's parent.
  static UI_NODE& NodeOf(UI_ROLE role) {
    UI_NODE* found = nullptr;
    ForEachUiNode(gDateTimePopup.Root(), [&](UI_NODE& node) {
      if (node.Role() == role) found = &node;
    });
    return *found;
  }

  // Only for the roles in kFields, whose widgets are edit boxes.
  static CEditBox& Box(UI_ROLE role) { return *static_cast<CEditBox*>(NodeOf(role).widget); }
  // The text on the screen, which during an edit can differ from the value in the record.
  static std::u16string Shown(UI_ROLE role) { return Box(role).GetShownText(); }

  // Typing replaces what the field showed, so "31" over 15 gives 31. Enter commits the text, and
  // it is there that a value is refused or fitted.
  void Edit(UI_ROLE role, std::u16string_view typed) {
    Desktop().SetFocus(NodeOf(role).element);
    Settle();
    Type(typed);
    Press(KEY_ACTION::Enter);
  }

  // Values are shown without leading zeros: second 3 reads "3", not "03". A failure names the
  // field by its role in hexadecimal.
  void ExpectShows(const EFI_TIME& time) {
    for (const UI_ROLE role : kFields) {
      EXPECT_EQ(Shown(role), ValueToText(FieldOf(time, role)))
          << "role " << std::hex << static_cast<uint32_t>(role);
    }
  }

  // Owns the nodes that gCurrentPage points to, so it has to live as long as the page is shown.
  UiNodeBlock page_;
  // How often a value was refused; a test with several cases sets it back itself.
  int refusals_ = 0;
};

TEST_F(DateTimePopupTest, ShowsTheClockTickingUntilAFieldIsEdited) {
  Open();
  EXPECT_TRUE(gDateTimeLive);
  ExpectShows(Clock());
  EXPECT_TRUE(Box(UI_ROLE::DateTimeMonth).IsFocused());

  // Wait counts in milliseconds, and the test's clock started at second 0, so the popup has to
  // show 3.
  Wait(3000);
  const EFI_TIME later = Clock();
  EXPECT_EQ(later.Second, 3);
  ExpectShows(later);

  // The arrows move along a row, and up and down between the rows.
  Press(KEY_ACTION::Right);
  EXPECT_TRUE(Box(UI_ROLE::DateTimeDay).IsFocused());
  Press(KEY_ACTION::Down);
  // Down from the day lands on the hour, the first field of the lower row. Up then goes back to
  // the day and not to the month, where that row begins.
  EXPECT_TRUE(Box(UI_ROLE::DateTimeHour).IsFocused());
  // Back in a row, the focus goes to the field that had it there.
  Press(KEY_ACTION::Up);
  EXPECT_TRUE(Box(UI_ROLE::DateTimeDay).IsFocused());
  Press(KEY_ACTION::Left);
  EXPECT_TRUE(Box(UI_ROLE::DateTimeMonth).IsFocused());

  Type(u"7");
  // The first character typed is enough to stop the clock; no commit is needed.
  EXPECT_FALSE(gDateTimeLive);
  Wait(2000);
  EXPECT_EQ(Shown(UI_ROLE::DateTimeMonth), u"7");
  // The clock itself has gone on for two seconds, but the field still shows the second at which
  // the typing began.
  EXPECT_EQ(Shown(UI_ROLE::DateTimeSecond), u"3");
}

TEST_F(DateTimePopupTest, EachFieldIsEditedByKeysWithinItsRange) {
  // `refused` says whether the edit box turns the typed value down; the numbers after it are what
  // must stand in the record and on the screen in either case.
  struct CASE {
    const char* name;
    EFI_TIME clock;
    UI_ROLE field;
    std::u16string_view typed;
    bool refused;
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
  };
  // Two limits are at work. The edit box refuses 1969 and the old year stays, but it lets 1990 and
  // 2999 through, and the commit then fits them to 1998 and 2097. A changed month or year can also
  // move the day: 31 March becomes 29 February in 2020 and 28 February in 2021.
  const CASE cases[] = {
      {"day 31 in April", {2024, 4, 15, 12}, UI_ROLE::DateTimeDay, u"31", true, 2024, 4, 15, 12},
      {"day 30 in April", {2024, 4, 15, 12}, UI_ROLE::DateTimeDay, u"30", false, 2024, 4, 30, 12},
      {"29 February into a common year",
       {2020, 2, 29, 12},
       UI_ROLE::DateTimeYear,
       u"2021",
       false,
       2021,
       2,
       28,
       12},
      {"29 February into a leap year",
       {2020, 2, 29, 12},
       UI_ROLE::DateTimeYear,
       u"2024",
       false,
       2024,
       2,
       29,
       12},
      {"31 March to February, leap",
       {2020, 3, 31, 12},
       UI_ROLE::DateTimeMonth,
       u"2",
       false,
       2020,
       2,
       29,
       12},
      {"31 March to February",
       {2021, 3, 31, 12},
       UI_ROLE::DateTimeMonth,
       u"2",
       false,
       2021,
       2,
       28,
       12},
      {"month 13", {2024, 3, 31, 12}, UI_ROLE::DateTimeMonth, u"13", true, 2024, 3, 31, 12},
      {"hour 24", {2024, 6, 15, 12}, UI_ROLE::DateTimeHour, u"24", true, 2024, 6, 15, 12},
      {"hour 23", {2024, 6, 15, 12}, UI_ROLE::DateTimeHour, u"23", false, 2024, 6, 15, 23},
      {"hour 0", {2024, 6, 15, 12}, UI_ROLE::DateTimeHour, u"0", false, 2024, 6, 15, 0},
      {"year 1990", {2024, 6, 15, 12}, UI_ROLE::DateTimeYear, u"1990", false, 1998, 6, 15, 12},
      {"year 2999", {2024, 6, 15, 12}, UI_ROLE::DateTimeYear, u"2999", false, 2097, 6, 15, 12},
      {"year 1969", {2024, 6, 15, 12}, UI_ROLE::DateTimeYear, u"1969", true, 2024, 6, 15, 12},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.name);
    // Before Open, because the popup starts from the clock's time.
    SetClock(test.clock.Year, test.clock.Month, test.clock.Day, test.clock.Hour);
    refusals_ = 0;
    Open();
    Edit(test.field, test.typed);
    EXPECT_EQ(refusals_, test.refused ? 1 : 0);
    const EFI_TIME wanted{test.year, test.month, test.day, test.hour, 0, 0};
    // The record and the boxes are checked apart: when a commit moves the day as well, the day's
    // box has to follow although it was not the one edited.
    EXPECT_EQ(gDateTimeRecord.Year, wanted.Year);
    EXPECT_EQ(gDateTimeRecord.Month, wanted.Month);
    EXPECT_EQ(gDateTimeRecord.Day, wanted.Day);
    EXPECT_EQ(gDateTimeRecord.Hour, wanted.Hour);
    for (const UI_ROLE role : kFields) {
      // The cases give no expectation for these two, as the popup follows the running clock until
      // the edit begins.
      if (role == UI_ROLE::DateTimeSecond || role == UI_ROLE::DateTimeMinute) continue;
      EXPECT_EQ(Shown(role), ValueToText(FieldOf(wanted, role)));
    }
    // Closes the popup without saving, so that the next case can click the page's clock again.
    Press(KEY_ACTION::Escape);
    EXPECT_EQ(gShownPage, &page_.Root());
  }
}

// The limits of the commit itself, which also holds for values that no edit box let through.
TEST(DateTimeFieldTest, ACommitKeepsTheDateReal) {
  // Members left out are zero, so {2024, 4, 15} is midnight.
  struct CASE {
    EFI_TIME before;
    UI_ROLE field;
    uint64_t value;
    EFI_TIME after;
  };
  // Date and time are limited in different ways. A day, month or year out of range goes to the
  // nearest limit: month 13 becomes 12, day 0 becomes 1. Hour 24 and minute 60 become 0, not 23 or
  // 59. The day then follows the month's length: 2096 is a leap year, so 31 January becomes 29
  // February, while 2097 gives the 28th.
  const CASE cases[] = {
      {{2024, 4, 15}, UI_ROLE::DateTimeDay, 31, {2024, 4, 30}},
      {{2024, 4, 15}, UI_ROLE::DateTimeDay, 0, {2024, 4, 1}},
      {{2020, 2, 29}, UI_ROLE::DateTimeYear, 2021, {2021, 2, 28}},
      {{2096, 1, 31}, UI_ROLE::DateTimeMonth, 2, {2096, 2, 29}},
      {{2097, 1, 31}, UI_ROLE::DateTimeMonth, 2, {2097, 2, 28}},
      {{2024, 5, 31}, UI_ROLE::DateTimeMonth, 13, {2024, 12, 31}},
      {{2024, 5, 31}, UI_ROLE::DateTimeMonth, 0, {2024, 1, 31}},
      {{2024, 5, 31}, UI_ROLE::DateTimeYear, 2150, {2097, 5, 31}},
      {{2024, 5, 31}, UI_ROLE::DateTimeYear, 1990, {1998, 5, 31}},
      {{2024, 5, 31, 7}, UI_ROLE::DateTimeHour, 24, {2024, 5, 31, 0}},
      {{2024, 5, 31, 7, 8}, UI_ROLE::DateTimeMinute, 60, {2024, 5, 31, 7, 0}},
      {{2024, 5, 31, 7, 8, 9}, UI_ROLE::DateTimeSecond, 59, {2024, 5, 31, 7, 8, 59}},
  };
  for (const CASE& test : cases) {
    EFI_TIME time = test.before;
    StoreDateTimeField(time, test.field, test.value);
    // All six fields are compared, so a commit that changes a field it should leave alone fails as
    // well.
    EXPECT_EQ(std::tie(time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second),
              std::tie(test.after.Year, test.after.Month, test.after.Day, test.after.Hour,
                       test.after.Minute, test.after.Second))
        << "role " << std::hex << static_cast<uint32_t>(test.field) << std::dec << " value "
        << test.value;
  }
}

TEST_F(DateTimePopupTest, SaveSetsTheClockToEveryField) {
  // From 29 February the year 2021 first pulls the day back to 28. Month and day are entered after
  // it, so the final date owes nothing to that step.
  SetClock(2020, 2, 29);
  Open();
  Edit(UI_ROLE::DateTimeYear, u"2021");
  Edit(UI_ROLE::DateTimeMonth, u"12");
  Edit(UI_ROLE::DateTimeDay, u"24");
  Edit(UI_ROLE::DateTimeHour, u"18");
  Edit(UI_ROLE::DateTimeMinute, u"30");
  // The last one is not entered: leaving the field for "Save" commits it.
  Desktop().SetFocus(NodeOf(UI_ROLE::DateTimeSecond).element);
  // No Enter follows; the click on "Save" takes the focus away, and the 5 has to be in the clock
  // afterwards.
  Type(u"5");
  EXPECT_EQ(refusals_, 0);
  std::printf("The popup: %s\n", fake::SaveScreen("frontend_date_time_popup").c_str());

  // "Save" is the first child of the buttons' parent and "Cancel" the one after it.
  Click(NodeOf(UI_ROLE::DateTimeButton).parent->firstChild->element);
  EXPECT_EQ(gShownPage, &page_.Root());
  const EFI_TIME now = Clock();
  EXPECT_EQ(std::tie(now.Year, now.Month, now.Day, now.Hour, now.Minute),
            std::make_tuple(uint16_t{2021}, uint8_t{12}, uint8_t{24}, uint8_t{18}, uint8_t{30}));
  // The clock runs on from the saved time, so one more second may have passed when it is read.
  EXPECT_GE(now.Second, 5);
  EXPECT_LE(now.Second, 6);
}

TEST_F(DateTimePopupTest, SaveAfterAYearChangeFrom29FebruarySetsTheClock) {
  SetClock(2020, 2, 29);
  Open();
  // 2023 has no 29 February. The day has to be 28 before "Save" hands the date to the firmware,
  // without the user touching the day field.
  Edit(UI_ROLE::DateTimeYear, u"2023");
  Click(NodeOf(UI_ROLE::DateTimeButton).parent->firstChild->element);
  const EFI_TIME now = Clock();
  EXPECT_EQ(std::tie(now.Year, now.Month, now.Day),
            std::make_tuple(uint16_t{2023}, uint8_t{2}, uint8_t{28}));
}

TEST_F(DateTimePopupTest, CancelAndEscapeLeaveTheClock) {
  for (const bool escape : {false, true}) {
    SetClock(2024, 6, 15, 9, 41);
    Open();
    // One edit in the date row and one in the time row, so that a partly written clock would show.
    Edit(UI_ROLE::DateTimeYear, u"2030");
    Edit(UI_ROLE::DateTimeHour, u"3");
    if (escape) {
      Press(KEY_ACTION::Escape);
    } else {
      Click(NodeOf(UI_ROLE::DateTimeButton).parent->firstChild->next->element);
    }
    EXPECT_EQ(gShownPage, &page_.Root()) << escape;
    // Seconds are left out of the comparison because the clock keeps running while the popup is
    // open.
    const EFI_TIME now = Clock();
    EXPECT_EQ(std::tie(now.Year, now.Hour, now.Minute),
              std::make_tuple(uint16_t{2024}, uint8_t{9}, uint8_t{41}))
        << escape;
  }
}

// Outside the fixture because the lambda that counts captures nothing and so cannot reach a
// member.
int gBootMenuOpenings = 0;

TEST_F(DateTimePopupTest, TheBootMenuKeyNeedsTheBoardAndTheQxModePage) {
  gPageServices.openBootMenu = [] { ++gBootMenuOpenings; };
  // The same rows and styles as the first page, so the two differ only in which root is shown.
  UiNodeBlock other = BuildLayoutTree(kPageRows, kPageStyles);
  const VariableId items{BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid};
  BOARD_ITEM_CONTROL offered{};
  offered.bootMenuKey = 1;
  struct CASE {
    const char* name;
    std::optional<BOARD_ITEM_CONTROL> variable;
    bool onQxModePage;
    bool opens;
  };
  // The key opens the menu only when the variable exists, its bootMenuKey is set and the QX Mode
  // page is shown. The first three cases each lack one of these.
  const CASE cases[] = {
      {"no variable", std::nullopt, true, false},
      {"key not offered", BOARD_ITEM_CONTROL{}, true, false},
      {"on another page", offered, false, false},
      {"offered, on the QX Mode page", offered, true, true},
  };
  for (const CASE& test : cases) {
    // Each case plants or deletes the variable itself, so nothing is left over from the case
    // before.
    if (test.variable) {
      fake::Plant(items, BytesOf(*test.variable));
    } else {
      DeleteVariable(items);
    }
    gQxModePage = &page_.Root();
    ShowUiPage(test.onQxModePage ? &page_.Root() : &other.Root(), nullptr);
    gBootMenuOpenings = 0;
    // The variable changes between the presses and the answer has to change with it, so a value
    // kept from an earlier press would fail here.
    HotKeyBootMenu();
    EXPECT_EQ(gBootMenuOpenings, test.opens ? 1 : 0) << test.name;
  }
  // A damaged variable, longer than the record, does not offer the key either.
  Bytes damaged(sizeof(BOARD_ITEM_CONTROL) + 1, 1);
  // Its bytes are all 1, so bootMenuKey would read as set. With the QX Mode page shown again, the
  // extra byte is the only reason left for the key to do nothing.
  fake::Plant(items, damaged);
  ShowUiPage(&page_.Root(), nullptr);
  gBootMenuOpenings = 0;
  HotKeyBootMenu();
  EXPECT_EQ(gBootMenuOpenings, 0);
}

}  // namespace
}  // namespace qx
