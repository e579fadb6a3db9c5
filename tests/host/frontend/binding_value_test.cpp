// What engine controls show: from the cache, the clocks and their strings, and the repair of a
// one-of whose value is none of its options.
#include "frontend/binding_value.h"

#include "core/variables/defaults.h"
#include "frontend/ui_passes.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"

namespace qx {
namespace {

using namespace ifr;

std::optional<WidgetValue> ValueOfQuestion(EFI_QUESTION_ID id, UI_ROLE role = UI_ROLE::Value) {
  const auto binding = NewControlBinding(BoundControl::OfEngine(QuestionOf(id)), role);
  return GetBindingValue(binding.get());
}

void PutCached(EFI_QUESTION_ID id, uint16_t offset, ByteView bytes) {
  WriteVariableCacheRange(gVariableCache, QuestionOf(id).variableIndex, offset, bytes);
}

Bytes CachedBytes(EFI_QUESTION_ID id, uint16_t offset, size_t size) {
  Bytes bytes(size);
  ReadVariableCacheRange(gVariableCache, QuestionOf(id).variableIndex, offset, bytes);
  return bytes;
}

TEST(BindingValue, ControlsShowTheirCacheTextsAndClocks) {
  constexpr uint8_t kDateInVariable = EFI_QF_STORAGE_NORMAL;
  constexpr uint8_t kDateOfClock = EFI_QF_STORAGE_TIME;
  constexpr uint8_t kWakeup = EFI_QF_STORAGE_WAKEUP;
  const TestDriver driver(FormSet()(
      EfiVarStore(40),
      Form(1)(Checkbox({1, 0}), Numeric<uint16_t>({2, 2}), String({3, 4}, 4), Checkbox({4, 12}),
              Password({5, 14}, 2), QuestionOp(EFI_IFR_DATE_OP, {6, 20}, kDateInVariable),
              QuestionOp(EFI_IFR_DATE_OP, {7, 24}, kDateOfClock),
              SuppressIf(True, OneOf({8, 28})(Option(1))),
              QuestionOp(EFI_IFR_DATE_OP, {9, 32}, kWakeup),
              QuestionOp(EFI_IFR_TIME_OP, {10, 36}, kWakeup))));
  Build();
  SetValue(1, 1);
  SetValue(2, 0xBEEF);
  // A text that fills its field, followed by the next question's byte.
  PutCached(3, 4, BytesOfElements(std::u16string_view(u"ABCD")));
  SetValue(4, 1);
  PutCached(6, 20, BytesOf(EFI_HII_DATE{2031, 7, 15}));
  // The cache beside the wake-up questions holds another date, which they must not show.
  PutCached(9, 32, BytesOf(EFI_HII_DATE{2040, 1, 2}));
  BOOLEAN wasEnabled = false;
  BOOLEAN pending = false;
  EFI_TIME wasSet{};
  ASSERT_EQ(gRT->GetWakeupTime(&wasEnabled, &pending, &wasSet), EFI_SUCCESS);
  EFI_TIME wakeup{.Year = 2027, .Month = 3, .Day = 9, .Hour = 6, .Minute = 45, .Second = 30};
  ASSERT_EQ(gRT->SetWakeupTime(true, &wakeup), EFI_SUCCESS);
  EFI_TIME clock{};
  gRT->GetTime(&clock, nullptr);

  EXPECT_EQ(ValueOfQuestion(1), WidgetValue(1));
  EXPECT_EQ(ValueOfQuestion(2), WidgetValue(0xBEEF));
  EXPECT_EQ(ValueOfQuestion(3), WidgetValue(u"ABCD"));
  EXPECT_EQ(ValueOfQuestion(5), WidgetValue(u""));
  EXPECT_EQ(ValueOfQuestion(1, UI_ROLE::Prompt), WidgetValue(u"Prompt"));
  // Each date and time comes from where its storage bits say.
  const struct {
    EFI_QUESTION_ID question;
    std::tuple<int, int, int> shown;
  } kClocks[] = {
      {6, {2031, 7, 15}},
      {7, {clock.Year, clock.Month, clock.Day}},
      {9, {2027, 3, 9}},
      {10, {6, 45, 30}},
  };
  for (const auto& c : kClocks) {
    SCOPED_TRACE(c.question);
    const EFI_TIME time = ValueOfQuestion(c.question)->Time();
    const bool isDate = QuestionOf(c.question).type == CONTROL_TYPE::Date;
    using Fields = std::tuple<int, int, int>;
    const Fields shown = isDate ? Fields(time.Year, time.Month, time.Day)
                                : Fields(time.Hour, time.Minute, time.Second);
    EXPECT_EQ(shown, c.shown);
  }
  EXPECT_EQ(ValueOfQuestion(8), std::nullopt);  // Hidden: the widget keeps what it shows.
  gRT->SetWakeupTime(wasEnabled, &wasSet);
}

// The value is written in the question's whole width, so no byte of the old value is left over.
TEST(BindingValue, AOneOfOfNoOptionTakesItsDefaultOrItsSmallestOption) {
  const TestDriver driver(OneForm(
      Numeric<uint32_t>({1, 0}, EFI_IFR_ONE_OF_OP)(Option<uint32_t>(0x30), Option<uint32_t>(0x20)),
      Numeric<uint32_t>({2, 4}, EFI_IFR_ONE_OF_OP)(
          Option<uint32_t>(0x30), Option<uint32_t>(0x20),
          Default(0, EFI_IFR_TYPE_NUM_SIZE_32, uint32_t{0x30})),
      Numeric<uint64_t>({3, 8}, EFI_IFR_ONE_OF_OP)(Option<uint64_t>(0x30),
                                                   Option<uint64_t>(0x20))));
  Build();
  const uint32_t stray = 0x12340000;
  PutCached(1, 0, BytesOf(stray));
  PutCached(2, 4, BytesOf(stray));
  // Only the upper half is stray: a repair of the low bytes alone would leave no option.
  PutCached(3, 8, BytesOf(uint64_t{0x1234000000000020}));
  EXPECT_EQ(ValueOfQuestion(3), WidgetValue(1));
  EXPECT_EQ(CachedBytes(3, 8, 8), (Bytes{0x20, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ValueOfQuestion(1), WidgetValue(1));
  EXPECT_EQ(CachedBytes(1, 0, 4), (Bytes{0x20, 0, 0, 0}));
  EXPECT_EQ(ValueOfQuestion(2), WidgetValue(0));
  EXPECT_EQ(CachedBytes(2, 4, 4), (Bytes{0x30, 0, 0, 0}));

  // The default comes from the defaults cache, which a board's defaults image may have changed.
  ASSERT_EQ(WriteVariableCacheRange(gStdDefaults, QuestionOf(2).variableIndex, 4,
                                    BytesOf(uint32_t{0x20})),
            EFI_SUCCESS);
  PutCached(2, 4, BytesOf(stray));
  EXPECT_EQ(ValueOfQuestion(2), WidgetValue(1));
  EXPECT_EQ(CachedBytes(2, 4, 4), (Bytes{0x20, 0, 0, 0}));
}

TEST(BindingValue, MarkingRereadsEveryValueAndRaisesTheLevels) {
  const TestDriver driver(OneForm(Checkbox({1, 0})));
  Build();
  NodeStore store;
  UI_NODE& list = store.Add(WIDGET_TYPE::VerticalListContainer, 1);
  const auto row =
      store.AddRow(list, BoundControl::OfEngine(QuestionOf(1)), WIDGET_TYPE::ToggleSwitch,
                   VALUE_KIND::Boolean, 2, VALUE_RECORD_KIND::None);
  ForEachUiNode(list, [](UI_NODE& node) { node.dirty = UI_DIRTY_LEVEL::Clean; });
  SetValue(1, 1);
  MarkUiNodesDirty(list);
  EXPECT_EQ(list.dirty, UI_DIRTY_LEVEL::Clean);
  EXPECT_EQ(row.row.dirty, UI_DIRTY_LEVEL::Display);  // A flow container is drawn anew.
  EXPECT_EQ(row.prompt.dirty, UI_DIRTY_LEVEL::Value);
  EXPECT_EQ(row.value.dirty, UI_DIRTY_LEVEL::Value);
  EXPECT_EQ(row.value.Binding()->value, WidgetValue(1));
}

TEST(BindingValue, FebruaryFollowsTheGregorianRule) {
  const std::pair<uint16_t, uint8_t> cases[] = {{2000, 29}, {2100, 28}, {2096, 29}, {2097, 28}};
  for (const auto& [year, days] : cases) EXPECT_EQ(DaysInMonth(year, 2), days) << year;
  EXPECT_EQ(DaysInMonth(2097, 4), 30);
}

}  // namespace
}  // namespace qx
