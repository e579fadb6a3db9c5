// Labels, buttons, switches, list rows, list boxes and drop-downs: what they report, by key and by
// pointer, and that a callback may destroy the widget that reports.
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/animated_image.h"
#include "toolkit/widgets/controls/drop_down.h"
#include "toolkit/widgets/controls/fade_image_button.h"
#include "toolkit/widgets/controls/image_button.h"
#include "toolkit/widgets/controls/selectable_list_item.h"
#include "toolkit/widgets/controls/state_image.h"
#include "toolkit/widgets/controls/toggle_switch.h"
#include "toolkit/widgets/scroll_view.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

using namespace Property;
using enum KEY_ACTION;

// The numbers are edges, not a size: the area is 300 wide and 40 high, with its middle at x 250.
constexpr Rect kArea{100, 100, 400, 140};

const PropertyList kPlace{{X, kArea.left},
                          {Y, kArea.top},
                          {Width, kArea.Width()},
                          {Height, kArea.Height()},
                          {InputEnabled, true}};

// The number in the text is the option's index, so a test can tell from a shown text which index
// was chosen. A count of 0 gives an empty list.
OptionList Options(int count) {
  OptionList list;
  for (int i = 0; i < count; ++i) list.options.push_back(u"Option " + FormatSignedDecimal(i));
  return list;
}

class ControlTest : public WidgetTest {
 protected:
  // A switch reports the other value; the others report plain Activate.
  template <typename Widget>
  Widget* AddReporting() {
    Widget* widget = Add<Widget>(Content(), kPlace);
    widget->SetValueKind(VALUE_KIND::Boolean);
    widget->SetValueData(1);
    // Listening starts after the value is set, so nothing the set-up might report gets into the
    // log of a test.
    Listen(widget);
    return widget;
  }

  CListBox* AddList(int options, const PropertyList& style = kPlace) {
    auto* list = Add<CListBox>(Content(), style);
    list->SetValueKind(VALUE_KIND::Choice);
    // The options must come before the index, since an index outside the list chooses nothing.
    list->SetValueRecord(Options(options));
    list->SetValueData(0);
    Listen(list);
    return list;
  }

  Reports Activations() {
    // Takes the whole log and drops all but the activations. The focus and hover reports are gone
    // afterwards, so a later TakeReports does not return them.
    Reports reports = TakeReports();
    std::erase_if(reports, [](const WidgetReport& r) { return r.event != WIDGET_EVENT::Activate; });
    return reports;
  }

  bool RowInView(const CListBox* list, int index) {
    // Gives the scrolling time to end before the places are compared. The row must lie wholly
    // inside the view; a row cut at an edge fails.
    Wait(150);
    const Rect view = list->GetScrollView()->GetElement()->GetBounds();
    return view.Contains(list->GetRow(index)->GetChildHost()->GetBounds());
  }
};

// The right half of a switch that shows value 1 takes the click.
const Point kClickPoint{kArea.right - 20, kArea.top + 20};

template <typename Widget>
struct Reporting : ControlTest {};
using ReportingWidgets =
    testing::Types<CPushButton, CToggleSwitch, CSelectableListItem, CImageButton>;
TYPED_TEST_SUITE(Reporting, ReportingWidgets);

TYPED_TEST(Reporting, KeyAndPointerBothFireTheClickHandler) {
  WidgetValue value;
  // The switch shows 1, so it reports 0. The other three report no value, though they were given
  // one as well.
  if (std::is_same_v<TypeParam, CToggleSwitch>) value = 0u;
  const Reports expected{{WIDGET_EVENT::Activate, value}};
  TypeParam* widget = this->template AddReporting<TypeParam>();
  this->Focus(widget);
  // Throws away what taking the focus may have reported.
  this->TakeReports();
  this->Press(Enter);
  EXPECT_EQ(this->Activations(), expected);
  this->Click(kClickPoint);
  // The switch is expected to report 0 a second time, because a report does not change the value
  // it shows.
  EXPECT_EQ(this->Activations(), expected);

  // A grayed widget must stay silent under the very click that worked before.
  widget->SetState(WIDGET_STATE::Grayed);
  this->Click(kClickPoint);
  EXPECT_TRUE(this->Activations().empty());
}

TYPED_TEST(Reporting, ACallbackMayDestroyTheWidgetThatReports) {
  for (const bool byKey : {true, false}) {
    // Each pass needs a new widget, because the report of the pass before destroyed the last one.
    TypeParam* widget = this->template AddReporting<TypeParam>();
    this->DestroyOnReport(widget);
    // The weak reference is taken while the widget still lives. After the report the widget
    // pointer must not be used, and the reference tells whether the element is gone.
    const Weak<CViewElement> element = widget->GetElement();
    this->Focus(widget);
    if (byKey) {
      this->Press(Enter);
    } else {
      this->Click(kClickPoint);
    }
    EXPECT_EQ(element.Get(), nullptr) << (byKey ? "by key" : "by pointer");
  }
}

TEST_F(ControlTest, AButtonReportsHoverAndFocusAsItsFlagsSay) {
  auto* button = Add<CPushButton>(Content(), kPlace);
  button->ApplyProperties({{X, kArea.left}, {Y, kArea.top}, {ReportHover, true}});
  Listen(button);
  Pointer(kClickPoint);
  Focus(button);
  Click(kClickPoint);
  // The log is in the order of events. The pointer enters before the button has the focus and its
  // report carries 0; the next two carry 1. PointerLeft comes before the activation.
  const Reports expected{{WIDGET_EVENT::PointerEntered, 0u},
                         {WIDGET_EVENT::FocusGained, 1u},
                         {WIDGET_EVENT::PointerLeft, 1u},
                         {WIDGET_EVENT::Activate, {}}};
  EXPECT_EQ(TakeReports(), expected);

  // Without input it reports only under report-while-disabled.
  button->SetInputEnabled(false);
  // Activate is called directly, so the test asks about the button's own rule and not about
  // whether a click reaches it.
  button->Activate();
  EXPECT_TRUE(TakeReports().empty());
  button->ApplyProperties({{ReportWhileDisabled, true}});
  button->Activate();
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, {}}}));
}

TEST_F(ControlTest, AListBoxRowReportsItsIndexAndDestroyingTheListIsClean) {
  CListBox* list = AddList(5);
  // The click below goes to the place of a row, so the rows must have been laid out first.
  Settle();
  Click(list->GetRow(3)->GetElement());
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, 3u}}));

  // By pointer, and by "+" and "-", which report at once.
  for (const KEY_ACTION key : {Enter, Plus, Minus}) {
    DestroyOnReport(list);
    const Weak<CViewElement> element = list->GetElement();
    // Enter marks the pass by pointer; the key itself is not pressed. Only the other two passes
    // press their key, and they need the focus for it.
    if (key == Enter) {
      Click(list->GetRow(2)->GetElement());
    } else {
      Focus(list);
      Press(key);
    }
    EXPECT_EQ(element.Get(), nullptr) << static_cast<int>(key);
    // Replaces the destroyed list for the next pass.
    list = AddList(5);
  }
}

TEST_F(ControlTest, EveryMoveKeepsTheHighlightedRowInView) {
  CListBox* list = AddList(200, {{X, 100}, {Y, 100}, {Width, 300}, {InputEnabled, true}});
  Focus(list);
  // Each move starts from where the one before ended. The numbers fit a view of ten rows: PageDown
  // from the first page highlights the last row of the next, 19, then 29, and PageUp highlights
  // the top row of the page before, 10. End, Down, Home and Up stop at the ends without wrapping.
  const std::pair<KEY_ACTION, int> moves[] = {{End, 199},   {Down, 199},    {Home, 0},
                                              {Up, 0},      {PageDown, 19}, {PageDown, 29},
                                              {PageUp, 10}, {Up, 9}};
  for (const auto& [key, index] : moves) {
    Press(key);
    EXPECT_EQ(list->GetHighlightedIndex(), index) << static_cast<int>(key);
    EXPECT_TRUE(RowInView(list, index)) << index;
  }
  // The wheel moves the highlight one row a notch: 9 + 30 - 3 = 36. The pointer is at the origin,
  // outside the list, and the list must still follow.
  for (int i = 0; i < 30; ++i) Pointer({}, PointerState::WheelDown);
  for (int i = 0; i < 3; ++i) Pointer({}, PointerState::WheelUp);
  EXPECT_EQ(list->GetHighlightedIndex(), 36);
  EXPECT_TRUE(RowInView(list, 36));
}

TEST_F(ControlTest, AnEmptyOrShortenedListStaysInsideItsOptions) {
  CListBox* list = AddList(0);
  Focus(list);
  for (const KEY_ACTION key : {Up, Down, Home, End, PageUp, PageDown, Enter, Plus, Minus}) {
    // Even with no options the list accepts each key as handled, and it has nothing to report.
    EXPECT_TRUE(list->OnKeyAction(key));
  }
  EXPECT_TRUE(TakeReports().empty());

  list->SetValueRecord(Options(6));
  list->SetValueData(5);
  list->SetValueRecord(Options(2));
  EXPECT_EQ(list->GetRowCount(), 2);
  // The chosen index 5 no longer exists among two options, so the choice moves to the last one, 1.
  EXPECT_EQ(list->GetSelectedIndex(), 1);
  // A hidden one-of is given no data, and an index beyond the list is no choice.
  for (const WidgetValue& value : {WidgetValue{}, WidgetValue{2u}}) {
    list->SetValueData(value);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(list->GetHighlightedIndex(), 1);
  }
  Press(Enter);
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, 1u}}));

  // "+" wraps and reports even without input, which it then leaves off.
  list->SetInputEnabled(false);
  // The key goes straight to the list, which has no input now. From 1, the last of two options,
  // "+" goes on to 0.
  list->OnKeyAction(Plus);
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, 0u}}));
  EXPECT_FALSE(list->IsInputEnabled());
}

TEST_F(ControlTest, ADropDownChoosesWithEnterAndKeepsItsValueOnEscape) {
  auto* dropDown = Add<CDropDown>(Content(), kPlace);
  dropDown->SetValueKind(VALUE_KIND::Choice);
  dropDown->SetValueRecord(Options(4));
  dropDown->SetValueData(1);
  Listen(dropDown);
  Focus(dropDown);
  EXPECT_EQ(dropDown->GetTextView()->GetText(), u"Option 1");

  // The first Enter opens the list with option 1 highlighted, and Down moves to 2. The Enter after
  // the checks chooses it.
  for (const KEY_ACTION key : {Enter, Down}) Press(key);
  EXPECT_TRUE(dropDown->IsOpen());
  EXPECT_TRUE(dropDown->GetList()->GetElement()->IsVisible());
  Press(Enter);
  EXPECT_FALSE(dropDown->IsOpen());
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, 2u}}));

  for (const KEY_ACTION key : {Enter, Down, Down, Escape}) Press(key);
  EXPECT_FALSE(dropDown->IsOpen());
  EXPECT_TRUE(TakeReports().empty());
  // Escape puts the highlight back on the value, which is still 1: the earlier report of 2 did not
  // change it, as nothing here writes the choice back.
  EXPECT_EQ(dropDown->GetList()->GetHighlightedIndex(), 1);
  EXPECT_EQ(dropDown->GetTextView()->GetText(), u"Option 1");

  // A row clicked in the open list is chosen too.
  Click(dropDown->GetElement());
  // Stops the test if the list is closed, as the click on a row would then prove nothing.
  ASSERT_TRUE(dropDown->IsOpen());
  Click(dropDown->GetList()->GetRow(3)->GetElement());
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, 3u}}));

  // The page may be rebuilt by the report, by key and by pointer.
  for (const bool byKey : {true, false}) {
    DestroyOnReport(dropDown);
    const Weak<CViewElement> element = dropDown->GetElement();
    Focus(dropDown);
    Press(Enter);
    if (byKey) {
      Press(Enter);
    } else {
      Click(dropDown->GetList()->GetRow(0)->GetElement());
    }
    EXPECT_EQ(element.Get(), nullptr);
    // The flag is global, so a drop-down destroyed in the middle of a choice must leave it on.
    EXPECT_TRUE(gTimedRefreshEnabled);
    dropDown = Add<CDropDown>(Content(), kPlace);
    dropDown->SetValueKind(VALUE_KIND::Choice);
    dropDown->SetValueRecord(Options(4));
  }
}

TEST_F(ControlTest, OptionMarkupColoursOrFixesTheTextAndBrokenMarkupIsPlain) {
  auto* dropDown = Add<CDropDown>(Content(), kPlace);
  dropDown->SetValueKind(VALUE_KIND::Choice);
  // The plain colours are read before any markup is shown, so the cases below can check that they
  // come back.
  const Color plain = dropDown->GetTextView()->GetElement()->GetForegroundColor();
  const Color plainFill = dropDown->GetFillColor();
  constexpr Color kAlarm = 0xFFFF0037;
  constexpr Color kRed = 0xFFFF0000;
  struct Case {
    OptionList options;
    int index;
    std::u16string_view shown;
    bool fixed;
    Color color;
  };
  // The cases run in order on one drop-down, and some depend on what the one before left. In [:C
  // the number is how many letters are shown: 03 makes Redder into Red, and 99 shows all of Ab.
  // The first colour becomes the text colour. An [:X option sets the text whatever index is
  // chosen; [:N does not.
  const Case cases[] = {
      {{{u"Enabled", u"Disabled", u"[:X 05 R    ]Alarm"}}, 0, u"Alarm", true, kAlarm},
      // A list without the marker ends the fixed display.
      {{{u"Enabled", u"Disabled"}}, 1, u"Disabled", false, plain},
      {{{u"Enabled", u"Disabled", u"[:X 05 R    ]Alarm"}}, 0, u"Alarm", true, kAlarm},
      {{}, 0, u"", false, plain},
      {{{u"Enabled", u"Disabled", u"[:N 05 R    ]Alarm"}}, 1, u"Disabled", false, plain},
      {{{u"[:C 03 FFFF0000 FF00FF00 Redder", u"Two"}}, 0, u"Red", false, kRed},
      // A colour markup of no length leaves the text as it was.
      {{{u"[:C 00 FFFF0000 FF00FF00 Gone", u"Two"}}, 0, u"Red", false, kRed},
      // The colour of a marked option goes with it.
      {{{u"[:C 03 FFFF0000 FF00FF00 Redder", u"Two"}}, 1, u"Two", false, plain},
      {{{u"[:C 99 FFFF0000 FF00FF00 Ab", u"Two"}}, 0, u"Ab", false, kRed},
      {{{u"[:C 03 FFFF", u"Two"}}, 0, u"[:C 03 FFFF", false, plain},
      {{{u"[:", u"Two", u"[:X"}}, 0, u"[:", false, plain},
      {{{std::nullopt, u"Two"}}, 0, u"", false, plain},
      {{{u"[:", u"Two", u"[:X"}}, 0, u"[:", false, plain},
  };
  for (const Case& c : cases) {
    dropDown->SetValueRecord(c.options);
    dropDown->SetValueData(c.index);
    // Works because c is a reference into the array; with a copy the subtraction would be
    // meaningless.
    const size_t i = &c - cases;
    EXPECT_EQ(dropDown->GetTextView()->GetText(), c.shown) << i;
    EXPECT_EQ(dropDown->HasFixedDisplay(), c.fixed) << i;
    EXPECT_EQ(dropDown->GetTextView()->GetElement()->GetForegroundColor(), c.color) << i;
    // The fill is checked only where the text should be plain; for coloured text it is left open.
    if (c.color == plain) {
      EXPECT_EQ(dropDown->GetFillColor(), plainFill) << i;
    }
  }
  EXPECT_EQ(dropDown->GetList()->GetRow(0)->GetText(), u"[:");

  // A hidden one-of is given no data and keeps what it shows.
  dropDown->SetValueData({});
  EXPECT_EQ(dropDown->GetTextView()->GetText(), u"[:");
}

TEST_F(ControlTest, ALabelSizesItselfToItsTextAndEmptiesWithItsValue) {
  auto* label = Add<CLabel>(Content(), {{Width, 200}, {FitHeight, true}, {MinimumHeight, 40}});
  label->SetValueKind(VALUE_KIND::Text);
  label->SetValueData(u"One line");
  EXPECT_EQ(label->GetElement()->GetHeight(), 40);
  label->SetValueData(u"A text that is long enough to take three lines at this width");
  EXPECT_GT(label->GetElement()->GetHeight(), 40);
  label->SetValueData(u"");
  EXPECT_EQ(label->GetText(), u"");
  // An empty text takes the height to 0, below even the minimum of 40, so the label leaves no
  // blank space.
  EXPECT_EQ(label->GetElement()->GetHeight(), 0);

  Listen(label);
  label->ApplyProperties({{Height, 30}});
  label->SetValueData(u"Click");
  Settle();
  Click(label->GetElement());
  // The label was made without input enabled, and a click is still reported, as Clicked and with
  // no value.
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Clicked, {}}}));
}

TEST_F(ControlTest, ASwitchReportsOnlyAClickOnItsOtherHalf) {
  auto* toggle = AddReporting<CToggleSwitch>();
  EXPECT_EQ(toggle->GetLeftText()->GetText(), u"On");
  const int middle = kArea.left + kArea.Width() / 2;
  // The exact middle, x 250, still belongs to the half that is already on, so neither click
  // reports.
  for (const int x : {middle - 20, middle}) Click(Point{x, kArea.top + 10});
  EXPECT_TRUE(Activations().empty());
  Click(Point{middle + 20, kArea.top + 10});
  EXPECT_EQ(Activations(), (Reports{{WIDGET_EVENT::Activate, 0u}}));
  // The switch only reports the other value; its own stays on.
  EXPECT_TRUE(toggle->GetValue());
}

TEST_F(ControlTest, TheBusySignCountsDownItsFramesAndAFixedPictureTurns) {
  auto* busy = Add<CAnimatedImage>(Content(), {{Width, 32}, {Height, 32}});
  const auto framesOver = [&](int cycles) {
    std::vector<int> frames;
    for (int i = 0; i < cycles; ++i) {
      // The frame is read before the wait, so the first entry is the frame shown at the start. The
      // last wait still moves on one frame, from 1844 to 1843, and that is the frame kept when the
      // sign stops.
      frames.push_back(static_cast<int>(busy->CurrentImage()));
      Wait(33);
    }
    return frames;
  };
  busy->SetAnimationKind(AnimationKind::SixFrames);
  busy->SetRunning(true);
  EXPECT_EQ(framesOver(7), (std::vector{1844, 1843, 1842, 1841, 1840, 1839, 1844}));

  // Stopping turns the picture upright and keeps the frame.
  busy->SetRunning(false);
  EXPECT_EQ(busy->GetAngle(), 0);
  EXPECT_EQ(static_cast<int>(busy->CurrentImage()), 1843);

  busy->SetFixedImage(PictureId::BusySix);
  busy->SetRunning(true);
  std::vector<int> angles;
  for (int i = 0; i < 15; ++i) {
    Wait(33);
    angles.push_back(busy->GetAngle());
  }
  // A fixed picture turns by 24 degrees a step, so after 15 steps it has made a full turn of 360
  // and is back at 0.
  EXPECT_EQ(angles.front(), 24);
  EXPECT_EQ(angles.back(), 0);
}

TEST_F(ControlTest, PictureLayersFollowTheLookAndTheSelection) {
  const PropertyList pictures{{Width, 96},
                              {Height, 32},
                              {Image, PictureId::SwitchLeft},
                              {FocusImage, PictureId::SwitchLeftFocus},
                              {HoverImage, PictureId::SwitchLeftHover},
                              {InputEnabled, true}};
  auto* button = Add<CImageButton>(Content(), pictures);
  button->SetSelected(true);
  Focus(button);
  // The button is both selected and focused: the lower layer has the hover picture and the upper
  // one the focus picture.
  EXPECT_EQ(button->LowerLayer()->GetImage(), GetImage(PictureId::SwitchLeftHover));
  EXPECT_EQ(button->UpperLayer()->GetImage(), GetImage(PictureId::SwitchLeftFocus));
  EXPECT_TRUE(button->UpperLayer()->DrawsImage());

  // Without a hover picture a state image's upper layer stays invisible.
  auto* image = Add<CStateImage>(Content(), {{Image, PictureId::SwitchRight}});
  EXPECT_EQ(image->UpperLayer()->GetAlpha(), 0);
  EXPECT_EQ(image->LowerLayer()->GetImage(), GetImage(PictureId::SwitchRight));

  auto* fade = Add<CFadeImageButton>(Content(), pictures);
  fade->Start({.targetWidth = 80, .widen = true});
  // The first check falls in the middle of the run, so the width must lie strictly between 0 and
  // 80. After 450 milliseconds in all, the run must have ended by itself.
  Wait(200);
  EXPECT_GT(fade->FrontLayer()->GetWidth(), 0);
  EXPECT_LT(fade->FrontLayer()->GetWidth(), 80);
  Wait(250);
  EXPECT_FALSE(fade->IsRunning());
  EXPECT_EQ(fade->FrontLayer()->GetWidth(), 80);
  EXPECT_EQ(fade->BackLayer()->GetAlpha(), 0);
}

}  // namespace
}  // namespace qx
