// The front end's handlers in the engine's text-mode date, time and numeric classes, driven with
// key sequences and ticks.
#include "frontend/date_time_handlers.h"

#include "runtime/services.h"
#include "tests/host/forms/test_driver.h"
#include "uefi/ifr.h"

namespace qx {
namespace {

using namespace ifr;
using Kind = UI_CONTROL_ACTION::Kind;

constexpr EFI_QUESTION_ID kClockTime = 1;
constexpr EFI_QUESTION_ID kStoredTime = 2;
constexpr EFI_QUESTION_ID kClockDate = 3;
constexpr uint16_t kNoStorage = 0xFFFF;
constexpr uint8_t kRefreshByte = 10;  // One tick.

UI_CONTROL_ACTION KeyOf(char16_t character) {
  UI_CONTROL_ACTION action{.kind = Kind::Key};
  if (character == u'\x1b') {
    action.key.scanCode = SCAN_ESC;
  } else if (character == u'\b') {
    action.key = {.character = CHAR_TAB, .shiftState = kEitherShift | EFI_SHIFT_STATE_VALID};
  } else {
    action.key.character = character;
  }
  return action;
}

class DateTimeHandlers : public testing::Test {
 protected:
  DateTimeHandlers()
      : driver_(
            OneForm(QuestionOp(EFI_IFR_TIME_OP, {kClockTime, kNoStorage},
                               EFI_QF_STORAGE_TIME)(Op(EFI_IFR_REFRESH_OP, kRefreshByte)),
                    QuestionOp(EFI_IFR_TIME_OP, {kStoredTime, 0}, EFI_QF_STORAGE_NORMAL),
                    QuestionOp(EFI_IFR_DATE_OP, {kClockDate, kNoStorage}, EFI_QF_STORAGE_TIME))) {
    Build();
    InstallDateTimeHandlers();
    EFI_TIME clock{2024, 2, 29, 7, 8, 9};
    gRT->SetTime(&clock);
  }

  static UI_DATE_TIME_OBJECT Object(EFI_QUESTION_ID question, EFI_TIME& time) {
    UI_DATE_TIME_OBJECT object{.control = QuestionOf(question), .selected = true};
    object.time = &time;
    return object;
  }

  // Each key through the class table, as the engine hands it over; the last status.
  static EFI_STATUS Keys(UI_DATE_TIME_OBJECT& object, std::u16string_view keys,
                         UI_CONTROL_CLASS<UI_DATE_TIME_OBJECT>& table = gTimeClass) {
    EFI_STATUS status = EFI_SUCCESS;
    for (const char16_t key : keys) status = table.handleAction(object, KeyOf(key));
    return status;
  }

  static EFI_TIME Clock() {
    EFI_TIME clock{};
    gRT->GetTime(&clock, nullptr);
    return clock;
  }

  TestDriver driver_;
};

TEST_F(DateTimeHandlers, TypedTimeFieldsAreWrittenOnlyWhenCommitted) {
  const struct {
    const char* name;
    std::u16string keys;  // \t Tab, \b Shift-Tab, \x1b Esc.
    bool locked;
    uint8_t hour, second;
    EFI_STATUS last;
  } kCases[] = {
      {"1 then 5 over 7, then Tab", u"15\t", false, 15, 9, EFI_SUCCESS},
      {"Esc after typing", u"15\x1b", false, 7, 9, EFI_SUCCESS},
      {"Esc without typing", u"\x1b", false, 7, 9, EFI_UNSUPPORTED},
      {"a locked control", u"15\t+", true, 7, 9, EFI_UNSUPPORTED},
      {"+ then Tab keeps the step", u"+\t", false, 8, 9, EFI_SUCCESS},
      {"- wraps, then Enter", u"----------\r", false, 21, 9, EFI_SUCCESS},
      {"Shift-Tab goes back to the second", u"\b42\r", false, 7, 42, EFI_SUCCESS},
      {"another key commits", u"15k", false, 15, 9, EFI_UNSUPPORTED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EFI_TIME reset{2024, 2, 29, 7, 8, 9};
    gRT->SetTime(&reset);
    EFI_TIME time{};
    UI_DATE_TIME_OBJECT object = Object(kClockTime, time);
    object.control.readOnly = c.locked;
    EXPECT_EQ(Keys(object, c.keys), c.last);
    EXPECT_EQ(Clock().Hour, c.hour);
    EXPECT_EQ(Clock().Second, c.second);
    EXPECT_EQ(Clock().Minute, 8);
    EXPECT_EQ(object.selectionEnd, kWholeSelection);
  }
}

TEST_F(DateTimeHandlers, ATypedTimeGoesToTheVariableOfAStoredQuestion) {
  EFI_TIME time{};
  UI_DATE_TIME_OBJECT object = Object(kStoredTime, time);
  SetValue(kStoredTime, 0x090807);  // 07:08:09
  Keys(object, u"1");
  EXPECT_EQ(gTimeTyping, u"71");
  Keys(object, u"5");
  EXPECT_EQ(gTimeTyping, u"15");
  Keys(object, u"\t");
  EXPECT_EQ(ValueOf(kStoredTime) & 0xFF, 15u);
  EXPECT_EQ(Clock().Hour, 7);
  EXPECT_EQ(object.field, 1);
}

TEST_F(DateTimeHandlers, DateDigitsAreCollectedAndStepsStayInTheMonth) {
  EFI_TIME time{};
  UI_DATE_TIME_OBJECT object = Object(kClockDate, time);
  // The date class draws nothing, so a digit is not handled.
  EXPECT_EQ(Keys(object, u"123", gDateClass), EFI_UNSUPPORTED);
  EXPECT_EQ(gDateTyping, u"23");
  EXPECT_EQ(Clock().Month, 2);

  // 29 February 2024 a year on is 28 February 2025.
  object.editing = false;
  EXPECT_EQ(Keys(object, u"\t\t+", gDateClass), EFI_SUCCESS);
  EXPECT_EQ(gDateTyping, u"2025");
  EXPECT_EQ(Clock().Year, 2025);
  EXPECT_EQ(Clock().Day, 28);
  EXPECT_EQ(Clock().Hour, 7);
}

TEST_F(DateTimeHandlers, TicksReloadOnlyIdleControlsWithARefreshInterval) {
  EFI_TIME time{};
  UI_DATE_TIME_OBJECT clock = Object(kClockTime, time);
  UI_DATE_TIME_OBJECT stored = Object(kStoredTime, time);
  const UI_CONTROL_ACTION tick{.kind = Kind::Tick};
  ASSERT_NE(clock.control.refreshTicks, 0);

  EXPECT_NE(gTimeClass.handleAction(clock, tick), EFI_UNSUPPORTED);
  EXPECT_EQ(clock.refreshCountdown, clock.control.refreshTicks);
  EXPECT_EQ(gTimeClass.handleAction(stored, tick), EFI_UNSUPPORTED);

  clock.refreshCountdown = 1;
  clock.editing = true;
  EXPECT_EQ(gTimeClass.handleAction(clock, tick), EFI_UNSUPPORTED);
  EXPECT_EQ(clock.refreshCountdown, 1);
  clock.editing = false;
  gCurrentTextFrame.editOpen = true;
  EXPECT_EQ(gTimeClass.handleAction(clock, tick), EFI_UNSUPPORTED);
  gCurrentTextFrame.editOpen = false;

  // A numeric object takes ticks and nothing else; an unselected time takes no keys.
  UI_NUMERIC_OBJECT number{.control = QuestionOf(kClockTime)};
  EXPECT_NE(gNumericClass.handleAction(number, tick), EFI_UNSUPPORTED);
  EXPECT_EQ(gNumericClass.handleAction(number, KeyOf(u'1')), EFI_UNSUPPORTED);
  EXPECT_EQ(gNumericClass.draw(number), EFI_UNSUPPORTED);
  clock.selected = false;
  EXPECT_EQ(Keys(clock, u"15\t"), EFI_UNSUPPORTED);
  EXPECT_EQ(Clock().Hour, 7);
}

}  // namespace
}  // namespace qx
