// Engine controls bound to widgets: their values, states and commits, through the passes, the page
// display and the event handler.
#include "frontend/ui_passes.h"

#include "core/variables/variable_cache.h"
#include "frontend/bound_events.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "runtime/services.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/drop_down.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/controls/label.h"
#include "toolkit/widgets/properties.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

using namespace Property;
using namespace ifr;

enum : UiNodeId { kPageId = 0x100, kListId, kToggleId, kNumberId };
constexpr EFI_QUESTION_ID kSwitch = 1, kNumber = 2, kChoice = 3;
constexpr uint8_t kSwitchFlags = EFI_IFR_FLAG_RESET_REQUIRED | EFI_IFR_FLAG_CALLBACK;

constexpr PROPERTY_RECORD kPageStyle[] = {
    {X, 0}, {Y, 0}, {Width, 1024}, {Height, 768}, {Background, 0xFF101010}};
constexpr PROPERTY_RECORD kListStyle[] = {{X, 20}, {Y, 20}, {Width, 700}, {Height, 400}};
constexpr PROPERTY_RECORD kRowStyle[] = {
    {Width, 680}, {Height, 34}, {Direction, Orientation::Horizontal}};
constexpr PROPERTY_RECORD kCellStyle[] = {{Width, 300}, {Height, 34}, {InputEnabled, true}};
constexpr STYLE_RUN kStyles[] = {{kPageId, kPageStyle},
                                 {kListId, kListStyle},
                                 {NodeStore::kRowId, kRowStyle},
                                 {NodeStore::kPromptId, kCellStyle},
                                 {kToggleId, kCellStyle},
                                 {kNumberId, kCellStyle},
                                 {node_id::kOneOfValue, kCellStyle},
                                 {node_id::kEditValue, kCellStyle}};

// The switch greys the number and hides the choice.
class PassesTest : public FrontEndTest {
 protected:
  PassesTest()
      : driver_(
            OneForm(Checkbox({kSwitch, 0, kSwitchFlags}),
                    GrayOutIf(Equals(kSwitch, 1), Numeric({kNumber, 1})),
                    SuppressIf(Equals(kSwitch, 1), OneOf({kChoice, 2})(Option(5), Option(7))))) {
    Build();
    SetValue(kNumber, 42);
    SetValue(kChoice, 7);
    page_ = &store_.AddItem(WIDGET_TYPE::PageContainer, kPageId, nullptr);
    list_ = &store_.AddBound(WIDGET_TYPE::VerticalListContainer, kListId, page_, {},
                             UI_ROLE::ControlList);
    toggle_ = &AddRow(kSwitch, WIDGET_TYPE::ToggleSwitch, VALUE_KIND::Boolean, kToggleId);
    number_ = &AddRow(kNumber, WIDGET_TYPE::Label, VALUE_KIND::Unsigned8, kNumberId);
    choice_ = &AddRow(kChoice, WIDGET_TYPE::DropDown, VALUE_KIND::Choice, node_id::kOneOfValue,
                      VALUE_RECORD_KIND::Options);
    ApplyStyleTable(*page_, kStyles);
    gCurrentPage = page_;
    gControlListNode = list_;
  }

  UI_NODE& AddRow(EFI_QUESTION_ID id, WIDGET_TYPE type, VALUE_KIND kind, UiNodeId valueId,
                  VALUE_RECORD_KIND record = VALUE_RECORD_KIND::None) {
    return store_
        .AddRow(*list_, BoundControl::OfEngine(QuestionOf(id)), type, kind, valueId, record)
        .value;
  }

  void Show() {
    ShowUiPage(page_, toggle_->Binding());
    Settle();
  }

  static void Focus(const UI_NODE& node) { CDesktop::GetInstance().SetFocus(node.element); }

  static std::u16string TextOf(const UI_NODE& label) {
    return static_cast<const CLabel*>(label.widget)->GetText();
  }

  TestDriver driver_;
  NodeStore store_;
  UI_NODE* page_;
  UI_NODE* list_;
  UI_NODE* toggle_;
  UI_NODE* number_;
  UI_NODE* choice_;
};

TEST_F(PassesTest, ValuesAndStatesReachTheWidgets) {
  Show();
  ASSERT_NE(number_->widget, nullptr);
  EXPECT_EQ(TextOf(*number_->previous), u"Prompt");
  EXPECT_EQ(TextOf(*number_), u"42");
  EXPECT_EQ(toggle_->widget->GetValueData(), WidgetValue(0));
  EXPECT_EQ(choice_->widget->GetValueData(), WidgetValue(1));
  const OptionList* options = choice_->widget->GetValueRecord<OptionList>();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->options.size(), 2u);
  EXPECT_TRUE(toggle_->widget->IsInputEnabled());
  EXPECT_TRUE(toggle_->widget->IsFocused());
  ForEachUiNode(*page_, [](const UI_NODE& node) {
    EXPECT_EQ(node.dirty, UI_DIRTY_LEVEL::Clean);
    if (node.widget) {
      EXPECT_EQ(node.widget->GetState(), WIDGET_STATE::Normal);
    }
  });
  EXPECT_EQ(page_->element->GetId(), BindingIdentity(*page_));
}

TEST_F(PassesTest, ACommitWritesTheCacheAndMarksTheRows) {
  Show();
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(ValueOf(kSwitch), 1u);
  EXPECT_TRUE(gResetRequired);
  EXPECT_EQ(toggle_->Binding()->value, WidgetValue(1));
  EXPECT_EQ(toggle_->widget->GetValueData(), WidgetValue(1));
  EXPECT_EQ(number_->widget->GetState(), WIDGET_STATE::Grayed);
  EXPECT_EQ(number_->previous->widget->GetState(), WIDGET_STATE::Grayed);
  EXPECT_EQ(choice_->widget->GetState(), WIDGET_STATE::Hidden);
  EXPECT_FALSE(choice_->element->IsVisible());

  // A change behind the page's back shows at the next refresh, by the rows' states.
  SetValue(kSwitch, 0);
  RefreshCurrentPage();
  EXPECT_EQ(number_->widget->GetState(), WIDGET_STATE::Normal);
  EXPECT_EQ(choice_->widget->GetState(), WIDGET_STATE::Normal);
  EXPECT_TRUE(choice_->element->IsVisible());
}

// A refused change sets no reset flag and goes no further; the switch shows the cache again.
TEST_F(PassesTest, ARefusedCommitLeavesTheRowsAlone) {
  driver_.answer = [](TestDriver::Call& call) {
    return call.action == EFI_BROWSER_ACTION_CHANGING ? EFI_ACCESS_DENIED : EFI_SUCCESS;
  };
  Show();
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(ValueOf(kSwitch), 0u);
  EXPECT_FALSE(gResetRequired);
  EXPECT_EQ(toggle_->dirty, UI_DIRTY_LEVEL::Value);
  EXPECT_EQ(number_->widget->GetState(), WIDGET_STATE::Normal);
  ApplyUiNodeDirtyLevel(*page_);
  EXPECT_EQ(toggle_->widget->GetValueData(), WidgetValue(0));
}

// The list shows the options as the widget was given them, and the commit stores the chosen one's
// value, not its place.
TEST_F(PassesTest, AOneOfStoresTheValueOfTheChosenOption) {
  Show();
  Focus(*choice_);
  Press(KEY_ACTION::Enter);
  Press(KEY_ACTION::Up);
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(ValueOf(kChoice), 5u);
  EXPECT_EQ(choice_->widget->GetValueData(), WidgetValue(0));
  EXPECT_FALSE(gResetRequired);
}

TEST_F(PassesTest, AClickOnAPromptFocusesItsRow) {
  Show();
  Click(choice_->previous->element);
  EXPECT_TRUE(choice_->widget->IsFocused());
  EXPECT_FALSE(toggle_->widget->IsFocused());
}

TEST_F(PassesTest, ARowRefreshRaisesOnlyWhatChanged) {
  Show();
  UI_NODE& numberRow = *number_->parent;
  SetValue(kNumber, 43);
  RefreshControlRow(numberRow, false);
  EXPECT_EQ(numberRow.dirty, UI_DIRTY_LEVEL::Clean);
  EXPECT_EQ(number_->dirty, UI_DIRTY_LEVEL::Value);
  EXPECT_EQ(number_->previous->dirty, UI_DIRTY_LEVEL::Clean);  // The prompt, without allValues.

  // A one-of whose value stayed is still shown again, with its options rebuilt; what it was shown
  // with counts as read, from the first refresh on.
  RefreshControlRow(*choice_->parent, false);
  EXPECT_EQ(choice_->dirty, UI_DIRTY_LEVEL::Display);

  ApplyUiNodeDirtyLevel(*page_);
  EXPECT_EQ(TextOf(*number_), u"43");
}

// The first refresh after the page is shown finds the value that the box was shown with, and
// leaves what is being typed into it alone; Enter stores the typed number, which a later refresh
// shows.
TEST_F(PassesTest, TypingOutlastsARefreshThatFindsTheValueUnchanged) {
  UI_NODE& box = AddRow(kNumber, WIDGET_TYPE::EditBox, VALUE_KIND::Unsigned8, node_id::kEditValue,
                        VALUE_RECORD_KIND::UnsignedRange8);
  ApplyStyleTable(*page_, kStyles);
  Show();
  auto& edit = *static_cast<CEditBox*>(box.widget);
  ASSERT_EQ(edit.GetShownText(), u"42");
  Focus(box);
  Press(KEY_ACTION::Backspace);
  Press(KEY_ACTION::Backspace);
  Type(u"17");
  RefreshCurrentPage();
  EXPECT_EQ(edit.GetShownText(), u"17");
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(ValueOf(kNumber), 17u);

  SetValue(kNumber, 9);
  RefreshCurrentPage();
  EXPECT_EQ(edit.GetShownText(), u"9") << "a changed value is still shown";
}

// After a language change every standing tree is read again, not only the rows of the page.
TEST_F(PassesTest, ARefreshOfAllPagesMarksEveryStandingTree) {
  NodeStore other;
  UI_NODE& popup = other.AddBound(WIDGET_TYPE::Label, 1, nullptr,
                                  BoundControl::OfEngine(QuestionOf(kNumber)), UI_ROLE::Value);
  popup.valueKind = VALUE_KIND::Unsigned8;
  AddStandingPage(*page_);
  AddStandingPage(popup);
  Show();
  popup.dirty = UI_DIRTY_LEVEL::Clean;
  SetValue(kNumber, 44);
  gRefreshAllPages = true;
  RefreshCurrentPage();
  EXPECT_FALSE(gRefreshAllPages);
  EXPECT_EQ(TextOf(*number_), u"44");
  EXPECT_EQ(popup.dirty, UI_DIRTY_LEVEL::Value);  // Applied when it is shown.
  RemoveStandingPage(popup);
}

TEST_F(PassesTest, ARebuildMakesTheSubtreeAnewAndLeavesItsChildrenLevels) {
  Show();
  UI_NODE& row = *number_->parent;
  const CViewElement* shownPage = page_->element;
  row.dirty = UI_DIRTY_LEVEL::Rebuild;
  number_->dirty = UI_DIRTY_LEVEL::Value;
  ApplyUiNodeDirtyLevel(*page_);
  EXPECT_EQ(row.dirty, UI_DIRTY_LEVEL::Clean);
  EXPECT_EQ(number_->dirty, UI_DIRTY_LEVEL::Value);
  ASSERT_NE(number_->widget, nullptr);
  EXPECT_EQ(number_->element->GetParent(), row.widget->GetChildHost());
  EXPECT_EQ(TextOf(*number_), u"42");

  // Shown again, the page keeps its widgets.
  ShowUiPage(page_, nullptr);
  EXPECT_EQ(page_->element, shownPage);
  EXPECT_FALSE(gPageRebuilt);
  EXPECT_EQ(gShownPage, page_);
}

// A number's box gets the display form of its flags, and so its text and its limits; the form
// that the flags leave unnamed, 3, counts as unsigned decimal.
TEST(NumberDisplay, EachDisplayFormOfTheFlagsReachesTheRangeRecord) {
  const struct {
    uint8_t display;
    VALUE_KIND kind;
    NumberFormat format;
    std::u16string text;
  } cases[] = {
      {0x00, VALUE_KIND::Signed8, NumberFormat::SignedDecimal, u"-56"},
      {0x10, VALUE_KIND::Unsigned8, NumberFormat::UnsignedDecimal, u"200"},
      {0x20, VALUE_KIND::Unsigned8, NumberFormat::Hexadecimal, u"C8"},
      {0x30, VALUE_KIND::Unsigned8, NumberFormat::UnsignedDecimal, u"200"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.display));
    const TestDriver driver(OneForm(NumberShownAs<uint8_t>({1, 0}, test.display)));
    Build();
    NodeStore store;
    UI_NODE& box = store.AddBound(WIDGET_TYPE::EditBox, node_id::kEditValue, nullptr,
                                  BoundControl::OfEngine(QuestionOf(1)), UI_ROLE::Value);
    const ValueRecord record = BuildValueRecord(box);
    const auto* range = std::get_if<NumberRange>(&record);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->format, test.format);
    EXPECT_EQ(FormatValueText(WidgetValue(200), test.kind, range->format), test.text);
  }
}

// A date or a time hands the clock only its own three fields; the clock keeps the others.
TEST(DateTimeCommit, ADateOrATimeSetsOnlyItsOwnFieldsOfTheClock) {
  constexpr uint8_t kOfClock = EFI_QF_STORAGE_TIME;
  const TestDriver driver(OneForm(QuestionOp(EFI_IFR_DATE_OP, {1, 0}, kOfClock),
                                  QuestionOp(EFI_IFR_TIME_OP, {2, 4}, kOfClock)));
  Build();
  EFI_TIME before{};
  ASSERT_EQ(gRT->GetTime(&before, nullptr), EFI_SUCCESS);
  using Fields = std::tuple<int, int, int, int, int, int>;
  const struct {
    EFI_QUESTION_ID question;
    EFI_TIME typed;
    Fields after;
  } kCases[] = {
      {1, {2031, 7, 15, 1, 2, 3}, {2031, 7, 15, 12, 30, 45}},
      {2, {1999, 1, 1, 8, 9, 10}, {2024, 6, 14, 8, 9, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.question);
    EFI_TIME start{.Year = 2024, .Month = 6, .Day = 14, .Hour = 12, .Minute = 30, .Second = 45};
    ASSERT_EQ(gRT->SetTime(&start), EFI_SUCCESS);
    const auto binding =
        NewControlBinding(BoundControl::OfEngine(QuestionOf(c.question)), UI_ROLE::Value);
    WidgetValue typed(c.typed);
    HandleBoundWidgetEvent(binding.get(), WIDGET_EVENT::Activate, typed);
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    EXPECT_EQ(Fields(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second), c.after);
  }
  gRT->SetTime(&before);
}

}  // namespace
}  // namespace qx
