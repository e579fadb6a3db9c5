// Control subtrees, template labels and the timed refresh, on small forms of every control kind.
#include "frontend/pages/control_subtree.h"

#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/page_templates.h"
#include "frontend/pages/timed_refresh.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"

namespace qx {
namespace {

using namespace ifr;

Ifr Check(uint8_t code) {
  return Op(code, kPrompt)(False);
}

struct SUBTREE_CASE {
  const char* what;
  WIDGET_TYPE prompt;
  WIDGET_TYPE value;  // None: the row has no value node.
  UiNodeId valueId;
  VALUE_KIND kind;
  VALUE_RECORD_KIND record;
  bool reports;
};

TEST(ControlSubtree, EachKindOfControlGetsItsWidgetAndValueForm) {
  const TestDriver driver(
      FormSet()(EfiVarStore(32),
                Form(1)(Subtitle(), Text(), ifr::Ref(2), Checkbox({1, 0}),
                        OneOf({2, 1})(Option(0), Option(1)), Numeric<int16_t>({3, 2}),
                        NumberShownAs<uint32_t>({4, 4}, 0x10), NumberShownAs<uint8_t>({5, 8}, 0x20),
                        String({6, 10}, 4), Password({7, 20}, 4),
                        Checkbox({8, 30})(Check(EFI_IFR_INCONSISTENT_IF_OP))),
                Form(2)()));
  Build();
  using enum WIDGET_TYPE;
  using K = VALUE_KIND;
  using R = VALUE_RECORD_KIND;
  const SUBTREE_CASE cases[] = {
      {"subtitle", Label, None, 0, K::None, R::None, false},
      {"text", Label, Label, row_id::kText, K::Text, R::None, false},
      {"submenu", PushButton, None, 0, K::None, R::None, false},
      {"checkbox", Label, ToggleSwitch, row_id::kToggle, K::Boolean, R::None, true},
      {"one-of", Label, DropDown, row_id::kChoice, K::Choice, R::Options, true},
      {"signed 16-bit number", Label, EditBox, row_id::kEdit, K::Signed16, static_cast<R>(205),
       true},
      {"unsigned 32-bit number", Label, EditBox, row_id::kEdit, K::Unsigned32, static_cast<R>(210),
       true},
      {"hexadecimal byte", Label, EditBox, row_id::kEdit, K::Unsigned8, R::UnsignedRange8, true},
      {"string", Label, EditBox, row_id::kEdit, K::Text, R::TextLength, true},
      {"password", Label, EditBox, row_id::kPassword, K::Password, R::TextLength, true},
      {"checkbox with a check", Label, ToggleSwitch, row_id::kToggle, K::Boolean, R::None, true},
  };
  NodeStore store;
  UI_NODE& list = store.Add(VerticalListContainer, 1);
  size_t made = 0;
  for (SETUP_CONTROL* control : PageOf(1).controls) {
    if (BuildControlSubtree(list, BoundControl::OfEngine(*control))) ++made;
  }
  ASSERT_EQ(made, std::size(cases)) << "a check has no row";
  const UI_NODE* row = list.firstChild;
  for (const SUBTREE_CASE& expected : cases) {
    SCOPED_TRACE(expected.what);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Role(), UI_ROLE::ControlRow);
    const UI_NODE* prompt = row->firstChild;
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->widgetType, expected.prompt);
    EXPECT_EQ(prompt->Role(), UI_ROLE::Prompt);
    const UI_NODE* value = prompt->next;
    if (value && value->widgetType == StateImage) value = value->next;  // A submenu's mark.
    if (expected.value == None) {
      EXPECT_FALSE(value);
    } else {
      ASSERT_TRUE(value);
      EXPECT_EQ(value->widgetType, expected.value);
      EXPECT_EQ(value->id, expected.valueId);
      EXPECT_EQ(value->valueKind, expected.kind);
      EXPECT_EQ(value->valueRecordKind, expected.record);
      EXPECT_EQ(value->reportsEvents, expected.reports);
    }
    row = row->next;
  }
  const UI_NODE* choice = list.firstChild->next->next->next->next->firstChild->next;
  ASSERT_TRUE(choice->Binding()->options);
  EXPECT_EQ(choice->Binding()->options->entries.size(), 2u);
  while (list.firstChild) FreeMenuNodeTree(list.firstChild);
}

TEST(AdvancedRows, ChecksShowNothingAndSeparatorsBecomeDividers) {
  const Ifr separator = Op(EFI_IFR_TEXT_OP, kFirstText, kPrompt, kPrompt);
  const TestDriver driver(OneForm(Checkbox({1, 0})(Check(EFI_IFR_NO_SUBMIT_IF_OP)), separator),
                          {u":--:"});
  Build();
  NodeStore store;
  UI_NODE& list = store.Add(WIDGET_TYPE::VerticalListContainer, 1);
  std::vector<UI_NODE*> rows;
  for (SETUP_CONTROL* control : PageOf(1).controls) {
    rows.push_back(AddControlRow(list, BoundControl::OfEngine(*control), 1));
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0]) << "the checkbox";
  EXPECT_FALSE(rows[1]) << "its check has no opcode and no row";
  ASSERT_TRUE(rows[2]);
  EXPECT_EQ(rows[2]->firstChild->widgetType, WIDGET_TYPE::DividerLine);
  EXPECT_FALSE(rows[2]->firstChild->next) << "a divider has no value";
  while (list.firstChild) FreeMenuNodeTree(list.firstChild);
}

struct COUNTDOWN_CASE {
  CONTROL_TYPE type;
  uint8_t refreshTicks;
  uint8_t first;  // The countdown of a new row.
  uint8_t again;  // After a refresh.
};

TEST(TimedRefresh, AControlWithAnIntervalIsAlwaysRefreshed) {
  using enum CONTROL_TYPE;
  const COUNTDOWN_CASE cases[] = {
      {Date, 10, 2, 2},     {Time, 10, 2, 2},   {Date, 4, 1, 1},
      {Action, 10, 10, 10}, {OneOf, 5, 1, 1},   {OneOf, 30, 3, 3},
      {Checkbox, 9, 1, 1},  {Numeric, 0, 0, 0}, {String, 255, 25, 25},
  };
  for (const COUNTDOWN_CASE& expected : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(expected.type) << " every " << int{expected.refreshTicks});
    SETUP_CONTROL control;
    control.type = expected.type;
    control.refreshTicks = expected.refreshTicks;
    EXPECT_EQ(InitialRefreshCountdown(control, 1), expected.first);
    UI_NODE_BINDING binding;
    binding.kind = UI_BINDING_KIND::Control;
    binding.control = BoundControl::OfEngine(control);
    EXPECT_EQ(ReloadedCountdown(binding), expected.again);
  }
}

TEST(TimedRefresh, CallbackChoicesOfTheMonitorFormFollowEveryThreeTicks) {
  SETUP_CONTROL control;
  control.type = CONTROL_TYPE::OneOf;
  control.callback = true;
  EXPECT_EQ(InitialRefreshCountdown(control, 10013), 3);
  EXPECT_EQ(InitialRefreshCountdown(control, 10009), 0);
}

TEST(TemplateLabels, LegacyGroupsAreNamedByDeviceType) {
  const std::tuple<uint16_t, std::u16string_view, StringId> cases[] = {
      {1, u"", StringId::FloppyBbsPriorities}, {2, u"SATA disk", StringId::HardDriveBbsPriorities},
      {2, u"USB", StringId::UsbBbsPriorities}, {2, u"USB stick", StringId::HardDriveBbsPriorities},
      {3, u"", StringId::CdDvdBbsPriorities},  {4, u"", StringId::PcmciaBbsPriorities},
      {5, u"", StringId::UsbBbsPriorities},    {6, u"", StringId::NetworkBbsPriorities},
      {0x80, u"", StringId::BevBbsPriorities}, {7, u"", StringId::UnknownBbsPriorities},
  };
  for (const auto& [type, description, label] : cases) {
    EXPECT_EQ(LegacyGroupLabel(type, description), label) << type;
  }
}

}  // namespace
}  // namespace qx
