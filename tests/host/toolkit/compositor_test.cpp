/*
 * Drives the desktop's elements through changes and compares the screen with a full repaint, with
 * counts of blitted pixels or with colours worked out by hand. The first two tests feed
 * CDirtyRegion directly and need no desktop. The others hang boxes and text views under Content(),
 * change them and let Settle() render before they read the fake display. Two of them draw their
 * changes from a seeded generator and check after each round, so that a failure names the round it
 * came in.
 */
#include "toolkit/desktop/compositor.h"

#include <functional>
#include <random>

#include "tests/host/desktop/desktop_fixture.h"
#include "tests/host/support/firmware.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/elements/surface.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_view.h"

namespace qx {
namespace {

constexpr Rect kScreen{0, 0, 1024, 768};
constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;
constexpr Color kGreen = 0xFF00FF00;

std::vector<Rect> Listed(const CDirtyRegion& region) {
  return {region.Rects().begin(), region.Rects().end()};
}

TEST(DirtyRegion, JoinsUntilNothingOverlaps) {
  CDirtyRegion region;
  // Growing the second over the third makes it reach the first, which is listed before it.
  for (const Rect& area : {Rect{0, 40, 10, 50}, Rect{0, 0, 10, 10}, Rect{50, 5, 60, 45},
                           Rect{2000, 0, 2010, 10}, Rect{5, 0, 55, 8}}) {
    region.Add(area, kScreen);
  }
  // The last rectangle grows in the second one's place: with {0, 0, 10, 10} it makes {0, 0, 55,
  // 10}, with the third {0, 0, 60, 45}, and that reaches the first at y 40, giving {0, 0, 60, 50}.
  // The rectangles joined into it stay in the list as empty ones. The one at x 2000 lies off the
  // screen and takes no entry.
  EXPECT_EQ(Listed(region), (std::vector<Rect>{{}, {0, 0, 60, 50}, {}}));
}

TEST(DirtyRegion, TakesTheWholeScreenAtTheFortyFirstRectangle) {
  CDirtyRegion region;
  // The squares start at x 0, 20 and so on up to 780 with gaps of 10 pixels, so none can be joined
  // to its neighbour and each takes an entry.
  for (int i = 0; i < 40; ++i) region.Add(Rect::At({20 * i, 0}, {10, 10}), kScreen);
  EXPECT_EQ(region.Rects().size(), 40u);
  region.Add({0, 100, 10, 110}, kScreen);
  // The list collapses to a single rectangle, which bounds its length at the price of drawing more
  // than has changed.
  EXPECT_EQ(Listed(region), std::vector{kScreen});
}

class Compositor : public DesktopTest {
 protected:
  static CCompositor& Instance() { return CCompositor::GetInstance(); }

  // Clearing the counter first makes the result cover just what this Settle() draws, that is, the
  // changes made since the one before.
  size_t PixelsBlitted() {
    fake::Display().pixelsWritten = 0;
    Settle();
    return fake::Display().pixelsWritten;
  }
};

TEST_F(Compositor, AnySequenceOfChangesGivesTheScreenOfAFullRepaint) {
  // The flag is 0 unless --gtest_random_seed is given, so runs normally share one seed; another
  // value tries another sequence.
  std::mt19937 random(7 + GTEST_FLAG_GET(random_seed));
  // Gives 0 to limit - 1. A limit of 0 would divide by zero, so an index may be picked only from a
  // list that has elements.
  const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
  const auto color = [&] { return WithAlpha(random(), upTo(2) ? kOpaque : upTo(256)); };
  // Weak, because a removal can end elements the test still lists. Those references turn null and
  // are erased before the next pick.
  std::vector<Weak<CViewElement>> elements;

  for (int round = 0; round < 120; ++round) {
    for (int change = 0; change < 6; ++change) {
      std::erase_if(elements, [](const auto& element) { return !element; });
      CViewElement* element = elements.empty() ? Content() : elements[upTo(elements.size())].Get();
      // Below 14 live elements the change is another element, so the other cases work on a tree of
      // some size. This also protects Content(): it is picked as the element only while the list
      // is empty, and then case 0 is certain, so no other case can remove or turn it.
      switch (elements.size() < 14 ? 0 : upTo(17)) {
        case 0: {
          auto* view = CreateController<CTextView>(upTo(2) ? element : Content());
          Place(view->GetElement(), Rect::At({upTo(140), upTo(140)}, {upTo(120), upTo(120)}));
          view->GetElement()->SetBackgroundColor(color());
          view->SetText(upTo(2) ? u"Some words" : u"");
          elements.push_back(view->GetElement());
          break;
        }
        case 1: element->SetX(upTo(360) - 180); break;
        case 2: element->SetY(upTo(360) - 180); break;
        case 3: element->SetSize({upTo(4) * 40, upTo(120)}); break;
        case 4: element->SetVisible(!element->IsVisible()); break;
        case 5: element->GetParent()->RemoveChild(element); break;
        case 6: element->SetBackgroundColor(upTo(3) ? color() : kTransparent); break;
        case 7: element->SetAlpha(upTo(2) ? kOpaque : upTo(256)); break;
        case 8: element->SetClipChildren(upTo(2)); break;
        case 9: element->BringToFront(); break;
        case 10: element->SendToBack(); break;
        // The first factor is 0 half the time, which takes a rotation off again and keeps upright
        // elements in the mix.
        case 11: element->SetRotation(upTo(2) * upTo(360)); break;
        case 12: element->SetPivotX(upTo(80)); break;
        case 13: element->SetFlattenSubtree(upTo(3) == 0); break;
        case 14: Content()->AppendChild(element); break;
        case 15: element->SetShadowExtentOn(upTo(2)), element->SetShadowExtent(upTo(30)); break;
        default: element->SetDrawImage(upTo(2)), element->SetImageById(PictureId::CursorHand);
      }
    }
    ASSERT_EQ(FindMisplaced(), nullptr) << "round " << round;
    ASSERT_TRUE(EqualsFullRepaint()) << "round " << round;
  }
}

// The passes find a long column's rows by position, and the rows are placed on the screen only when
// asked for; whatever breaks their order or moves them must not show.
TEST_F(Compositor, ALongColumnDrawsAsAFullRepaintAndItsRowsOffTheScreenKeepNoSurface) {
  // 90 rows of 32 pixels make a column 2880 high in a viewport of 640, so about 20 rows are in
  // sight at a time and the others lie outside the clip.
  constexpr int kRows = 90;
  constexpr int kPitch = 32;
  std::mt19937 random(11 + GTEST_FLAG_GET(random_seed));
  const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
  CViewElement* viewport = AddBox(Content(), {100, 60, 500, 700}, kBlue);
  viewport->SetClipChildren(true);
  CViewElement* column = Place(CViewElement::Create(viewport), {0, 0, 400, kRows * kPitch});
  std::vector<CViewElement*> rows;
  for (int i = 0; i < kRows; ++i) {
    auto* view = CreateController<CTextView>(column);
    Place(view->GetElement(), Rect::At({0, i * kPitch}, {380, kPitch - 2}));
    view->GetElement()->SetBackgroundColor(WithAlpha(random(), kOpaque));
    view->SetText(u"A row");
    AddBox(view->GetElement(), {340, 4, 370, 24}, WithAlpha(random(), kOpaque));
    rows.push_back(view->GetElement());
  }

  // As a list's layout would, which puts the column in order again.
  const auto layOut = [column] {
    // Follows the siblings as they now stand, not `rows`, so that a row starts where the sibling
    // before it ends. A hidden row still takes up its height.
    int y = 0;
    for (CViewElement* row = column->GetFirstChild(); row; row = row->GetNextSibling()) {
      row->SetY(y);
      y += row->GetHeight();
    }
  };
  for (int round = 0; round < 80; ++round) {
    // About one round in three goes without the layout, so rows moved or resized earlier stay
    // overlapping or out of order while more changes come.
    if (upTo(3) != 0) layOut();
    for (int change = 0; change < 3; ++change) {
      CViewElement* row = rows[upTo(rows.size())];
      switch (upTo(10)) {
        // With the column at -1000, a pick of 200 gives the row a Y of 1200, which is 200 below
        // the viewport's top.
        case 0: row->SetY(upTo(viewport->GetHeight()) - column->GetY()); break;  // Into sight.
        case 1: row->SetHeight(upTo(3 * kPitch)); break;
        case 2: row->SetVisible(!row->IsVisible()); break;
        case 3: row->BringToFront(); break;
        case 4: row->SetBackgroundColor(WithAlpha(random(), upTo(2) ? kOpaque : 128)); break;
        // Locking may give a surface to a row that is off the screen. By the check at the end of
        // the round, the row must not hold it any more once the screen has been drawn.
        case 5: row->LockPixels(), Instance().ScheduleRender(); break;
        case 6: viewport->SetY(upTo(240) - 120); break;
        // A rotation swings any row into sight; the rows must be found again once it is gone.
        case 7: viewport->SetRotation(upTo(3) == 0 ? 90 : 0); break;
        default: column->SetY(-upTo(kRows * kPitch));
      }
    }
    ASSERT_EQ(FindMisplaced(), nullptr) << "round " << round;
    // Drawn from the dirty rectangles, no row off the screen holds a surface. A child that comes
    // and goes then has the rows found again from where they lie.
    bool surfaceOffScreen = false;
    ASSERT_TRUE(EqualsFullRepaint([&] {
      surfaceOffScreen = std::ranges::any_of(rows, [](const CViewElement* row) {
        const Rect bounds = row->GetBounds();
        // A row that just touches the edge, its bottom at 0 or its top at 768, does not count as
        // off the screen.
        return HoldsSurface(row) && (bounds.bottom < 0 || bounds.top > kScreen.bottom);
      });
      column->RemoveChild(CViewElement::Create(column));
    })) << "round "
        << round;
    // The rule is asked for with an upright viewport alone; while it is turned, a row may keep its
    // surface.
    ASSERT_FALSE(surfaceOffScreen && viewport->GetRotation() == 0) << "round " << round;
  }
}

// A subtree's extent is kept from one change to the next. Each change below alters it, so a move
// of the parent afterwards that missed it would leave part of the child behind on the screen.
TEST_F(Compositor, AParentTakesAlongWhatItsDescendantsHaveBecome) {
  // The two flags set the child's state before the parent's extent is measured, and `change`
  // alters the subtree after that. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  const struct {
    const char* name;
    bool hiddenChild;
    bool clippingChild;
    void (*change)(CViewElement& child, CViewElement& grandchild);
  } cases[] = {
      {"child moved", false, false, [](CViewElement& child, CViewElement&) { child.SetX(150); }},
      {"child resized", false, false,
       [](CViewElement& child, CViewElement&) { child.SetWidth(160); }},
      {"child shown", true, false,
       [](CViewElement& child, CViewElement&) { child.SetVisible(true); }},
      {"child rotated", false, false,
       [](CViewElement& child, CViewElement&) { child.SetRotation(45); }},
      {"grandchild moved", false, false,
       [](CViewElement&, CViewElement& grandchild) { grandchild.SetY(90); }},
      {"grandchild added", false, false,
       [](CViewElement& child, CViewElement&) {
         AddBox(&child, {70, 70, 120, 90}, kRed);
       }},
      {"child stops clipping", false, true,
       [](CViewElement& child, CViewElement&) { child.SetClipChildren(false); }},
  };
  for (const auto& each : cases) {
    CViewElement* parent = AddBox(Content(), {300, 300, 400, 400}, kRed);
    // The child reaches 40 pixels past the parent's right edge and the grandchild 20 past the
    // child's, so the subtree ends at x 160 of the parent. While the child clips, it ends at 140,
    // and a move that still went by 140 would leave a strip 20 wide behind.
    CViewElement* child = AddBox(parent, {80, 20, 140, 80}, kGreen);
    CViewElement* grandchild = AddBox(child, {40, 40, 80, 60}, kBlue);
    child->SetVisible(!each.hiddenChild);
    child->SetClipChildren(each.clippingChild);
    Settle();
    parent->SetY(310);  // Measures the parent's extent.
    Settle();
    each.change(*child, *grandchild);
    Settle();
    parent->SetX(350);
    EXPECT_TRUE(EqualsFullRepaint()) << each.name;
    // Removed so that the next case does not draw over this one's elements.
    Content()->RemoveChild(parent);
  }
}

TEST_F(Compositor, BlitsOnlyWhatChanged) {
  CViewElement* box = AddBox(Content(), {100, 100, 150, 120}, kRed);
  CViewElement* hidden = AddBox(Content(), {0, 0, 50, 50}, kRed);
  CViewElement* outside = AddBox(Content(), {1025, 0, 1100, 50}, kRed);
  hidden->SetVisible(false);
  Settle();
  EXPECT_EQ(PixelsBlitted(), 0u);

  // Values set again as they are, the move of a hidden box and a new colour off the screen must
  // not cost a single pixel, nor may the last of these allocate a surface.
  box->SetBackgroundColor(kRed);
  box->SetPosition({100, 100});
  hidden->SetX(20);
  outside->SetBackgroundColor(kBlue);
  EXPECT_EQ(PixelsBlitted(), 0u);
  EXPECT_FALSE(outside->GetSurface());

  box->SetBackgroundColor(kBlue);
  EXPECT_EQ(PixelsBlitted(), 50u * 20);

  box->SetShadowExtent(10);
  box->SetShadowExtentOn(true);
  // The shadow adds 10 pixels on each side of the 50 by 20 box, which makes 70 by 40.
  EXPECT_EQ(PixelsBlitted(), 70u * 40);

  outside->SetX(1000);
  // Of the box's 75 columns, those from 1000 to 1023 are on the screen. They show the blue that
  // was set while the box was still outside.
  EXPECT_EQ(PixelsBlitted(), 24u * 50);
  EXPECT_EQ(ScreenAt({1010, 10}), kBlue);
}

TEST_F(Compositor, AppliesAlphaClipRotationAndColorMatrix) {
  CViewElement* faded = AddBox(Content(), {0, 0, 100, 100}, kTransparent);
  CViewElement* child = AddBox(faded, {50, 0, 150, 100}, kWhite);
  faded->SetAlpha(128);
  child->SetAlpha(128);
  faded->SetClipChildren(true);

  CViewElement* bar = AddBox(Content(), {200, 140, 300, 160}, kRed);
  AddBox(bar, {80, 0, 100, 20}, kBlue);
  // The pivot is the bar's centre, (250, 150) on the screen, so a quarter turn makes it cover x
  // 240 to 260 and y 100 to 200. The blue end, 30 to 50 pixels right of the pivot, goes to y 180
  // to 200: the turn is clockwise.
  bar->SetPivotX(50);
  bar->SetPivotY(10);
  bar->SetRotation(90);

  CViewElement* swapped = AddBox(Content(), {400, 0, 420, 20}, kRed);
  // Four rows of five factors, one row for each of red, green, blue and alpha. The first row takes
  // its red from the blue and the third its blue from the red, so the red box comes out blue.
  swapped->SetColorMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  swapped->SetColorMatrixOn(true);
  Settle();

  // 128 * 128 / 255 is 64, and white at 64 over black gives 0x40 in each channel. The child
  // extends to x 150, but its parent clips at 100, so column 99 is the last one coloured.
  EXPECT_EQ(child->GetEffectiveAlpha(), 64);
  EXPECT_EQ(ScreenAt({99, 10}), 0xFF404040);
  EXPECT_EQ(ScreenAt({100, 10}), kBlack);
  EXPECT_EQ(ScreenAt({250, 110}), kRed);
  EXPECT_EQ(ScreenAt({250, 190}), kBlue);
  EXPECT_EQ(ScreenAt({210, 150}), kBlack);
  EXPECT_EQ(ScreenAt({410, 10}), kBlue);
}

TEST_F(Compositor, BlursTheBackdropOnceAndTakesTheBlurAwayAgain) {
  AddBox(Content(), {0, 0, 100, 768}, kWhite);
  CViewElement* popup = AddBox(Content(), {400, 300, 500, 400}, kRed);
  popup->SetBackdropBlur(true);
  Settle();
  // A second render with the blur already in place. Blurring the blurred pixels again would change
  // the value expected at (100, 10), which lies far from the popup. The popup stays sharp on top,
  // down to its corner pixel.
  popup->SetBackgroundColor(kBlue);
  Settle();
  EXPECT_EQ(ScreenAt({100, 10}), 0xFF797979);  // Ten of the 21 pixels are white.
  EXPECT_EQ(ScreenAt({400, 300}), kBlue);

  popup->SetVisible(false);
  Settle();
  EXPECT_EQ(ScreenAt({100, 10}), kBlack);
}

TEST_F(Compositor, SkipsTheDrawingOfASurfaceThatCannotBeAllocated) {
  auto* view = CreateController<CTextView>(Content());
  Place(view->GetElement(), {0, 0, 800, 600})->SetBackgroundColor(kRed);
  view->GetElement()->SetBoxShadow(true);
  view->SetText(u"No room");
  // At four bytes a pixel the view's surface needs 800 * 600 * 4 = 1,920,000 bytes, more than the
  // 1,048,576 allowed from here on. The background must still fill its area without that surface.
  fake::gLargestPoolAllocation = 1 << 20;
  Settle();
  EXPECT_EQ(CountOnScreen(kRed, {0, 280, 100, 320}), 100 * 40);
  EXPECT_TRUE(view->GetElement()->LockPixels().empty());
}

TEST_F(Compositor, RestoresTheCapturedScreen) {
  CViewElement* box = AddBox(Content(), {10, 10, 20, 20}, kRed);
  Settle();
  CGopBlitter::GetInstance().CaptureScreen();
  box->SetBackgroundColor(kBlue);
  Settle();
  CGopBlitter::GetInstance().RestoreScreen();
  // Read without another Settle(). The box itself is still blue; the red comes from the captured
  // screen.
  EXPECT_EQ(ScreenAt({15, 15}), kRed);
}

}  // namespace
}  // namespace qx
