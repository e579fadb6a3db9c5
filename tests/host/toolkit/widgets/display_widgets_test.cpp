// The widgets that show a value: the divider, the chart, the value bar, the clock and the dial.
#include "runtime/services.h"
#include "runtime/text.h"
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/chart.h"
#include "toolkit/widgets/controls/clock_display.h"
#include "toolkit/widgets/controls/divider_line.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/controls/scale_dial.h"
#include "toolkit/widgets/controls/value_bar.h"

namespace qx {
namespace {

using namespace Property;

// The value bar's background, so that a pixel beyond the filled part can be told from the bar's
// own colour.
constexpr Color kPage = 0xFF16181C;

// The bar is two pixels high and starts at half the divider's height: 50 + 20 / 2 = 60. In the
// second order the height arrives before the position and the width, so the bar has to follow each
// later change too.
TEST_F(WidgetTest, ADividerKeepsItsBarInTheMiddleWhicheverComesFirst) {
  const PropertyList orders[] = {{{Y, 50}, {Width, 200}, {Height, 20}, {TextColor, kAccentColor}},
                                 {{Height, 20}, {Width, 200}, {Y, 50}, {TextColor, kAccentColor}}};
  for (const PropertyList& order : orders) {
    auto* divider = Add<CDividerLine>(Content(), order);
    EXPECT_EQ(divider->GetChildHost()->GetBounds(), Rect::At({0, 60}, {200, 2}));
    EXPECT_EQ(SettledAt({100, 61}), kAccentColor);
    Content()->RemoveChild(divider->GetElement());
  }
}

// A divider takes its line colour, else its text colour, and without either it is white.
TEST_F(WidgetTest, ADividerTakesItsOwnColourOrWhite) {
  constexpr Color kLine = 0xFF2C3036;
  // A transparent text colour counts as no colour and still gives white. When both colours are
  // set, the line colour wins.
  const struct {
    PropertyList colours;
    Color drawn;
  } cases[] = {
      {{}, kWhite},
      {{{TextColor, kTransparent}}, kWhite},
      {{{TextColor, kAccentColor}}, kAccentColor},
      {{{LineColor, kLine}}, kLine},
      {{{TextColor, kAccentColor}, {LineColor, kLine}}, kLine},
  };
  for (const auto& test : cases) {
    PropertyList style{{Width, 200}, {Height, 20}};
    for (const PROPERTY_RECORD& colour : test.colours) style.Append(colour);
    auto* divider = Add<CDividerLine>(Content(), style);
    // With no Y given the divider starts at 0, so its bar covers rows 10 and 11, and this reads
    // the lower one.
    EXPECT_EQ(SettledAt({100, 11}), test.drawn) << std::hex << test.drawn;
    Content()->RemoveChild(divider->GetElement());
  }
}

// The chart keeps one sample for each pixel of its width. Sample 50, drawn at x 150, is therefore
// 0 and leaves the middle row black, while sample 150, at x 250, is the full scale of 100 and
// fills up to the top.
TEST_F(WidgetTest, AnAreaChartFillsUnderItsSamplesOnly) {
  Content()->SetBackgroundColor(kBlack);
  const CHART_RECORD record{.mode = kAreaChart, .fullScale = 100};
  auto* chart =
      Add<CChart>(Content(), {{X, 100}, {Y, 100}, {Width, 200}, {Height, 40}, {Chart, &record}});
  ASSERT_EQ(chart->GetSamples().size(), 200u);
  for (int i = 0; i < 200; ++i) chart->AddSample(i < 100 ? 0 : 100);
  // Level at the bottom, then a step to the top.
  EXPECT_EQ(SettledAt({150, 120}), kBlack);
  EXPECT_NE(SettledAt({250, 120}), kBlack);
  EXPECT_NE(SettledAt({250, 101}), kBlack);

  // A new sample goes in at the end and the oldest drops out, so the others move down by one. The
  // step from 0 to 100 was between samples 99 and 100 and is now between 98 and 99.
  chart->AddSample(50);
  EXPECT_EQ(chart->GetSamples().back(), 50);
  EXPECT_EQ(chart->GetSamples()[98], 0);
  EXPECT_EQ(chart->GetSamples()[99], 100);
}

// Both curves are flat, so one pixel is enough to find each: fixed1 at 10 lies on row 100 + 10 =
// 110. Row 130, which is 100 + 30 for the level of fixed2, must stay black.
TEST_F(WidgetTest, ACurveChartDrawsTheCurveThatItsNumberNames) {
  Content()->SetBackgroundColor(kBlack);
  FAN_CURVE_RECORD record{};
  record.chartCurve = static_cast<uint32_t>(CurveMode::Fixed1);
  record.fixed2 = {{0, 40, 80, 120, 160}, {30, 30, 30, 30, 30}};
  record.fixed1 = {{0, 40, 80, 120, 160}, {10, 10, 10, 10, 10}};
  const CHART_RECORD curveMode{.mode = 1};
  Add<CChart>(Content(), {{X, 100},
                          {Y, 100},
                          {Width, 200},
                          {Height, 40},
                          {Chart, &curveMode},
                          {Curves, &record},
                          {LineColor, kWhite}});
  EXPECT_EQ(SettledAt({150, 110}), kWhite);
  EXPECT_EQ(SettledAt({150, 130}), kBlack);
}

// The widths follow 200 * value / maximum, rounded down: 1 of 3 gives 66, and 150 of 100 gives
// 300, wider than the widget itself. A maximum of 0 must not be divided by; 50 then gives 100, as
// it would with a maximum of 100.
TEST_F(WidgetTest, AValueBarShowsItsShareOfTheMaximumUnclamped) {
  const struct {
    uint32_t value;
    uint32_t maximum;
    int width;
  } cases[] = {{37, 100, 74}, {1, 3, 66}, {0, 0, 0}, {50, 0, 100}, {150, 100, 300}};
  auto* bar = Add<CValueBar>(Content(), {{Width, 202}, {Height, 12}, {Background, kPage}});
  // Before a value is set, the bar has this starting size.
  EXPECT_EQ(bar->GetBar()->GetSize(), (Size{201, 10}));
  for (const auto& test : cases) {
    bar->SetValueData(test.value, test.maximum);
    EXPECT_EQ(bar->GetBar()->GetWidth(), test.width) << test.value << '/' << test.maximum;
  }
  // The last case left the bar 300 wide, which would cover x 150. At 37 of 100 it ends at 74,
  // between the two pixels read here.
  bar->SetValueData(37, 100);
  EXPECT_EQ(SettledAt({20, 5}), CValueBar::kBarColor);
  EXPECT_EQ(SettledAt({150, 5}), kPage);

  bar->ApplyProperties({{GrayedBackground, kWhite}});
  bar->SetState(WIDGET_STATE::Grayed);
  EXPECT_EQ(SettledAt({20, 5}), kWhite);
  bar->SetState(WIDGET_STATE::Normal);
  EXPECT_EQ(SettledAt({20, 5}), CValueBar::kBarColor);
}

// The limits arrive as raw unsigned numbers. These cases are widened with a sign when the top bit
// of the minimum is set in the width of the kind, whatever the format says: 0x80 to 0xFF in eight
// bits is -128 to -1, but 0 to 0xFFFF in sixteen bits stays 0 to 65535.
TEST_F(WidgetTest, AValueBarWidensItsLimitsAsTheRangeSays) {
  const struct {
    VALUE_KIND kind;
    NumberRange range;
    int64_t minimum;
    int64_t maximum;
  } cases[] = {
      {VALUE_KIND::Unsigned8, {0x80, 0xFF, 1, NumberFormat::UnsignedDecimal}, -128, -1},
      {VALUE_KIND::Unsigned16, {0, 0xFFFF, 1, NumberFormat::UnsignedDecimal}, 0, 65535},
      {VALUE_KIND::Signed16, {0xFFF6, 10, 1, NumberFormat::SignedDecimal}, -10, 10},
      {VALUE_KIND::Unsigned32, {0, 0xFFFFFFFF, 1, NumberFormat::Hexadecimal}, 0, 0xFFFFFFFF},
      {VALUE_KIND::Signed64, {~uint64_t{0}, 5, 1, NumberFormat::SignedDecimal}, -1, 5},
  };
  auto* bar = Add<CValueBar>(Content(), {{Width, 100}, {Height, 10}});
  for (const auto& test : cases) {
    // The range is set first, while the width of its numbers is only given by the kind, so the
    // limits are read after both calls.
    bar->SetValueRecord(test.range);
    bar->SetValueKind(test.kind);
    EXPECT_EQ(bar->GetMinimum(), test.minimum) << static_cast<int>(test.kind);
    EXPECT_EQ(bar->GetMaximum(), test.maximum) << static_cast<int>(test.kind);
  }
}

TEST_F(WidgetTest, TheClockShowsItsSampleUntilTheFirstTickAndThenTheRealTime) {
  EFI_TIME now{.Year = 2026, .Month = 12, .Day = 29, .Hour = 9, .Minute = 41, .Second = 5};
  // The clock reads the firmware's time, so the test sets that before the widget is made. Time and
  // weekday are right at once; only the date shows the sample.
  gRT->SetTime(&now);
  auto* clock = Add<CClockDisplay>(Content(), {{Width, 180}, {Height, 60}});
  EXPECT_EQ(clock->GetDateView()->GetText(), CClockDisplay::kSampleDate);
  EXPECT_EQ(clock->GetTimeView()->GetText(), u"09:41");
  EXPECT_EQ(clock->GetWeekDayView()->GetText(), u"Tuesday");
  Wait(100);
  EXPECT_EQ(clock->GetDateView()->GetText(), u"12/29/2026");

  // Five days on from Tuesday, over the end of the year, so day, month, year and weekday all have
  // to change on the next tick.
  now.Day = 3;
  now.Month = 1;
  now.Year = 2027;
  gRT->SetTime(&now);
  Wait(100);
  EXPECT_EQ(clock->GetDateView()->GetText(), u"01/03/2027");
  EXPECT_EQ(clock->GetWeekDayView()->GetText(), u"Sunday");
}

TEST_F(WidgetTest, TheClockAndItsButtonReportActivateButNotHover) {
  auto* clock = Add<CClockDisplay>(Content(), {{Width, 180}, {Height, 60}});
  clock->SetInputEnabled(true);
  clock->RegisterFocusItem();
  Listen(clock);
  CViewElement* button = clock->GetButton()->GetElement();
  // Moving onto the button and off again must leave no report, or hovering would look like a
  // choice to the listener.
  Pointer(CentreOf(button));
  Pointer({500, 500});
  EXPECT_EQ(TakeReports(), Reports{});
  Click(button);
  // One click on the button gives one report, not one from the button and another from the clock
  // around it.
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, {}}}));
  Click({20, 30});
  Focus(clock);
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, {}}, {WIDGET_EVENT::Activate, {}}}));

  clock->SetState(WIDGET_STATE::Grayed);
  Click({20, 30});
  EXPECT_EQ(TakeReports(), Reports{});
}

// The expected rotation is 90 + start + (end - start) * value / 900. For an arc from 135 to 405, a
// value of 300 gives 90 + 135 + 90 = 315. An arc of no length holds the hands still, and a value
// of 1800 is not clamped: 90 + 540 = 630.
TEST_F(WidgetTest, TheDialTurnsItsHandsOverTheArcAndShowsTheValue) {
  const struct {
    int start;
    int end;
    uint16_t value;
    int rotation;
  } cases[] = {{0, 270, 0, 90},      {0, 270, 900, 360}, {0, 270, 450, 225},
               {135, 405, 300, 315}, {30, 30, 600, 120}, {0, 270, 1800, 630}};
  for (const auto& test : cases) {
    auto* dial = Add<CScaleDial>(
        Content(), {{Width, 200}, {Height, 200}, {StartAngle, test.start}, {EndAngle, test.end}});
    dial->SetValueKind(VALUE_KIND::Unsigned16);
    dial->SetValueData(test.value);
    EXPECT_EQ(dial->GetFirstHand()->GetRotation(), test.rotation)
        << test.start << ' ' << test.value;
    EXPECT_EQ(dial->GetSecondHand()->GetRotation(), test.rotation);
    EXPECT_EQ(dial->GetValueView()->GetText(), ValueToText(test.value));
    Content()->RemoveChild(dial->GetElement());
  }
}

TEST_F(WidgetTest, TheDialsScaleHasAMajorTickEveryThirtyDegrees) {
  Content()->SetBackgroundColor(kBlack);
  Add<CScaleDial>(
      Content(),
      {{X, 100}, {Y, 100}, {Width, 200}, {Height, 200}, {StartAngle, 0}, {EndAngle, 270}});
  // The screen is settled once here, and the checks below then read the same finished picture.
  Settle();
  // The scale starts at the right and turns clockwise; the ticks lie 20 pixels inside the edge.
  const int r = 100 - 20 - 4;
  EXPECT_EQ(ScreenAt({200 + r, 200}), kAccentColor);  // 0
  EXPECT_EQ(ScreenAt({200, 200 + r}), kAccentColor);  // 90
  EXPECT_EQ(ScreenAt({200 - r, 200}), kAccentColor);  // 180
  // The count that follows starts three pixels away from the two axes, so the ticks at 270 and at
  // 0 do not fall into it.
  EXPECT_EQ(ScreenAt({200, 200 - r}), kAccentColor);  // 270
  // Nothing lies past the end, from the top to the right.
  EXPECT_EQ(CountOnScreen(kAccentColor, Rect::At({203, 103}, {95, 95})), 0);
}

}  // namespace
}  // namespace qx
