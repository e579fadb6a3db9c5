// The widget base: properties, looks, the box, and dragging.
#include "tests/host/support/firmware.h"
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/picture_ids.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/shape.h"

namespace qx {
namespace {

using namespace Property;

constexpr Color kRed = 0xFFFF0000;
constexpr Color kGreen = 0xFF00FF00;
constexpr Color kBlue = 0xFF0000FF;

TEST_F(WidgetTest, AStyleIsScaledByAxisAndItsLastRecordWins) {
  constexpr PROPERTY_RECORD kStyle[] = {{Width, 5},  {Width, 1024}, {Height, 786},    {X, -10},
                                        {InsetX, 8}, {Gap, 7},      {TextColor, kRed}};
  // Factors of 1.875 across and 1.40625 down, unequal so that a mix-up of the axes shows.
  scale_ = {1920 / 1024.f, 1080 / 768.f};
  CWidget* widget = Add<CWidget>(Content(), BuildPropertyList(kStyle));

  // The width of 5 gives way to the later 1024, which becomes 1920. X is -18.75 and loses its
  // fraction towards zero, and the height is 786 * 1.40625 = 1105.3.
  EXPECT_EQ(widget->GetElement()->GetBounds(), Rect::At({-18, 0}, {1920, 1105}));
  // The inset of 8 becomes 15 and is taken off both sides: -18 + 15 = -3, and 1920 - 30 = 1890.
  EXPECT_EQ(widget->GetContentElement()->GetBounds(), Rect::At({-3, 0}, {1890, 1105}));
  // Unlike the measures above, the gap is not scaled.
  EXPECT_EQ(widget->Style().layout.gap, 7);
  EXPECT_EQ(widget->Style().text.normal, kRed);
}

TEST_F(WidgetTest, TheBoxFollowsFocusHoverAndState) {
  TestItem* item = Add<TestItem>(Content(), {{X, 100},
                                             {Y, 100},
                                             {Width, 100},
                                             {Height, 40},
                                             {BoxFill, true},
                                             {BoxFrame, true},
                                             {FillColor, kRed},
                                             {FocusFillColor, kGreen},
                                             {GrayedFillColor, kBlue}});
  // Going in along the diagonal from the corner at 100, the pixels at 100 and 101 still show the
  // page, 102 is the frame and 103 the fill.
  const Point inside{103, 103};
  const Point onFrame{102, 102};
  EXPECT_EQ(SettledAt(inside), kRed);
  // The style names no frame colours, so white here and the accent colour under focus are the
  // defaults.
  EXPECT_EQ(SettledAt(onFrame), kWhite);
  EXPECT_EQ(SettledAt({101, 101}), SettledAt({50, 50}));

  Focus(item);
  EXPECT_EQ(SettledAt(inside), kGreen);
  EXPECT_EQ(SettledAt(onFrame), kAccentColor);

  // No colour is given for hover with focus, which keeps the look that the box had.
  Pointer({190, 135});
  EXPECT_EQ(item->GetLook(), Look::HoverFocus);
  EXPECT_EQ(SettledAt(inside), kGreen);

  item->SetState(WIDGET_STATE::Grayed);
  EXPECT_EQ(SettledAt(inside), kBlue);
  // The pointer leaves while the item is grayed. That must still be noticed, or the item would
  // come back to Normal looking hovered.
  Pointer({500, 500});
  item->SetState(WIDGET_STATE::Normal);
  EXPECT_FALSE(item->IsHovered());
}

TEST_F(WidgetTest, OnlyAWidgetThatCanReportShowsTheHand) {
  TestItem* item = Add<TestItem>(Content(), {{Width, 100}, {Height, 40}});
  const auto cursorAt = [this](Point point) {
    Pointer(point);
    return CCompositor::GetInstance().GetCursorElement()->GetImage();
  };
  Listen(item);
  EXPECT_EQ(cursorAt({10, 10}), GetImage(PictureId::CursorHand));
  EXPECT_EQ(cursorAt({300, 10}), GetImage(PictureId::CursorArrow));
  // Only the record is taken away and the callback stays, so the hand depends on the binding. The
  // pointer was outside before, so the next move enters the item afresh.
  item->BindControl(nullptr);
  EXPECT_EQ(cursorAt({10, 10}), GetImage(PictureId::CursorArrow));
}

// A click that rebuilds the page or closes a popup destroys the widget under the pointer, which
// then hears no leave.
TEST_F(WidgetTest, AWidgetThatGoesWhileItShowsTheHandPutsTheArrowBack) {
  const auto cursor = [] { return CCompositor::GetInstance().GetCursorElement()->GetImage(); };
  TestItem* kept = Add<TestItem>(Content(), {{X, 200}, {Width, 100}, {Height, 40}});
  Listen(kept);
  // The widget goes in two ways: removed from outside, or by its own callback in the middle of
  // handling a click.
  for (const bool clicked : {false, true}) {
    auto* item = Add<CPushButton>(Content(), {{Width, 100}, {Height, 40}});
    DestroyOnReport(item);
    Pointer({10, 10});
    ASSERT_EQ(cursor(), GetImage(PictureId::CursorHand));
    if (clicked) {
      Click({10, 10});
    } else {
      Content()->RemoveChild(item->GetElement());
    }
    EXPECT_EQ(cursor(), GetImage(PictureId::CursorArrow)) << clicked;
    Pointer({50, 20});
    EXPECT_EQ(cursor(), GetImage(PictureId::CursorArrow)) << clicked;
    // Nothing is left to hit in the old place, not even an unseen element.
    EXPECT_EQ(Content()->HitTest(10, 10, true), Content()) << clicked;
  }
  // One that stays shows the hand as before.
  EXPECT_EQ((Pointer({210, 10}), cursor()), GetImage(PictureId::CursorHand));
}

TEST_F(WidgetTest, APlainBoxIsRoundedAndCastsItsShadowOutside) {
  Content()->SetBackgroundColor(kWhite);
  CBoxView* box = CreateController<CBoxView>(Content());
  box->GetElement()->SetPosition({100, 100});
  box->GetElement()->SetSize({100, 100});
  box->GetElement()->SetBoxShadow(true);
  box->SetFillColor(kRed);
  EXPECT_EQ(SettledAt({150, 110}), kRed);
  // At the same depth of 10 pixels the middle of the edge is filled but the corner is not, as the
  // rounding cuts it away.
  EXPECT_NE(SettledAt({110, 110}), kRed);
  EXPECT_NE(SettledAt({150, 107}), kWhite);
}

TEST_F(WidgetTest, ABarFadesTowardsTheEndThatItsStyleNames) {
  Content()->SetBackgroundColor(kBlack);
  const auto brightness = [this](ShapeStyle style, int x) {
    CViewElement* element = CreateController<CShape>(Content(), style)->GetElement();
    element->SetForegroundColor(kWhite);
    element->SetY(100);
    element->SetSize({200, 2});
    // Keeps the low byte, the blue channel. White on black has equal channels, so any of them
    // gives the brightness.
    const uint8_t blue = SettledAt({x, 101});
    // Removed again, so that the next bar is not drawn over this one.
    Content()->RemoveChild(element);
    return blue;
  };
  EXPECT_EQ(brightness(ShapeStyle::Bar, 0), 255);
  EXPECT_LT(brightness(ShapeStyle::BarFadingLeft, 5), 20);
  EXPECT_GT(brightness(ShapeStyle::BarFadingRight, 5), 235);
  EXPECT_GT(brightness(ShapeStyle::BarFadingBothWays, 100), 235);
  EXPECT_LT(brightness(ShapeStyle::BarFadingBothWays, 198), 20);
}

TEST_F(WidgetTest, MovingAndResizingKeepToTheirLimits) {
  CWidget* widget = Add<CWidget>(Content(), {{X, 100}, {Y, 100}, {Width, 50}, {Height, 50}});
  widget->SetDragMode(DragMode::Move);
  // Only the left is limited. The drag of -130, -120 would end at -30, -20, so x stops at 0 while
  // y goes on to -20.
  widget->GetDragState().SetLimits({.minimum = {0, DragLimits::kNone}});
  DragAtOnce({140, 140}, {10, 20});
  // With the button up, moving the pointer must no longer move the widget.
  Pointer({600, 600});
  EXPECT_EQ(widget->GetElement()->GetBounds(), Rect::At({0, -20}, {50, 50}));

  widget->SetDragMode(DragMode::Resize);
  widget->GetResizeTracker().SetLimits({.maximum = {80, DragLimits::kNone}});
  // Starts inside the widget, which now covers 0, -20 to 50, 30. Growing by 100 each way gives 150
  // by 150, and the limit holds the width to 80.
  DragAtOnce({10, 10}, {110, 110});
  Pointer({600, 600});
  EXPECT_EQ(widget->GetElement()->GetSize(), (Size{80, 150}));
}

TEST_F(WidgetTest, AFlingGlidesAsFarAsItsSpeedCarriesIt) {
  // Each move is 14 pixels in 10 ms: 1400 pixels a second, which brake to rest in 700 pixels.
  const struct {
    int moves;
    int pageWidth;
    int end;
  } cases[] = {{4, 0, 4 * 14}, {5, 0, 5 * 14 + 700}, {5, 100, 800}};
  // Four moves are too few for a fling, so the widget stays at 56. Five carry it to 70 + 700 =
  // 770, and with pages of 100 it comes to rest on the nearest one, 800.
  for (const auto& test : cases) {
    CWidget* widget = Add<CWidget>(Content(), {{Width, 50}, {Height, 50}});
    widget->SetDragMode(DragMode::Kinetic);
    widget->GetKineticScroller().SetPageSize({test.pageWidth, 0});
    Pointer({10, 10}, PointerState::Left);
    for (int move = 1; move <= test.moves; ++move) {
      fake::AdvanceTime(10'000);
      Pointer({10 + 14 * move, 10}, PointerState::Left);
    }
    // Lets go where the pointer already is, so the release adds no distance of its own.
    Pointer(Desktop().GetPointerPosition());
    // Braking evenly from 1400 pixels a second over 700 pixels takes one second, so the glide is
    // over by then.
    Wait(1100);
    EXPECT_NEAR(widget->GetElement()->GetX(), test.end, 3) << test.moves;
  }
}

}  // namespace
}  // namespace qx
