/*
 * Checks how page containers move the focus between their items, what they let out at their edges,
 * and how their ticks and transitions run. The tests build pages on Content() or inside an
 * Enclosure, send keys through the desktop or straight to the page, and read the focus back as an
 * index into the items. Transitions share gTimedRefreshEnabled, a global that must be true again
 * once a page has finished or is gone.
 */
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/widgets/containers/animated_page_container.h"
#include "toolkit/widgets/containers/horizontal_list_container.h"
#include "toolkit/widgets/containers/setup_page_container.h"

namespace qx {
namespace {

using namespace Property;
using enum KEY_ACTION;

// Notes what leaves the page inside it.
class Enclosure : public CWidget {
 public:
  using CWidget::CWidget;
  CViewElement* GetChildHost() const override { return GetElement(); }
  void OnNotify(Notify code) override { last = code; }

  std::optional<Notify> last;
};

TEST_F(WidgetTest, TheEdgePolicyDecidesWhatLeavesANestedPage) {
  // What a key does on the first or the last of three items.
  enum Outcome { Wraps, Leaves, Stays };
  const KEY_ACTION keys[] = {Left, Up, Right, Down, Tab};
  const struct {
    EdgePolicy policy;
    Outcome outcomes[5];
  } cases[] = {
      {EdgePolicy::Wrap, {Wraps, Wraps, Wraps, Wraps, Leaves}},
      {EdgePolicy::WrapWhenTopLevel, {Leaves, Leaves, Leaves, Leaves, Leaves}},
      {EdgePolicy::Row, {Leaves, Stays, Leaves, Stays, Wraps}},
      {EdgePolicy::LeaveDown, {Wraps, Stays, Wraps, Leaves, Leaves}},
      {EdgePolicy::LeaveUp, {Wraps, Leaves, Wraps, Stays, Leaves}},
      {EdgePolicy::LeaveVertically, {Wraps, Leaves, Wraps, Leaves, Leaves}},
      {EdgePolicy::Closed, {Stays, Stays, Stays, Stays, Leaves}},
      {EdgePolicy::PassAll, {Leaves, Leaves, Leaves, Leaves, Leaves}},
  };
  for (const auto& test : cases) {
    Enclosure* enclosure = Add<Enclosure>(Content());
    const auto items = AddItems(Add<CPageContainer>(enclosure, {{Edges, test.policy}}), 3);
    for (size_t i = 0; i < std::size(keys); ++i) {
      SCOPED_TRACE(testing::Message() << "policy " << &test - cases << ", key " << i);
      // Backward keys start on the first item and the others, Tab among them, on the last, so each
      // key pushes against an edge. A wrap then lands on 2 - from: 0 goes to 2, and 2 to 0.
      const int from = StepOfArrow(keys[i]) == Step::Backward ? 0 : 2;
      Focus(items[from]);
      Press(keys[i]);
      EXPECT_EQ(FocusedIndex(items), test.outcomes[i] == Wraps ? 2 - from : from);
      // The focus stands still both when a key leaves and when it stays, so only the message tells
      // them apart. An earlier key's message may still be in last, hence the comparison with this
      // key's own.
      EXPECT_EQ(enclosure->last == MessageOfKey(keys[i]), test.outcomes[i] == Leaves);
    }
  }
}

TEST_F(WidgetTest, TopLevelPagesAndPopupsCyclePastUnusableItems) {
  CPageContainer* pages[] = {Add<CPageContainer>(Content()),
                             Add<CAnimatedPageContainer>(Add<Enclosure>(Content()))};
  for (CPageContainer* page : pages) {
    const auto items = AddItems(page, 4);
    items[1]->SetState(WIDGET_STATE::Grayed);
    items[3]->SetState(WIDGET_STATE::Hidden);
    Focus(items[0]);
    // Only 0 and 2 are usable: Down passes 1, Right passes 3 and wraps, Up wraps back past 3, and
    // Left passes 1.
    EXPECT_EQ(Walk(items, {Down, Right, Up, Left}), (std::vector{2, 0, 2, 0}));

    // With nothing left to find, the search ends.
    items[0]->SetState(WIDGET_STATE::Grayed);
    items[2]->SetState(WIDGET_STATE::Grayed);
    EXPECT_EQ(Walk(items, {Down}), std::vector{0});
  }
}

TEST_F(WidgetTest, APageMovesThroughTheFocusListAndReportsOtherKeys) {
  CPageContainer* page = Add<CPageContainer>(Content());
  const auto items = AddItems(page, 3);
  Listen(page);
  for (const auto& [key, index] : {std::pair{End, 2}, {Tab, 0}, {Up, 2}, {Left, 1}, {Home, 0}}) {
    EXPECT_TRUE(page->OnKeyAction(key));
    EXPECT_EQ(FocusedIndex(items), index);
  }
  Press(Escape);
  EXPECT_EQ(TakeReports(), (Reports{{WIDGET_EVENT::Cancel, 0}}));

  EXPECT_FALSE(page->OnKeyAction(Space));
  // The value doubles as the answer: a callback that sets it to true marks the key as used, while
  // the recording one left it alone.
  page->SetCallback([](void*, WIDGET_EVENT, WidgetValue& used) { used = true; });
  EXPECT_TRUE(page->OnKeyAction(Space));
}

TEST_F(WidgetTest, APageMayBeDestroyedByItsOwnTick) {
  CPageContainer* page = Add<CAnimatedPageContainer>(Content(), {{TimerPeriod, 10}});
  Listen(page);
  Wait(2050);
  EXPECT_EQ(TakeReports(), Reports(4, {WIDGET_EVENT::Tick}));

  const Weak watched(page);
  DestroyOnReport(page);
  page->StartTransition();
  page->OnTimer(0);
  Wait(2000);
  EXPECT_FALSE(watched);
  // A running transition keeps timed refresh off, so a page destroyed in the middle of one must
  // still turn it back on.
  EXPECT_TRUE(gTimedRefreshEnabled);
}

TEST_F(WidgetTest, TransitionsAlwaysEndAtThePagesOwnPlace) {
  CPageContainer* page = Add<CPageContainer>(Content(), {{X, 40}, {Width, 400}, {Height, 100}});
  const CViewElement* element = page->GetElement();
  page->StartTransition();
  Wait(200);
  // The page slides in from its own width to the right, 40 + 400 = 440. After 200 of a run that is
  // over by 450 it has covered only an eighth, 50 pixels, so it starts slowly.
  EXPECT_NEAR(element->GetX(), 440 - 400 / 8, 8);
  EXPECT_FALSE(gTimedRefreshEnabled);

  // Restarted at about 390, the page must still end at 40, so its resting place cannot be taken
  // from where the element happens to be.
  page->StartTransition();
  Wait(450);
  EXPECT_EQ(element->GetX(), 40);
  EXPECT_TRUE(gTimedRefreshEnabled);

  page->SetFadeOut(true);
  page->StartTransition();
  Wait(200);
  EXPECT_NEAR(element->GetAlpha(), 255 - 255 / 8, 5);
  EXPECT_TRUE(element->PassesPointer()) << "a page that fades out takes no clicks";
  page->FinishTransition();
  EXPECT_FALSE(element->IsVisible());
  EXPECT_EQ(element->GetAlpha(), kOpaque);
  EXPECT_EQ(element->GetX(), 40);
  EXPECT_FALSE(element->PassesPointer()) << "shown again, it takes them";
}

TEST_F(WidgetTest, TabsWrapScrollAndActivateWhereverTheFocusIs) {
  auto* setup = Add<CTelvSetupPageContainer>(Content(), {{Width, 800}, {Height, 600}});
  auto* row = Add<CHorizontalListContainer>(
      setup, {{Width, 250}, {Height, 30}, {ActivateOnMove, true}, {MarkRememberedPath, true}});
  const auto tabs = AddItems(row, 4, {100, 30});
  const auto settings = AddItems(Add<CPageContainer>(setup, {{Edges, EdgePolicy::Row}}), 1);

  Focus(tabs[0]);
  EXPECT_EQ(Walk(tabs, {Left}), std::vector{3});
  Wait(150);
  // Four tabs of 100 do not fit in 250, so the row scrolls until tab 3 ends at its right edge.
  EXPECT_EQ(tabs[3]->GetElement()->GetBounds().right, 250);
  EXPECT_EQ(Walk(tabs, {Right, Right}), (std::vector{0, 1}));
  Wait(150);
  EXPECT_EQ(tabs[0]->GetElement()->GetAbsoluteX(), 0);
  EXPECT_EQ(tabs[1]->activations, 1);

  Listen(setup);
  settings[0]->BindControl(&tabs[0]->activations);
  Focus(settings[0]);
  EXPECT_TRUE(tabs[1]->IsHighlighted());
  EXPECT_EQ(
      TakeReports(),
      (Reports{{WIDGET_EVENT::FocusedItemChanged, WidgetValue::OfRecord(&tabs[0]->activations)}}));
  // The focus is in the settings page, whose Row policy lets Right out, so the move goes on from
  // the remembered tab 1 to 2.
  EXPECT_EQ(Walk(tabs, {Right}), std::vector{2});

  row->ApplyProperties({{NoWrap, true}});
  EXPECT_EQ(Walk(tabs, {Right, Right, Left, Left, Left, Left}), (std::vector{3, 3, 2, 1, 0, 0}));
}

}  // namespace
}  // namespace qx
