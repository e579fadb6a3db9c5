// The date and time editors: their text, the picker's keys and buttons, and what they report.
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/date_editor.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/controls/time_editor.h"

namespace qx {
namespace {

using namespace Property;
using enum KEY_ACTION;

// Opening and closing the picker are both reported as Tick events, and the value that comes with
// the event tells the two apart. These names only shorten the expected report lists below.
constexpr uint32_t kOpened = kPickerOpened;
constexpr uint32_t kClosed = kPickerClosed;

// The time of day is the same 13:05:09 in each date built here, so a start value and an expected
// value differ only in day, month and year.
EFI_TIME Date(uint16_t year, uint8_t month, uint8_t day) {
  return {.Year = year, .Month = month, .Day = day, .Hour = 13, .Minute = 5, .Second = 9};
}

// The counterpart of Date: the date is held fixed, so two values differ only in hour, minute and
// second.
EFI_TIME Time(uint8_t hour, uint8_t minute, uint8_t second) {
  return {.Year = 2026, .Month = 12, .Day = 29, .Hour = hour, .Minute = minute, .Second = second};
}

// AddEditor puts a focused, listening editor on the page, and Pick then drives it with the
// keyboard alone and hands back what was set. The fields of kStyle are sized on purpose: three
// fields and two gaps take 3 * 80 + 2 * 10 = 260 of the 300 pixels, while four would need 350.
class EditorTest : public WidgetTest {
 protected:
  // Wide enough for three fields in a row, not four.
  const PropertyList kStyle{{X, 100},
                            {Y, 100},
                            {Width, 300},
                            {Height, 40},
                            {InputEnabled, true},
                            {FieldWidth, 80},
                            {FieldHeight, 30},
                            {HorizontalGap, 10},
                            {VerticalGap, 4},
                            {TextColor, kWhite},
                            {FocusTextColor, kAccentColor}};

  // The kind goes in before the value, and the listener before the focus. Tests compare whole
  // report lists afterwards, so nothing here may leave a report behind, and Press needs the focus
  // to reach this editor.
  template <typename Editor>
  Editor* AddEditor(const EFI_TIME& value, VALUE_KIND kind) {
    auto* editor = Add<Editor>(Content(), kStyle);
    editor->SetValueKind(kind);
    editor->SetValueData(value);
    Listen(editor);
    Focus(editor);
    return editor;
  }

  // Opens the picker, presses the keys and sets what they chose.
  WidgetValue Pick(CDateTimeEditor* editor, std::initializer_list<KEY_ACTION> keys) {
    // The same key has two meanings here: the first Enter opens the picker, and the second sets
    // the value from whichever field the keys ended on.
    Press(Enter);
    for (const KEY_ACTION key : keys) Press(key);
    Press(Enter);
    // Exactly three reports means that moving between fields and stepping them is silent; the
    // listener hears only the opening, the chosen value and the closing, in that order.
    const Reports reports = TakeReports();
    EXPECT_EQ(reports.size(), 3u);
    // A failed EXPECT does not end the function, so this return keeps the indexing below inside
    // the list.
    if (reports.size() != 3) return {};
    EXPECT_EQ(reports[0], (WidgetReport{WIDGET_EVENT::Tick, kOpened}));
    EXPECT_EQ(reports[1].event, WIDGET_EVENT::Activate);
    EXPECT_EQ(reports[2], (WidgetReport{WIDGET_EVENT::Tick, kClosed}));
    EXPECT_FALSE(editor->IsPickerOpen());
    EXPECT_TRUE(editor->IsFocused());
    return reports[1].value;
  }
};

// The keys start on the day. Right goes on to the month and then the year, and a third Right, or a
// Left from the year's far side, comes round again, so {Left, Up} steps the year. A field wraps
// without carrying: December stepped up gives January of the same year. Day limits follow the leap
// rule, so February ends at 29 in 2000 but at 28 in 2100. A year outside 1990 to 2100 lands on a
// limit: 2150 stepped down gives 2100.
TEST_F(EditorTest, DateFieldsWrapAtTheEndsOfTheirMonthAndYearRange) {
  const struct {
    EFI_TIME start;
    std::initializer_list<KEY_ACTION> keys;
    EFI_TIME end;
  } cases[] = {
      {Date(2000, 2, 28), {Up}, Date(2000, 2, 29)},
      {Date(2000, 2, 29), {Up}, Date(2000, 2, 1)},
      {Date(2000, 2, 1), {Down}, Date(2000, 2, 29)},
      {Date(2100, 2, 1), {Down}, Date(2100, 2, 28)},
      {Date(1999, 2, 1), {Down}, Date(1999, 2, 28)},
      // The day is left as it was when the month changes.
      {Date(2021, 1, 31), {Right, Up}, Date(2021, 2, 31)},
      {Date(2021, 1, 31), {Right, Up, Left, Up}, Date(2021, 2, 1)},
      {Date(2021, 12, 5), {Right, Up}, Date(2021, 1, 5)},
      {Date(2021, 1, 5), {Right, Down}, Date(2021, 12, 5)},
      {Date(2100, 6, 5), {Left, Up}, Date(1990, 6, 5)},
      {Date(1990, 6, 5), {Right, Right, Down}, Date(2100, 6, 5)},
      {Date(2021, 6, 5), {Right, Right, Right, Up}, Date(2021, 6, 6)},
      // A clock that is out of the range, or not set at all.
      {Date(2150, 6, 5), {Left, Down}, Date(2100, 6, 5)},
      {Date(1985, 6, 5), {Left, Up}, Date(1990, 6, 5)},
      {Date(0, 0, 0), {Up, Right, Up, Right, Up}, Date(1990, 1, 1)},
  };
  for (const auto& test : cases) {
    auto* editor = AddEditor<CDateEditor>(test.start, VALUE_KIND::Date);
    EXPECT_EQ(Pick(editor, test.keys), WidgetValue(test.end))
        << test.start.Year << '-' << int{test.start.Month} << '-' << int{test.start.Day};
    // Each round takes its editor away again, because the next one is added at the same place.
    Content()->RemoveChild(editor->GetElement());
  }
}

// The keys start on the hour, and Left goes round to the seconds. Nothing carries: 10:59:10 with
// the minute stepped up gives 10:00:10, not 11:00:10. Two steps down from second 0 pass through 59
// to 58.
TEST_F(EditorTest, TimeFieldsWrapAtMidnightAndTheFullMinute) {
  const struct {
    EFI_TIME start;
    std::initializer_list<KEY_ACTION> keys;
    EFI_TIME end;
  } cases[] = {
      {Time(0, 10, 10), {Down}, Time(23, 10, 10)},
      {Time(23, 10, 10), {Up}, Time(0, 10, 10)},
      {Time(10, 59, 10), {Right, Up}, Time(10, 0, 10)},
      {Time(10, 0, 10), {Right, Down}, Time(10, 59, 10)},
      {Time(10, 10, 59), {Left, Up}, Time(10, 10, 0)},
      {Time(10, 10, 0), {Left, Down, Down}, Time(10, 10, 58)},
  };
  for (const auto& test : cases) {
    auto* editor = AddEditor<CTimeEditor>(test.start, VALUE_KIND::Time);
    EXPECT_EQ(Pick(editor, test.keys), WidgetValue(test.end)) << int{test.start.Hour};
    Content()->RemoveChild(editor->GetElement());
  }
}

TEST_F(EditorTest, TheTextReadsMonthFirstAndFollowsTheCommittedValue) {
  auto* date = AddEditor<CDateEditor>(Date(2000, 2, 9), VALUE_KIND::Date);
  EXPECT_EQ(date->GetEditorText()->GetText(), u"02/09/2000");
  // Pick sends one Up to the day, so 9 becomes 10. The text is read after the picker has closed,
  // when the editor has to show the new value itself.
  Pick(date, {Up});
  EXPECT_EQ(date->GetEditorText()->GetText(), u"02/10/2000");

  auto* time = AddEditor<CTimeEditor>(Time(7, 5, 3), VALUE_KIND::TimeWithoutSeconds);
  EXPECT_EQ(time->GetEditorText()->GetText(), u"07:05");
  // The value is set again after the kind, so the test does not rely on a change of kind alone to
  // renew the text.
  time->SetValueKind(VALUE_KIND::Time);
  time->SetValueData(Time(7, 5, 3));
  EXPECT_EQ(time->GetEditorText()->GetText(), u"07:05:03");
}

TEST_F(EditorTest, EscapeAndCancelCloseWithoutAValue) {
  auto* editor = AddEditor<CDateEditor>(Date(2020, 5, 5), VALUE_KIND::Date);
  Press(Enter);
  EXPECT_TRUE(editor->IsPickerOpen());
  EXPECT_EQ(editor->GetFieldLabel(0)->GetText(), u" 05 ");
  EXPECT_EQ(editor->GetFieldLabel(2)->GetText(), u"2020");
  // This step changes only the picker's field. The value checked after Escape must still be May 5,
  // and no Activate may appear between the two Ticks.
  Press(Up);
  Press(Escape);
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Tick, kOpened}, {WIDGET_EVENT::Tick, kClosed}}));
  EXPECT_EQ(editor->GetValueData(), WidgetValue(Date(2020, 5, 5)));
  EXPECT_TRUE(editor->IsFocused());

  // A new opening starts again from the value.
  Press(Enter);
  // It reads 05 again rather than 06, so the step made before Escape was dropped and not kept for
  // the next opening.
  EXPECT_EQ(editor->GetFieldLabel(0)->GetText(), u" 05 ");
  Click(editor->GetCancelButton()->GetElement());
  // Unlike Escape, a click on Cancel does bring an Activate, but with an empty value. A listener
  // that stores what it receives has to tell this from the Activate of Set, which carries the time
  // or date.
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Tick, kOpened},
                                    {WIDGET_EVENT::Activate, {}},
                                    {WIDGET_EVENT::Tick, kClosed}}));
  EXPECT_FALSE(editor->GetPicker()->IsVisible());
}

// The hour goes 22, 23, 0 with two forward clicks and the minute 30 to 29 with one backward click,
// so Set reports 00:29:00. The step clicks themselves add nothing to the reports.
TEST_F(EditorTest, TheStepButtonsAndSetWorkWithThePointer) {
  auto* editor = AddEditor<CTimeEditor>(Time(22, 30, 0), VALUE_KIND::Time);
  Press(Enter);
  TakeReports();
  Click(editor->GetStepButton(0, Step::Forward)->GetElement());
  Click(editor->GetStepButton(0, Step::Forward)->GetElement());
  Click(editor->GetStepButton(1, Step::Backward)->GetElement());
  EXPECT_TRUE(editor->IsPickerOpen());
  EXPECT_EQ(editor->GetFieldLabel(0)->GetText(), u" 00 ");
  Click(editor->GetSetButton()->GetElement());
  EXPECT_EQ(TakeReports(),
            (Reports{{WIDGET_EVENT::Activate, Time(0, 29, 0)}, {WIDGET_EVENT::Tick, kClosed}}));
}

TEST_F(EditorTest, AClickChoosesAFieldAndAReleaseOutsideCloses) {
  auto* editor = AddEditor<CDateEditor>(Date(2020, 5, 5), VALUE_KIND::Date);
  // The box gives the later click at (620, 620) another element to land on, away from the editor
  // and its picker.
  AddBox(Content(), Rect::At({600, 600}, {50, 50}), kWhite);
  Press(Enter);
  TakeReports();
  Click(editor->GetFieldLabel(1)->GetElement());
  Click(editor->GetStepButton(1, Step::Forward)->GetElement());
  // The key must act on the field that was clicked, not on the one that is chosen at opening. The
  // button takes field 1 from 5 to 6 and this key takes it to 7.
  Press(Up);
  EXPECT_TRUE(editor->IsPickerOpen());
  EXPECT_EQ(editor->GetFieldLabel(1)->GetText(), u" 07 ");
  EXPECT_EQ(TakeReports(), Reports{});

  // Closing this way brings only the closing Tick, so the 07 in the picker is not reported as a
  // value.
  Click({620, 620});
  EXPECT_FALSE(editor->IsPickerOpen());
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Tick, kClosed}}));
}

TEST_F(EditorTest, AnEditorThatFitsItsHeightTakesThePickersWhileOpen) {
  PropertyList style = kStyle;
  style.Set(FitHeight, true);
  auto* editor = Add<CDateEditor>(Content(), style);
  editor->SetValueKind(VALUE_KIND::Date);
  editor->SetValueData(Date(2020, 5, 5));
  Focus(editor);
  // The height is taken before the picker opens, since the editor has the picker's bounds from
  // then on.
  const int closed = editor->GetElement()->GetHeight();
  Press(Enter);
  const Rect picker = editor->GetPicker()->GetBounds();
  EXPECT_GT(picker.Height(), closed);
  EXPECT_EQ(editor->GetElement()->GetBounds(), picker);
  // Every part of the picker lies inside it.
  for (CViewElement* part = editor->GetPicker()->GetFirstChild(); part;
       part = part->GetNextSibling()) {
    EXPECT_TRUE(picker.Contains(part->GetBounds()))
        << part->GetBounds().left << ',' << part->GetBounds().top;
  }
  Press(Escape);
  EXPECT_TRUE(editor->GetEditorText()->GetElement()->IsVisible());
}

TEST_F(EditorTest, AGrayedEditorDoesNotOpen) {
  auto* editor = AddEditor<CDateEditor>(Date(2020, 5, 5), VALUE_KIND::Date);
  editor->SetState(WIDGET_STATE::Grayed);
  // The key is handed straight to the editor to see the return value: false means that the key was
  // not used.
  EXPECT_FALSE(editor->OnKeyAction(Enter));
  EXPECT_FALSE(editor->IsPickerOpen());
  EXPECT_EQ(TakeReports(), Reports{});
}

TEST_F(EditorTest, ACallbackThatRebuildsThePageIsSafe) {
  auto* editor = AddEditor<CDateEditor>(Date(2020, 5, 5), VALUE_KIND::Date);
  // The first report is the opening Tick, so the editor is destroyed while it is still handling
  // the Enter that opens it. The old pointer must not be used after this; it gets a new editor
  // below.
  DestroyOnReport(editor);
  Press(Enter);
  EXPECT_EQ(Content()->GetFirstChild(), nullptr);

  // On Set, as a page does that stores the value and rebuilds itself.
  editor = AddEditor<CDateEditor>(Date(2020, 5, 5), VALUE_KIND::Date);
  // The bound element is what the callback receives as its record. The callback lets the opening
  // Tick pass and removes the element on Activate, which comes before the closing Tick, so the
  // editor is gone with its closing still to be done.
  editor->BindControl(editor->GetElement());
  editor->SetCallback([](void* record, WIDGET_EVENT event, WidgetValue&) {
    auto* element = static_cast<CViewElement*>(record);
    if (event == WIDGET_EVENT::Activate) element->GetParent()->RemoveChild(element);
  });
  Press(Enter);
  Press(Up);
  Press(Enter);
  EXPECT_EQ(Content()->GetFirstChild(), nullptr);
}

}  // namespace
}  // namespace qx
