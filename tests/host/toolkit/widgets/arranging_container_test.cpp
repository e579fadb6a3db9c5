// The flow, the sliding panel, and the two containers of draggable tiles.
#include <numeric>

#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/widgets/containers/flow_container.h"
#include "toolkit/widgets/containers/frame_container.h"
#include "toolkit/widgets/containers/linear_container.h"
#include "toolkit/widgets/containers/stack_container.h"

namespace qx {
namespace {

using namespace Property;
using enum KEY_ACTION;
using Places = std::vector<Point>;

// Places come in the order of the given items, not of the siblings, so an expected list tells
// where each particular widget went.
Places PlacesOf(const std::vector<TestItem*>& items) {
  Places places;
  for (const TestItem* item : items) places.push_back(Axis::PositionOf(item->GetElement()));
  return places;
}

TEST_F(WidgetTest, AFlowWrapsGoesRoundPinnedChildrenAndFitsItsHeight) {
  auto* flow = Add<CFlowContainer>(
      Content(), {{Width, 250}, {FitHeight, true}, {HorizontalGap, 10}, {VerticalGap, 10}});
  auto items = AddItems(flow, 3, {100, 20});
  Settle();
  // Two items and a gap fill 210 of 250; a third would end at 320, so it wraps to y 20 + 10 = 30,
  // and the height becomes 50.
  EXPECT_EQ(PlacesOf(items), (Places{{0, 0}, {110, 0}, {0, 30}}));
  EXPECT_EQ(flow->GetElement()->GetHeight(), 50);

  items[2]->GetElement()->SetExcludedFromLayout(true);
  items[2]->GetElement()->SetPosition({30, 0});
  flow->GetChildHost()->RemoveChild(items[1]->GetElement());
  items.erase(items.begin() + 1);
  RestoreSiblingOrder(items[0]->GetElement());
  Settle();
  // The pinned child covers x 30 to 130. The other cannot fit before it and goes after it and a
  // gap, at 140.
  EXPECT_EQ(PlacesOf(items), (Places{{140, 0}, {30, 0}}));
  EXPECT_EQ(flow->GetElement()->GetHeight(), 20);
}

TEST_F(WidgetTest, AFlowFromTheBottomRightCyclesItsButtons) {
  auto* flow = Add<CFlowContainer>(Content(),
                                   {{Width, 400}, {Height, 60}, {Flow, FlowMode::FromBottomRight}});
  const auto items = AddItems(flow, 2, {100, 20});
  EXPECT_EQ(PlacesOf(items), (Places{{175, 40}, {290, 40}}));
  Focus(items[0]);
  // Right from the last button and Left from the first wrap round; Tab leaves the focus where it
  // is.
  EXPECT_EQ(Walk(items, {Right, Right, Left, Tab}), (std::vector{1, 0, 1, 1}));
}

TEST_F(WidgetTest, APanelSlidesInFromItsCornerAndOutToTheLeft) {
  const auto outside = AddItems(Add<CFlowContainer>(Content()), 1);
  auto* panel = Add<CLinearContainer>(
      Content(), {{X, 600}, {Width, 200}, {Height, 300}, {Direction, Orientation::Vertical}});
  const auto items = AddItems(panel, 2);
  Pointer({779, 20});
  Pointer({780, 21});
  EXPECT_FALSE(panel->IsOpen());
  // The corner begins exactly at x 780 and y 20; the two points tried before miss it by one pixel
  // each.
  Pointer({780, 20});
  Wait(350);
  EXPECT_NEAR(panel->GetElement()->GetX(), 800 - 200 / 8, 5);
  Wait(400);

  Focus(items[0]);
  EXPECT_EQ(Walk(items, {Up, Down, Down}), (std::vector{0, 1, 1}));
  Pointer({900, 100});
  EXPECT_TRUE(panel->IsOpen());
  Pointer({700, 200});
  // One pixel left of the panel's x of 600 closes it, while leaving on the right, at 900, did not.
  Pointer({599, 200});
  Wait(750);
  EXPECT_FALSE(panel->GetElement()->IsVisible());
  EXPECT_TRUE(outside[0]->IsFocused());
}

class StackTest : public WidgetTest, public testing::WithParamInterface<int> {
 protected:
  static constexpr int kTileHeight = 20;

  StackTest() {
    std::iota(order_.begin(), order_.end(), 100);
    stack_->SetValueData(order_);
    Listen(stack_);
  }

  static Point MiddleOf(int slot) { return {50, slot * kTileHeight + kTileHeight / 2}; }

  void ExpectOrder() {
    // One report must have come since the last check, and it carries the whole order, not just the
    // moved tile.
    EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Activate, order_}}));
    for (size_t slot = 0; slot < order_.size(); ++slot) {
      EXPECT_EQ(Axis::PositionOf(stack_->GetChildHost()->FindById(order_[slot])),
                (Point{0, static_cast<int>(slot) * kTileHeight}));
    }
  }

  CStackContainer* stack_ = Add<CStackContainer>(
      Content(), {{Width, 200}, {Height, 700}, {Direction, Orientation::Vertical}});
  std::vector<TestItem*> tiles_ = AddItems(stack_, GetParam(), {200, kTileHeight});
  TileOrder order_ = TileOrder(GetParam());
};

TEST_P(StackTest, ADropReportsEveryTileOnce) {
  // From y 10 this ends at 19, still in the first slot. The order stays, yet the drop is reported.
  DragAtOnce(MiddleOf(0), {150, MiddleOf(0).y + kTileHeight / 2 - 1});
  ExpectOrder();

  // One pixel further, y 20, is the second slot, so the first two tiles change places.
  DragAtOnce(MiddleOf(0), {150, MiddleOf(0).y + kTileHeight / 2});
  std::swap(order_[0], order_[1]);
  ExpectOrder();

  // Slowly to the bottom, and then in one leap from there to beyond the top.
  Pointer(MiddleOf(0), PointerState::Left);
  // The last stop is the middle of the slot after the last tile: y 70 for three tiles.
  for (int y = MiddleOf(0).y; y <= MiddleOf(GetParam()).y; y += 5)
    Pointer({50, y}, PointerState::Left);
  Pointer(Desktop().GetPointerPosition());
  std::rotate(order_.begin(), order_.begin() + 1, order_.end());
  ExpectOrder();
  DragAtOnce(MiddleOf(GetParam() - 1), {50, 0});
  std::rotate(order_.begin(), order_.end() - 1, order_.end());
  ExpectOrder();

  Focus(tiles_[2]);
  // The moves above leave tiles 1, 0, 2 at the top, and the keys follow that order, not the order
  // of creation.
  EXPECT_EQ(Walk(tiles_, {Home, Down, Down}), (std::vector{1, 0, 2}));
}

TEST_P(StackTest, ATileThatIsRemovedInMidDragIsForgotten) {
  Pointer(MiddleOf(1), PointerState::Left);
  Pointer(MiddleOf(2), PointerState::Left);
  stack_->GetChildHost()->RemoveChild(tiles_[1]->GetElement());
  Pointer(MiddleOf(0), PointerState::Left);
  Pointer(Desktop().GetPointerPosition());
  Click(MiddleOf(0));
  // No drop was completed, so the removed tile is still second in the order. The release and the
  // click together may give only one report.
  order_.erase(order_.begin() + 1);
  ExpectOrder();
}

// The tests use the third tile, so three is the least count; thirty tiles take 600 of the stack's
// 700 pixels.
INSTANTIATE_TEST_SUITE_P(Tiles, StackTest, testing::Values(3, 30));

TEST_F(WidgetTest, AFrameRearrangesARowAndItsFocusOrder) {
  auto* frame = Add<CFrameContainer>(
      Content(), {{Width, 340}, {Height, 200}, {HorizontalGap, 10}, {VerticalGap, 10}});
  const auto tiles = AddItems(frame, 4, {100, 50});
  DragAtOnce({50, 20}, {900, 120});
  // Three tiles fit a row of 340. The dragged one ends its own row, though the pointer was let go
  // lower down.
  EXPECT_EQ(PlacesOf(tiles), (Places{{220, 0}, {0, 0}, {110, 0}, {0, 60}}));

  frame->OnKeyAction(Home);
  EXPECT_EQ(FocusedIndex(tiles), 1);
  frame->OnKeyAction(End);
  // End goes to the end of the focused row, now tile 0, and not to tile 3 in the row below.
  EXPECT_EQ(FocusedIndex(tiles), 0);
  frame->OnKeyAction(Left);
  EXPECT_EQ(FocusedIndex(tiles), 2);
}

}  // namespace
}  // namespace qx
