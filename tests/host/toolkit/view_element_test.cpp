/*
 * Checks the element tree: layout, alignment and clipping, the search for the next focusable
 * child, messages between controllers, and replacing the whole tree. Most tests change one
 * property and then read the positions that follow from it, which shows that dependent elements
 * are updated by the change itself. Probes come in where highlight, message or pointer events
 * matter.
 */
#include "tests/host/toolkit/probe.h"

namespace qx {
namespace {

using ViewElement = ProbeTest;

// Stacks the visible children from top to bottom and records how deeply its own calls nest, since
// moving a child or fitting the container can start another layout before this one is done.
class CColumn : public CLayoutManager {
 public:
  void Relayout(CViewElement* container) override {
    deepest = std::max(deepest, ++depth_);
    int y = 0;
    for (auto* child = container->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (!child->IsVisible() || child->IsExcludedFromLayout()) continue;
      child->SetY(y);
      y += child->GetHeight();
    }
    --depth_;
  }

  void OnChildRemoved(CViewElement* container, CViewElement* child) override {
    // The removed child can still be read here, and its height is kept to prove it.
    removedHeight = child->GetHeight();
    Relayout(container);
  }

  int deepest = 0;
  int removedHeight = 0;

 private:
  int depth_ = 0;
};

TEST_F(ViewElement, ALayoutFollowsItsChildrenWithoutNestingDeeply) {
  CViewElement* list = Place(CViewElement::Create(Content()), {0, 5, 100, 5});
  const auto column = MakeRef<CColumn>();
  list->SetLayoutManager(column);
  list->SetFitHeight(true);
  for (int i = 0; i < 100; ++i) CViewElement::Create(list)->SetHeight(10);
  CViewElement* last = list->GetLastChild();
  EXPECT_EQ(list->GetHeight(), 1000);

  list->GetFirstChild()->SetHeight(30);
  // One child of 30 and 98 of 10 lie above the last, which makes 1010, and the list itself starts
  // at 5.
  EXPECT_EQ(last->GetAbsoluteY(), 1015);
  list->RemoveChild(list->GetFirstChild());
  EXPECT_EQ(column->removedHeight, 30);
  list->GetFirstChild()->SetVisible(false);
  // Of the 99 children left, the first is hidden and takes no room, so 97 lie above the last.
  EXPECT_EQ(last->GetY(), 970);
  EXPECT_EQ(list->GetHeight(), 980);
  EXPECT_LE(column->deepest, 2);

  list->ReorderChildren(std::array{last});
  list->RunLayout();
  EXPECT_EQ(last->GetY(), 0);
}

TEST_F(ViewElement, AlignsInItsParentAndStaysInsideTheClippingOne) {
  CViewElement* parent = Place(CViewElement::Create(Content()), {100, 100, 300, 200});
  CViewElement* child = Place(CViewElement::Create(parent), {0, 0, 51, 20});
  child->SetAlignmentOffsetY(5);
  child->SetHorizontalAlignment(Alignment::Centre);
  child->SetVerticalAlignment(Alignment::End);
  parent->SetSize({400, 50});
  // Across, (400 - 51) / 2 is 174 after rounding down, plus 100 for the parent. Down, the offset
  // counts inwards from the end: 50 - 20 - 5 = 25, plus 100.
  EXPECT_EQ(child->GetBounds(), Rect::At({274, 125}, {51, 20}));

  parent->SetClipChildren(true);
  CViewElement* dropDown = Place(CViewElement::Create(parent), {-10, 30, 20, 40});
  dropDown->SetKeepInsideScrollParent(true);
  // At this height it would reach from 130 to 170, past the parent's bottom at 150, so it moves up
  // to 110. Its left edge moves from 90 to 100.
  dropDown->SetHeight(40);
  EXPECT_EQ(dropDown->GetBounds(), (Rect{100, 110, 130, 150}));

  // A child counts from the child origin given before it came, and follows it.
  parent->SetChildOrigin(child);
  CViewElement* follower = CViewElement::Create(parent);
  EXPECT_EQ(follower->GetAbsoluteX(), 274);
  child->SetX(20);
  EXPECT_EQ(follower->GetAbsoluteX(), 120);
  // The child is itself the origin of its parent's children; appending it again must not make it
  // count from itself.
  parent->AppendChild(child);
  EXPECT_EQ(child->GetAbsoluteX(), 120);
}

TEST_F(ViewElement, FocusSearchAndHighlightFollowTheRememberedPath) {
  CViewElement* group = CViewElement::Create(Content());
  CViewElement* a = AddProbe(group, "a")->GetElement();
  CViewElement* b = AddProbe(group, "b")->GetElement();
  CViewElement* c = AddProbe(group, "c")->GetElement();
  EXPECT_EQ(CViewElement::NextFocusable(group), a);
  // With nothing remembered, the search forward starts at the first child and the one backward at
  // the last.
  EXPECT_EQ(CViewElement::PreviousFocusable(group), c);

  group->SetMarkRememberedPath(true);
  for (CViewElement* child : {a, b}) {
    group->SetRememberedChild(child);
    group->UpdateHighlight();
  }
  EXPECT_EQ(TakeLog(), "a.lit a.unlit b.lit");
  // The search begins with the remembered child itself, and passes on to c once b is inactive.
  EXPECT_EQ(CViewElement::NextFocusable(group), b);
  b->SetActive(false);
  EXPECT_EQ(CViewElement::NextFocusable(group), c);

  group->RemoveChild(b);
  // Removing the remembered child clears the memory, so the search starts at the first child
  // again.
  EXPECT_EQ(CViewElement::NextFocusable(group), a);
  EXPECT_EQ(group->GetHighlightedDescendant(), nullptr);
}

TEST_F(ViewElement, AMessageGoesToTheNearestAncestorWithAnOwner) {
  CViewElement* outer = AddProbe(Content(), "outer")->GetElement();
  CViewElement* inner = AddProbe(CViewElement::Create(outer), "inner")->GetElement();
  // Goes past the plain element in between, which has no controller, and does not come back to its
  // sender. The broadcast below reaches outer itself as well as inner.
  inner->SendMessage(Notify::Down);
  outer->BroadcastNotify(Notify::Expand);
  EXPECT_EQ(TakeLog(), "outer.notify outer.notify inner.notify");
}

TEST_F(ViewElement, EnteringSetupAgainReplacesTheWholeTree) {
  for (int entry = 0; entry < 4; ++entry) {
    const Weak old(Content());
    ASSERT_TRUE(CRootController::BringUp({1024, 768}));
    // The weak reference turns empty, so nothing kept the old tree alive.
    EXPECT_FALSE(old);
    Click(AddProbe(Content(), "a", {0, 0, 10, 10})->GetElement());
    EXPECT_NE(TakeLog().find("a.click"), std::string::npos);
  }
}

}  // namespace
}  // namespace qx
