// The fan-curve graph: dragging its points, their limits, the tooltip, and its modes.
#include "toolkit/widgets/controls/fan_curve_graph.h"

#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/text_control.h"

namespace qx {
namespace {

using namespace Property;

constexpr Point kGraphAt{100, 100};
constexpr int kHandleSize = 10;
// Counted in degrees of temperature, not in pixels, so the tests put it through XOfTemperature
// before comparing it with a position.
constexpr int kGap = CFanCurvePointLayout::kMinimumGap;
// The y values fall while the duty rises, because y grows downwards in the plot. Points 0 and 4
// mark the corners that bound the drags below: x from 0 to 485 and y from 236 up to 20.
constexpr FAN_CURVE kCustom{{0, 100, 200, 300, 485}, {236, 200, 150, 100, 20}};

class FanCurveTest : public WidgetTest {
 protected:
  FanCurveTest() {
    record_.custom = kCustom;
    record_.fixed1 = {{0, 100, 200, 300, 400}, {240, 240, 240, 240, 240}};
    graph_ = Add<CFanCurveGraph>(
        Content(),
        {{X, kGraphAt.x}, {Y, kGraphAt.y}, {Width, 600}, {Height, 256}, {Curves, &record_}});
    // Handles go in by rising index, so handles_[i] is point i of the curve. They start at
    // kCustom's positions, which lets the tests take kCustom as the place a point came from.
    for (size_t i = 0; i < kCurvePointCount; ++i) {
      handles_.push_back(Add<CWidget>(
          graph_,
          {{X, kCustom.x[i]}, {Y, kCustom.y[i]}, {Width, kHandleSize}, {Height, kHandleSize}}));
    }
    graph_->SetMode(CurveMode::Custom);
    Listen(graph_);
    Settle();
  }

  CViewElement* Handle(size_t index) const { return handles_[index]->GetElement(); }
  Point At(size_t index) const { return Handle(index)->GetBounds().Origin(); }
  Point PlotPosition(size_t index) const { return {Handle(index)->GetX(), Handle(index)->GetY()}; }

  // Presses the handle, and moves it until its corner would stand at `to` in the plot.
  void Grab(size_t index, Point to) {
    // The handle keeps its distance from the pointer while it is held, so the pointer moves by the
    // difference between the two corners. To bring point 2 from (200, 150) to (100, 150), it goes
    // 100 pixels to the left.
    const Point from = CentreOf(Handle(index));
    Pointer(from);
    // The button goes down where the pointer already rests; the press and the move are separate
    // samples, as in a real drag. Grab leaves the button held.
    Pointer(from, PointerState::Left);
    const Point move{to.x - Handle(index)->GetX(), to.y - Handle(index)->GetY()};
    Pointer({from.x + move.x, from.y + move.y}, PointerState::Left);
  }
  void DragPoint(size_t index, Point to) {
    Grab(index, to);
    // Lets go without moving, so the release adds nothing to the distance dragged.
    Pointer(Desktop().GetPointerPosition());
  }

  static std::u16string_view Tooltip() {
    return CRootController::GetInstance().GetTooltip()->GetTextView()->GetText();
  }
  static bool TooltipShown() {
    return CRootController::GetInstance().GetTooltip()->GetElement()->IsVisible();
  }

  FAN_CURVE_RECORD record_{};
  CFanCurveGraph* graph_;
  std::vector<CWidget*> handles_;
};

TEST_F(FanCurveTest, ADraggedPointKeepsItsOrderItsGapAndARisingCurve) {
  // A first entry is the dragged point, a second one a neighbour that is pulled along or must
  // stay. At x 100 point 1 stands at 20 degrees, so point 2 stops 5 degrees further on. The end
  // points neither move nor demand a gap: points 1 and 3 may share their x, but take their height
  // as a limit.
  const struct {
    const char* what;
    size_t index;
    Point to;
    std::vector<std::pair<size_t, Point>> expected;
  } cases[] = {
      {"point 2 onto point 1", 2, {100, 150}, {{2, {XOfTemperature(20 + 5), 150}}}},
      {"point 1 left of point 0", 1, {-30, 200}, {{1, {0, 200}}}},
      {"point 3 right of point 4", 3, {490, 100}, {{3, {485, 100}}}},
      {"point 3 above point 4", 3, {300, 5}, {{3, {300, 20}}, {2, {200, 150}}}},
      {"point 1 below point 0", 1, {100, 246}, {{1, {100, 236}}}},
      {"point 2 below point 1", 2, {200, 220}, {{2, {200, 220}}, {1, {100, 220}}}},
      {"point 2 above point 3", 2, {200, 60}, {{2, {200, 60}}, {3, {300, 60}}}},
      {"point 3 above point 2", 3, {300, 50}, {{3, {300, 50}}, {2, {200, 150}}}},
      {"point 2 out of the plot", 2, {200, 400}, {{2, {200, 236}}, {1, {100, 236}}}},
  };
  for (const auto& test : cases) {
    DragPoint(test.index, test.to);
    for (const auto& [index, position] : test.expected) {
      EXPECT_EQ(PlotPosition(index), position) << test.what << ", point " << index;
    }
    // One drag gives one report, even when a neighbour was moved with the point.
    EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, {}}})) << test.what;
    EXPECT_TRUE(graph_->modified);
    // Puts the saved curve back so that the next case starts from kCustom again.
    graph_->RestorePoints();
    Settle();
    EXPECT_FALSE(graph_->modified);
    EXPECT_EQ(PlotPosition(test.index), (Point{kCustom.x[test.index], kCustom.y[test.index]}));
  }
}

// A grayed point, as while the fan page's details are locked, stays put and reports nothing.
TEST_F(FanCurveTest, OnlyAPointThatIsNotGrayedCanBeDragged) {
  const Point start{kCustom.x[2], kCustom.y[2]};
  // Height 120 lies between the neighbours' 200 and 100 and x is unchanged, so no limit interferes
  // and the state alone decides the result.
  const Point to{200, 120};
  const struct {
    WIDGET_STATE state;
    Point end;
    Reports reports;
  } cases[] = {
      {WIDGET_STATE::Grayed, start, {}},
      {WIDGET_STATE::Normal, to, {{WIDGET_EVENT::Activate, {}}}},
  };
  for (const auto& test : cases) {
    handles_[2]->SetState(test.state);
    DragPoint(2, to);
    EXPECT_EQ(PlotPosition(2), test.end) << static_cast<int>(test.state);
    EXPECT_EQ(TakeReports(), test.reports) << static_cast<int>(test.state);
  }
}

// A board that gives no curve puts every point at 0 degrees, where no point has room: the points
// come to rest in order, with the left bounds kept, instead of chasing each other for ever.
TEST_F(FanCurveTest, PointsWithoutRoomComeToRest) {
  for (size_t i = 0; i < kCurvePointCount; ++i) Handle(i)->SetPosition({0, 236});
  Settle();
  EXPECT_EQ(PlotPosition(1).x, 0);
  // Each inner point's left bound builds on the one before: 0 for point 1, one gap for point 2,
  // two gaps for point 3.
  EXPECT_EQ(PlotPosition(2).x, XOfTemperature(kGap));
  EXPECT_EQ(PlotPosition(3).x, XOfTemperature(2 * kGap));
  DragPoint(2, {300, 200});
  EXPECT_EQ(PlotPosition(2).x, XOfTemperature(kGap));
}

TEST_F(FanCurveTest, TheTooltipShowsTemperatureAndDutyWhileDragging) {
  // Only grabbed, not dropped, because the tooltip goes away on release. The target lies within
  // the neighbours' limits, so the text describes exactly this position.
  Grab(2, {247, 123});
  EXPECT_EQ(PlotPosition(2), (Point{247, 123}));
  EXPECT_TRUE(TooltipShown());
  EXPECT_EQ(Tooltip(), u"Temperature: 50\u00B0C\nFan Power Duty: 50%");
  Pointer(Desktop().GetPointerPosition());
  EXPECT_FALSE(TooltipShown());

  // Near the bottom of the screen there is no room for it.
  graph_->GetElement()->SetY(480);
  Grab(2, {200, 235});
  // Confirms that the case is set up as meant: the pointer must be at 711 or lower for 57 more
  // rows to reach the screen's 768.
  EXPECT_GE(Desktop().GetPointerPosition().y + 57, 768);
  EXPECT_FALSE(TooltipShown());
  Pointer(Desktop().GetPointerPosition());
}

TEST_F(FanCurveTest, SavedPointsAreWhatGetPointsGaveAndTheyComeBack) {
  DragPoint(1, {60, 210});
  const auto points = graph_->GetPoints();
  EXPECT_EQ(points[1], 60);
  // The array holds the five x values first and then the five y values, so point 1 has its y at 5
  // + 1.
  EXPECT_EQ(points[6], 210);
  EXPECT_EQ(graph_->Record().custom.x[1], kCustom.x[1]);
  graph_->SavePoints();
  EXPECT_FALSE(graph_->modified);
  EXPECT_EQ(graph_->Record().custom.x[1], 60);

  // This second drag is not saved, so restoring must lead to the saved (60, 210) and not to
  // kCustom's (100, 200).
  DragPoint(1, {80, 190});
  graph_->RestorePoints();
  Settle();
  EXPECT_EQ(PlotPosition(1), (Point{60, 210}));
}

TEST_F(FanCurveTest, OnlyTheCustomModeShowsAndMovesItsPoints) {
  Content()->SetBackgroundColor(kBlack);
  graph_->SetMode(CurveMode::Fixed1);
  for (CWidget* handle : handles_) EXPECT_FALSE(handle->GetElement()->IsVisible());
  EXPECT_FALSE(graph_->Layout().IsActive());
  // All points of the fixed curve have y 240, so its flat line crosses this pixel. The custom
  // curve passes x 250 near y 125, far above it.
  EXPECT_EQ(SettledAt({kGraphAt.x + 250, kGraphAt.y + 240}), CFanCurveGraph::kFixedCurveColor);

  graph_->SetMode(CurveMode::Custom);
  // The two end points stay hidden even in custom mode.
  const std::vector<bool> shown{false, true, true, true, false};
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(Handle(i)->IsVisible(), shown[i]) << i;
  EXPECT_NE(SettledAt({kGraphAt.x + 250, kGraphAt.y + 240}), CFanCurveGraph::kFixedCurveColor);
}

TEST_F(FanCurveTest, ARemovedPointIsForgotten) {
  graph_->GetChildHost()->RemoveChild(Handle(4));
  handles_.pop_back();
  EXPECT_EQ(graph_->Layout().GetPointCount(), 4u);
  // Point 3 is now the last one and has no right neighbour to limit it. Point 2 then goes to y 90,
  // which is lower than 80 and so must not push point 3 up.
  DragPoint(3, {300, 80});
  DragPoint(2, {350, 90});
  EXPECT_EQ(PlotPosition(3).y, 80);
  Settle();
}

}  // namespace
}  // namespace qx
