// Sheets of the value widgets in each of their looks, on a page of the dark theme. They are saved
// for a person to look at, and checked for the contrast of their text.
#include <cmath>

#include "runtime/services.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/chart.h"
#include "toolkit/widgets/controls/clock_display.h"
#include "toolkit/widgets/controls/date_editor.h"
#include "toolkit/widgets/controls/divider_line.h"
#include "toolkit/widgets/controls/fan_curve_graph.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/controls/scale_dial.h"
#include "toolkit/widgets/controls/time_editor.h"
#include "toolkit/widgets/controls/value_bar.h"

namespace qx {
namespace {

using namespace Property;

constexpr Color kPage = 0xFF16181C;
constexpr Color kText = 0xFFE6E8EB;
constexpr Color kGrayedText = 0xFF959AA2;
constexpr Color kField = 0xFF2A2E34;
constexpr Color kTrack = 0xFF2A2E34;
constexpr Color kFrame = 0xFF3A3F47;
constexpr Color kHoverFrame = 0xFF6A717B;

constexpr int kColumnWidth = 240;
constexpr int kLeft = 40;

enum class Sample : uint8_t { Normal, Focus, Hover, Grayed };
// The order sets the columns of the sheet; the names in AddHeadings follow it and must change with
// it.
constexpr Sample kSamples[] = {Sample::Normal, Sample::Focus, Sample::Hover, Sample::Grayed};

// The relative luminance of WCAG.
double Luminance(Color color) {
  const auto channel = [](uint32_t value) {
    const double c = value / 255.0;
    // Undoes the sRGB curve, which is a straight line near black: a channel of 10 (0.0392) still
    // takes the first branch, 11 (0.0431) the second.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The alpha byte is ignored, so the result holds for opaque colours only. The weights add up to
  // 1, which gives white a luminance of 1 and black 0.
  return 0.2126 * channel((color >> 16) & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
         0.0722 * channel(color & 0xFF);
}

double Contrast(Color first, Color second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  // The lighter colour goes on top whichever argument it is, so the order does not matter. The
  // ratio runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Lays a sheet out as a grid: a column for each look and a row for each widget. AddRow fills a
// row, Themed and PickerStyle supply the shared colours and measures, and Save stores the screen
// under a name.
class LooksTest : public WidgetTest {
 protected:
  LooksTest() {
    Content()->SetBackgroundColor(kPage);
    // A fixed time, so that what is drawn from the clock does not depend on when the test runs.
    EFI_TIME now{.Year = 2026, .Month = 12, .Day = 29, .Hour = 21, .Minute = 47, .Second = 5};
    gRT->SetTime(&now);
  }

  static void AddHeadings() {
    for (size_t i = 0; i < std::size(kSamples); ++i) {
      static constexpr const char16_t* kNames[] = {u"Normal", u"Focus", u"Hover", u"Grayed"};
      CTextView* heading = CreateController<CTextView>(Content());
      heading->SetTextSize(16);
      heading->SetText(kNames[i]);
      Place(heading->GetElement(), Rect::At({Column(i), 12}, {kColumnWidth, 24}));
      heading->GetElement()->SetForegroundColor(0xFF9AA0A8);
    }
  }

  // Column 0 starts at 40 and column 3 at 40 + 3 * 240 = 760, so the grid ends at 1000.
  static int Column(size_t i) { return kLeft + static_cast<int>(i) * kColumnWidth; }

  static PropertyList Themed(PropertyList list) {
    for (const PROPERTY_RECORD& record : {PROPERTY_RECORD{TextColor, kText},
                                          {FocusTextColor, kAccentColor},
                                          {HoverTextColor, kWhite},
                                          {GrayedTextColor, kGrayedText},
                                          {BoxFrame, true},
                                          {FrameColor, kFrame},
                                          {FocusFrameColor, kAccentColor},
                                          {HoverFrameColor, kHoverFrame},
                                          {GrayedFrameColor, 0xFF24272C},
                                          {FillColor, kPage},
                                          {FocusFillColor, kPage},
                                          {GrayedFillColor, kPage},
                                          {HoverFillColor, kPage}}) {
      // A default goes in only where the caller gave no record of its own, so a row can depart
      // from the theme in one colour and keep the rest.
      if (!list.Has(record.Id())) list.Append(record);
    }
    return list;
  }

  // The widget at the place of its column, shown in that look.
  static void Show(CWidget* widget, Sample sample) {
    // The handlers are called directly and the real focus and pointer stay out of it. The desktop
    // has one focus, yet every row of the sheet needs a widget that looks focused and another that
    // looks hovered.
    switch (sample) {
      case Sample::Normal: widget->UpdateVisualState(); break;
      case Sample::Focus: widget->OnSetFocus(); break;
      case Sample::Hover: widget->OnPointerEnter({}); break;
      case Sample::Grayed: widget->SetState(WIDGET_STATE::Grayed); break;
    }
  }

  // Adds one widget for each look at the given height. The properties are copied for each column
  // because X differs, and an X or Y given by the caller gives way to the grid's. The returned
  // widgets are in the order of kSamples.
  template <typename Widget>
  std::vector<Widget*> AddRow(int y, const PropertyList& properties,
                              const std::function<void(Widget*)>& prepare = {}) {
    std::vector<Widget*> widgets;
    for (size_t i = 0; i < std::size(kSamples); ++i) {
      PropertyList list = properties;
      list.Set(X, Column(i));
      list.Set(Y, y);
      Widget* widget = Add<Widget>(Content(), list);
      // Comes before Show, so that the look is applied to a widget that already has its kind and
      // value.
      if (prepare) prepare(widget);
      Show(widget, kSamples[i]);
      widgets.push_back(widget);
    }
    return widgets;
  }

  static PropertyList PickerStyle() {
    // A width of 230 leaves 10 pixels between neighbours in columns of 240.
    return Themed({{Width, 230},
                   {Height, 36},
                   {InsetX, 4},
                   {InsetY, 4},
                   {InputEnabled, true},
                   {TextMargin, 8},
                   {Background, kField},
                   {FieldWidth, 64},
                   {FieldHeight, 32},
                   {HorizontalGap, 12},
                   {VerticalGap, 6},
                   {LeftMargin, 4},
                   {TopMargin, 4},
                   {PlusPicture, PictureId::StepUp},
                   {PlusHoverPicture, PictureId::StepUpHot},
                   {PlusFocusPicture, PictureId::StepUpHot},
                   {MinusPicture, PictureId::StepDown},
                   {MinusHoverPicture, PictureId::StepDownHot},
                   {MinusFocusPicture, PictureId::StepDownHot}});
  }

  void Save(const std::string& name) {
    // Settles first, so that the saved picture includes the latest changes.
    Settle();
    fake::SaveScreen(name);
  }
};

TEST_F(LooksTest, ValueWidgetsInEachLook) {
  const CHART_RECORD area{.mode = kAreaChart, .fullScale = 100};
  // Static, so that the record outlives the test body, since widgets are given its address. It is
  // filled by assignment because a static is initialised only once.
  static FAN_CURVE_RECORD curves{};
  curves.chartCurve = static_cast<uint32_t>(CurveMode::Fixed1);
  curves.fixed1 = {{0, 40, 90, 140, 180}, {50, 44, 30, 14, 4}};
  const CHART_RECORD curveMode{.mode = 1};

  AddHeadings();
  // These three show a value only, the same in every look.
  AddRow<CDividerLine>(50, {{Width, 220}, {Height, 20}, {TextColor, kFrame}});
  AddRow<CChart>(80, {{Width, 220}, {Height, 60}, {Chart, &area}}, [](CChart* chart) {
    // As many samples as the chart is wide. They swing between 15 and 85, within the full scale of
    // 100, and i / 18 reaches about 12.2, which makes almost two waves.
    for (int i = 0; i < 220; ++i)
      chart->AddSample(static_cast<uint16_t>(50 + 35 * std::sin(i / 18.0)));
  });
  // Row heights are set by hand and each must clear the row above: the chart at 80 ends at 140,
  // and this one at 150 ends at 210.
  AddRow<CChart>(150, {{Width, 220},
                       {Height, 60},
                       {Chart, &curveMode},
                       {Curves, &curves},
                       {PlotMarginX, 10},
                       {PlotMarginY, 4}});
  AddRow<CValueBar>(
      225, {{Width, 220}, {Height, 12}, {Background, kTrack}, {GrayedBackground, 0xFF4A4E55}},
      [](CValueBar* bar) { bar->SetValueData(62u, 100); });
  AddRow<CClockDisplay>(
      255,
      Themed({{Width, 180}, {Height, 60}, {TextColor, kText}, {Icon, PictureId::ClockButton}}));
  AddRow<CDateEditor>(335, PickerStyle(), [](CDateEditor* editor) {
    editor->SetValueKind(VALUE_KIND::Date);
    editor->SetValueData(EFI_TIME{.Year = 2026, .Month = 12, .Day = 29});
  });
  AddRow<CTimeEditor>(385, PickerStyle(), [](CTimeEditor* editor) {
    editor->SetValueKind(VALUE_KIND::Time);
    editor->SetValueData(EFI_TIME{.Hour = 21, .Minute = 47, .Second = 5});
  });
  Wait(100);
  Save("value_widgets_looks");

  // 4.5 is the least contrast that WCAG level AA asks of normal text. The constants are compared,
  // not pixels of the sheet.
  EXPECT_GE(Contrast(kText, kPage), 4.5);
  EXPECT_GE(Contrast(kGrayedText, kPage), 4.5);
  EXPECT_GE(Contrast(kText, kField), 4.5);
  // The tighter of the two grayed pairs: about 4.8 here against 6.3 on the page, so a slightly
  // lighter field or darker gray fails.
  EXPECT_GE(Contrast(kGrayedText, kField), 4.5);
  EXPECT_GE(Contrast(kAccentColor, kField), 4.5);
}

TEST_F(LooksTest, DialsAndOpenPickers) {
  AddHeadings();
  AddRow<CScaleDial>(50,
                     {{Width, 200},
                      {Height, 200},
                      {StartAngle, 45},
                      {EndAngle, 315},
                      {TextColor, kText},
                      {DialFirstHand, PictureId::DialNeedle}},
                     [](CScaleDial* dial) {
                       dial->SetValueKind(VALUE_KIND::Unsigned16);
                       dial->SetValueData(uint16_t{450});
                     });
  auto* date = Add<CDateEditor>(Content(), [] {
    PropertyList list = PickerStyle();
    list.Set(X, Column(0));
    list.Set(Y, 300);
    return list;
  }());
  date->SetValueKind(VALUE_KIND::Date);
  date->SetValueData(EFI_TIME{.Year = 2026, .Month = 12, .Day = 29});
  auto* time = Add<CTimeEditor>(Content(), [] {
    PropertyList list = PickerStyle();
    // Column 1 stays free between the two editors, which leaves room around the opened pickers.
    list.Set(X, Column(2));
    list.Set(Y, 300);
    return list;
  }());
  time->SetValueKind(VALUE_KIND::Time);
  time->SetValueData(EFI_TIME{.Hour = 21, .Minute = 47, .Second = 5});
  // Enter goes to the widget with the focus, so each editor is focused before it is opened. The
  // date comes last because the pointer and the final check are meant for it.
  Focus(time);
  Press(KEY_ACTION::Enter);
  Press(KEY_ACTION::Right);
  Focus(date);
  Press(KEY_ACTION::Enter);
  // The pointer rests on the button with nothing pressed, so the sheet shows its hover look and
  // the date does not change.
  Pointer(CentreOf(date->GetStepButton(1, Step::Forward)->GetElement()));
  Save("value_widgets_dials_and_pickers");
  EXPECT_TRUE(date->IsPickerOpen());
}

TEST_F(LooksTest, FanCurveGraphs) {
  static FAN_CURVE_RECORD record{};
  // The first list holds x and the second y, in pixels from the top left. As y counts downwards,
  // falling from 236 to 20 draws a rising curve.
  record.custom = {{0, 124, 247, 371, 485}, {236, 200, 123, 60, 20}};
  record.fixed1 = {{0, 124, 247, 371, 485}, {230, 180, 140, 80, 30}};
  const auto add = [](int y, CurveMode mode) {
    auto* graph = Add<CFanCurveGraph>(Content(), Themed({{X, 60},
                                                         {Y, y},
                                                         {Width, 520},
                                                         {Height, 266},
                                                         {Curves, &record},
                                                         {PlotMarginX, 6},
                                                         {PlotMarginY, 6},
                                                         {BoxFrame, true}}));
    // Both graphs get their handles at the custom points, whatever their mode. They are added in
    // the order of the points, which the drag below relies on to find one. The outermost still
    // fit: x 485 + 12 is below 520, and y 236 + 12 below 266.
    for (size_t i = 0; i < kCurvePointCount; ++i) {
      auto* handle = Add<CWidget>(graph, {{X, record.custom.x[i]},
                                          {Y, record.custom.y[i]},
                                          {Width, 12},
                                          {Height, 12},
                                          {Image, PictureId::CurveHandle}});
      handle->GetElement()->SetDrawImage(true);
    }
    // Set after the handles are added, so that the graph already has them when it takes its mode.
    graph->SetMode(mode);
    graph->UpdateVisualState();
    return graph;
  };
  auto* custom = add(40, CurveMode::Custom);
  add(400, CurveMode::Fixed1);
  // Dragged, and not yet saved: the saved curve shows beside the live one.
  CViewElement* handle =
      custom->GetChildHost()->GetFirstChild()->GetNextSibling()->GetNextSibling();
  // The third child is the handle of point 2, at 247, 123.
  const Point from = CentreOf(handle);
  Pointer(from);
  // Pressed where the pointer already rests, so that the drag starts on the handle and its whole
  // length counts from there.
  Pointer(from, PointerState::Left);
  // Moves the point towards 277, 83, which is still between its neighbours at 124, 200 and 371,
  // 60.
  Pointer({from.x + 30, from.y - 40}, PointerState::Left);
  Save("value_widgets_fan_curves");
  // Lets the button go only after the sheet is saved, so that the picture shows the drag under way
  // and no drag is left open at the end.
  Pointer({from.x + 30, from.y - 40});
}

}  // namespace
}  // namespace qx
