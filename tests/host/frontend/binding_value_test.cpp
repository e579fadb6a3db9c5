// What engine controls show: from the cache, the clocks and their strings, and the repair of a
// one-of whose value is none of its options.
#include "frontend/binding_value.h"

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
  const TestDriver driver(FormSet()(
      EfiVarStore(32),
      Form(1)(Checkbox({1, 0}), Numeric<uint16_t>({2, 2}), String({3, 4}, 4), Checkbox({4, 12}),
              Password({5, 14}, 2), QuestionOp(EFI_IFR_DATE_OP, {6, 20}, kDateInVariable),
              QuestionOp(EFI_IFR_DATE_OP, {7, 24}, kDateOfClock),
              SuppressIf(True, OneOf({8, 28})(Option(1))))));
  Build();
  SetValue(1, 1);
  SetValue(2, 0xBEEF);
  // A text that fills its field, followed by the next question's byte.
  PutCached(3, 4, BytesOfElements(std::u16string_view(u"ABCD")));
  SetValue(4, 1);
  PutCached(6, 20, BytesOf(EFI_HII_DATE{2031, 7, 15}));
  EFI_TIME clock{};
  gRT->GetTime(&clock, nullptr);

  EXPECT_EQ(ValueOfQuestion(1), WidgetValue(1));
  EXPECT_EQ(ValueOfQuestion(2), WidgetValue(0xBEEF));
  EXPECT_EQ(ValueOfQuestion(3), WidgetValue(u"ABCD"));
  EXPECT_EQ(ValueOfQuestion(5), WidgetValue(u""));
  EXPECT_EQ(ValueOfQuestion(1, UI_ROLE::Prompt), WidgetValue(u"Prompt"));
  const EFI_TIME stored = ValueOfQuestion(6)->Time();
  EXPECT_EQ(std::tuple(stored.Year, stored.Month, stored.Day), std::tuple(2031, 7, 15));
  const EFI_TIME fromClock = ValueOfQuestion(7)->Time();
  EXPECT_EQ(fromClock.Year, clock.Year);
  EXPECT_EQ(ValueOfQuestion(8), std::nullopt);  // Hidden: the widget keeps what it shows.
}

// The value is written in the question's whole width, so no byte of the old value is left over.
TEST(BindingValue, AOneOfOfNoOptionTakesItsDefaultOrItsSmallestOption) {
  const TestDriver driver(OneForm(
      Numeric<uint32_t>({1, 0}, EFI_IFR_ONE_OF_OP)(Option<uint32_t>(0x30), Option<uint32_t>(0x20)),
      Numeric<uint32_t>({2, 4}, EFI_IFR_ONE_OF_OP)(
          Option<uint32_t>(0x30), Option<uint32_t>(0x20),
          Default(0, EFI_IFR_TYPE_NUM_SIZE_32, uint32_t{0x30}))));
  Build();
  const uint32_t stray = 0x12340000;
  PutCached(1, 0, BytesOf(stray));
  PutCached(2, 4, BytesOf(stray));
  EXPECT_EQ(ValueOfQuestion(1), WidgetValue(1));
  EXPECT_EQ(CachedBytes(1, 0, 4), (Bytes{0x20, 0, 0, 0}));
  EXPECT_EQ(ValueOfQuestion(2), WidgetValue(0));
  EXPECT_EQ(CachedBytes(2, 4, 4), (Bytes{0x30, 0, 0, 0}));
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
