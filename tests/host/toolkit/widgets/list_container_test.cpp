// The vertical list, its scroll view, and the rows and trees that it holds.
#include <random>
#include <ranges>

#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/widgets/containers/flow_container.h"
#include "toolkit/widgets/containers/tree_node_container.h"
#include "toolkit/widgets/containers/vertical_list_container.h"
#include "toolkit/widgets/controls/setting_row.h"

namespace qx {
namespace {

using namespace Property;
using enum KEY_ACTION;

class ListTest : public WidgetTest {
 protected:
  static constexpr Rect kViewport{0, 100, 300, 200};

  int Scrolled() const { return -list_->GetChildHost()->GetY(); }

  CScrollView* ScrollView() const {
    return static_cast<CScrollView*>(list_->GetChildHost()->GetParent()->GetOwner());
  }

  CTreeNodeContainer* AddNode(CWidget* parent, bool expandable = false) {
    return Add<CTreeNodeContainer>(
        parent, {{Width, 300}, {FitHeight, true}, {Expandable, expandable}, {InputEnabled, true}});
  }

  void PressScanCode(uint16_t scanCode) {
    fake::Keyboard().waiting.push_back({{scanCode, 0}, {}});
    Settle();
  }

  CVerticalListContainer* list_ =
      Add<CVerticalListContainer>(Content(), {{Y, 100}, {Width, 300}, {Height, 100}});
};

TEST_F(ListTest, RowsStackInTheOrderTheyWereAdded) {
  list_->ApplyProperties({{StartOffset, 10}, {Gap, 5}});
  const auto rows = AddItems(list_, 4, {300, 20});
  rows[1]->SetState(WIDGET_STATE::Hidden);
  rows[0]->GetElement()->BringToFront();
  list_->GetChildHost()->RemoveChild(rows[2]->GetElement());
  Settle();
  EXPECT_EQ(rows[0]->GetElement()->GetY(), 10);
  EXPECT_EQ(rows[3]->GetElement()->GetY(), 35);
  EXPECT_EQ(list_->GetChildHost()->GetHeight(), 55);

  RestoreSiblingOrder(rows[0]->GetElement());
  EXPECT_EQ(list_->GetChildHost()->GetFirstChild(), rows[0]->GetElement());
}

TEST_F(ListTest, EveryMoveKeepsTheFocusedRowInView) {
  const auto rows = AddItems(list_, 200, {300, 30});
  Focus(rows[0]);
  const auto expectInView = [&](int index) {
    Wait(150);
    ASSERT_EQ(FocusedIndex(rows), index);
    EXPECT_TRUE(kViewport.Contains(rows[index]->GetElement()->GetBounds())) << index;
  };
  const std::pair<KEY_ACTION, int> moves[] = {{End, 199},    {Down, 199}, {PageUp, 194},
                                              {Home, 0},     {Up, 0},     {PageDown, 4},
                                              {PageDown, 7}, {Up, 6},     {Up, 5}};
  for (const auto& [key, index] : moves) {
    Press(key);
    expectInView(index);
  }

  // Quicker than the scrolling, and turning back in the middle of it.
  for (int i = 0; i < 20; ++i) Pointer({}, PointerState::WheelDown);
  for (int i = 0; i < 3; ++i) Pointer({}, PointerState::WheelUp);
  expectInView(22);
}

// A long list's rows are found by their position and placed on the screen when asked for. After
// any mix of moves, what is drawn, where the pointer lands and which row a click focuses must be
// what they would be on a screen made afresh, and no row off the screen may keep a surface.
TEST_F(ListTest, ALongListDrawsPointsAndFocusesAsAFreshScreenWouldAfterAnyMoves) {
  constexpr int kRows = 300;
  constexpr int kScreenHeight = 768;
  constexpr int kHotZoneX = 290;
  std::mt19937 random(13 + GTEST_FLAG_GET(random_seed));
  const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
  list_->ApplyProperties({{Gap, 3}});
  std::vector<CSettingRow*> rows;
  for (int i = 0; i < kRows; ++i) {
    rows.push_back(Add<CSettingRow>(list_, {{Width, 300}, {Height, 20 + i % 3 * 7}}));
    rows.back()->SetValueKind(VALUE_KIND::Text);
    rows.back()->SetValueData(i % 2 ? u"Memory frequency" : u"Fan speed");
    Listen(rows.back());
  }
  Focus(rows[0]);
  ASSERT_EQ(FindMisplaced(), nullptr);

  // A page brings the row that its edge cuts wholly into view, unless the list ends first, and
  // focuses the first row that begins inside the viewport. Every key leaves the focused row
  // wholly in view.
  const auto firstBegunInView = [&] {
    return *std::ranges::find_if(std::views::iota(0, kRows), [&](int i) {
      return rows[i]->GetElement()->GetAbsoluteY() > kViewport.top;
    });
  };
  const auto rowAcross = [&](int edge) -> const CViewElement* {
    for (const CSettingRow* row : rows) {
      const Rect bounds = row->GetElement()->GetBounds();
      if (bounds.top < edge && bounds.bottom > edge) return row->GetElement();
    }
    return nullptr;
  };
  for (int step = 0; step < 60; ++step) {
    const int move = upTo(9);
    if (move < 6) {
      const int before = Scrolled();
      const bool up = move == 0;
      const CViewElement* cut = rowAcross(up ? kViewport.top : kViewport.bottom);
      Press(std::array{PageUp, PageDown, Up, Down, Home, End}[move]);
      Wait(150);
      const int focused = FocusedIndex(rows);
      ASSERT_GE(focused, 0) << "step " << step;
      EXPECT_TRUE(kViewport.Contains(rows[focused]->GetElement()->GetBounds())) << "step " << step;
      if (move < 2 && Scrolled() != before) {
        EXPECT_EQ(focused, firstBegunInView()) << "step " << step;
        const bool ended = list_->HiddenLength(up ? Step::Backward : Step::Forward) <= 0;
        if (cut && !ended) {
          EXPECT_EQ(up ? cut->GetBounds().bottom : cut->GetBounds().top,
                    up ? kViewport.bottom : kViewport.top)
              << "step " << step;
        }
      }
    } else if (move == 6) {
      Pointer({150, 150}, upTo(2) ? PointerState::WheelUp : PointerState::WheelDown);
    } else if (move == 7) {
      DragAtOnce({150, 150}, {150, 105 + upTo(90)});
    } else {
      // A row that lies wholly in the viewport, at the height of its middle.
      std::vector<int> shown;
      for (int i = 0; i < kRows; ++i) {
        if (kViewport.Contains(rows[i]->GetElement()->GetBounds())) shown.push_back(i);
      }
      ASSERT_FALSE(shown.empty()) << "step " << step;
      const int index = shown[upTo(shown.size())];
      TakeReports();
      Click({kHotZoneX, CentreOf(rows[index]->GetElement()).y});
      Wait(150);
      EXPECT_EQ(FocusedIndex(rows), index) << "step " << step;
      EXPECT_EQ(TakeReports(), Reports({{WIDGET_EVENT::Activate, kRowHotZone}})) << "step " << step;
    }
    Wait(150);
    ASSERT_EQ(FindMisplaced(), nullptr) << "step " << step;
    bool surfaceOffScreen = false;
    ASSERT_TRUE(EqualsFullRepaint([&] {
      surfaceOffScreen = std::ranges::any_of(rows, [](const CSettingRow* row) {
        const Rect bounds = row->GetElement()->GetBounds();
        return (bounds.bottom < 0 || bounds.top > kScreenHeight) && HoldsSurface(row->GetElement());
      });
    })) << "step "
        << step;
    ASSERT_FALSE(surfaceOffScreen) << "step " << step;
  }
}

TEST_F(ListTest, AnEmptyListIgnoresEveryMove) {
  for (const KEY_ACTION key : {Up, Down, PageUp, PageDown, Home, End, HighlightLastRow}) {
    EXPECT_TRUE(list_->OnKeyAction(key));
  }
  Wait(150);
  EXPECT_EQ(Scrolled(), 0);
}

TEST_F(ListTest, ALongListsThumbIsLongEnoughToSeeAndTravelsTheWholeTrack) {
  const auto rows = AddItems(list_, 1000, {300, 40});
  Focus(rows[0]);
  Settle();
  EXPECT_EQ(ScrollView()->GetThumb(), Rect::At({290, 0}, {3, 24}));
  Press(End);
  Wait(150);
  EXPECT_EQ(ScrollView()->GetThumb(), Rect::At({290, 76}, {3, 24}));
}

// A thumb kept longer than its share has a shorter track, and the rows move the more for it.
TEST_F(ListTest, ALongListsThumbStaysUnderThePointer) {
  AddItems(list_, 1000, {300, 40});
  Settle();
  for (const int y : {150, 140, 176, 110}) {
    const int from = 100 + ScrollView()->GetThumb().top + 5;
    DragAtOnce({291, from}, {291, y + 5});
    EXPECT_NEAR(ScrollView()->GetThumb().top, y - 100, 1) << y;
  }
  DragAtOnce({291, 115}, {291, 300});
  EXPECT_EQ(ScrollView()->GetThumb().top, 76);
  EXPECT_EQ(Scrolled(), 39900);
}

TEST_F(ListTest, TheRowsFollowThePointerAndTheThumbDoesToo) {
  const auto rows = AddItems(list_, 10, {300, 40});
  DragAtOnce({50, 190}, {50, 40});
  EXPECT_EQ(Scrolled(), 150);
  EXPECT_EQ(ScrollView()->GetThumb(), Rect::At({290, 37}, {3, 25}));
  EXPECT_EQ(SettledAt({291, 140}), kWhite);

  DragAtOnce({293, 150}, {293, 170});
  EXPECT_EQ(Scrolled(), 230);
  DragAtOnce({50, 190}, {50, 0});
  EXPECT_EQ(Scrolled(), 300);

  // Rows that are one pixel too tall cannot be dragged out of sight.
  for (size_t i = 1; i < rows.size(); ++i) rows[i]->SetState(WIDGET_STATE::Hidden);
  rows[0]->GetElement()->SetHeight(101);
  Settle();
  EXPECT_EQ(Scrolled(), 0);
  DragAtOnce({50, 190}, {50, 0});
  EXPECT_EQ(Scrolled(), 0);
}

TEST_F(ListTest, AFlowRowLightsUpAndReportsTheFocus) {
  constexpr Color kFocused = 0xFF112233;
  constexpr Color kHovered = 0xFF445566;
  std::vector<TestItem*> items;
  for (int i = 0; i < 2; ++i) {
    auto* row = Add<CFlowContainer>(list_, {{Width, 300},
                                            {FitHeight, true},
                                            {TopMargin, 5},
                                            {FocusBackground, kFocused},
                                            {HoverBackground, kHovered}});
    items.push_back(AddItems(row, 1, {100, 30})[0]);
    if (i == 0) Listen(row);
  }
  const Color plain = SettledAt({200, 120});
  EXPECT_EQ(items[1]->GetElement()->GetAbsoluteY(), 145);

  Pointer({10, 120});
  EXPECT_EQ(SettledAt({200, 120}), kHovered);
  Focus(items[0]);
  Pointer({500, 500});
  EXPECT_EQ(SettledAt({200, 120}), kFocused);
  Press(Down);
  EXPECT_EQ(SettledAt({200, 120}), plain);
  EXPECT_EQ(SettledAt({200, 160}), kFocused);
  EXPECT_EQ(TakeReports(),
            (Reports{{WIDGET_EVENT::FocusWithin}, {WIDGET_EVENT::FocusWithin, kFocusLeft}}));
}

TEST_F(ListTest, TheKeysWalkTheVisibleTree) {
  // 0 holds 1, 3 and the grayed 4; 1 holds 2; 5 stands alone.
  std::vector<CTreeNodeContainer*> nodes{AddNode(list_, true)};
  nodes.push_back(AddNode(nodes[0], true));
  for (const int parent : {1, 0, 0}) nodes.push_back(AddNode(nodes[parent]));
  nodes.push_back(AddNode(list_));
  nodes[4]->SetState(WIDGET_STATE::Grayed);
  Settle();

  Focus(nodes[0]);
  EXPECT_EQ(Walk(nodes, {Down, Up, Right, Down, Down}), (std::vector{5, 0, 0, 1, 3}));
  EXPECT_EQ(Walk(nodes, {Up, Right, Down, Down, Down}), (std::vector{1, 1, 2, 3, 5}));
  EXPECT_EQ(nodes[0]->GetElement()->GetHeight(), 4 * 23);
  EXPECT_EQ(nodes[2]->GetElement()->GetAbsoluteX(), 40);
  EXPECT_EQ(nodes[5]->GetElement()->GetBounds().bottom, kViewport.bottom);
  EXPECT_EQ(Walk(nodes, {Up, Up, PageUp, PageDown}), (std::vector{3, 2, 0, 5}));

  list_->GetElement()->BroadcastNotify(Notify::Collapse);
  Settle();
  EXPECT_EQ(list_->GetChildHost()->GetHeight(), 2 * 23);
  EXPECT_EQ(Scrolled(), 0);
  EXPECT_FALSE(nodes[0]->IsFocused());

  // A row that has been removed is not reached again.
  nodes[0]->GetChildHost()->RemoveChild(nodes[1]->GetElement());
  nodes.erase(nodes.begin() + 1, nodes.begin() + 3);
  nodes[0]->GetChildHost()->GetLayoutManager()->LinkItems(nodes[0]->GetChildHost());
  EXPECT_EQ(Walk(nodes, {Up, Right, Down}), (std::vector{0, 0, 1}));
}

// A page key moves nothing where there is nothing to page to: down in a tree shorter than the
// list, up at the top of any tree.
TEST_F(ListTest, PagingATreeStopsWhereNothingIsHidden) {
  const struct {
    int nodes;
    KEY_ACTION key;
  } cases[] = {{3, PageDown}, {3, PageUp}, {8, PageUp}};
  for (const auto& test : cases) {
    std::vector<CTreeNodeContainer*> nodes;
    for (int i = 0; i < test.nodes; ++i) nodes.push_back(AddNode(list_));
    Settle();
    Focus(nodes[1]);
    EXPECT_EQ(Walk(nodes, {test.key}), std::vector{1}) << test.nodes;
    EXPECT_EQ(Scrolled(), 0);
    for (CTreeNodeContainer* node : nodes) list_->GetChildHost()->RemoveChild(node->GetElement());
  }
}

// The arrow toggles; the title and Enter choose the node, and its hot zone reports apart.
TEST_F(ListTest, ATreeNodeTogglesOnItsArrowAndReportsItsTitleAndHotZoneApart) {
  CTreeNodeContainer* node = AddNode(list_, true);
  Listen(node);
  Focus(node);
  Settle();
  Click({20, 110});
  EXPECT_TRUE(node->IsExpanded());
  EXPECT_EQ(TakeReports(), Reports{});
  const Reports chosen{{WIDGET_EVENT::Activate, kNodeChosen}};
  const Reports mark{{WIDGET_EVENT::Activate, kNodeMarkClicked}};
  const struct {
    Point at;
    Reports reports;
  } clicks[] = {
      {{21, 110}, chosen},
      {{257, 110}, chosen},
      {{270, 100}, {}},
      {{258, 110}, mark},
  };
  for (const auto& [at, reports] : clicks) {
    Click(at);
    EXPECT_EQ(TakeReports(), reports) << at.x << "," << at.y;
  }
  EXPECT_TRUE(node->IsExpanded()) << "only the arrow toggles";
  Press(Enter);
  EXPECT_EQ(TakeReports(), chosen);
}

TEST_F(ListTest, ASettingRowTellsItsGesturesApart) {
  auto* row = Add<CSettingRow>(list_, {{Width, 300}, {Height, 24}});
  Listen(row);
  Focus(row);
  const Reports hotZone{{WIDGET_EVENT::Activate, kRowHotZone}};
  const Reports shortcut{{WIDGET_EVENT::Activate, kRowShortcut}};

  Click({277, 105});
  Pointer({278, 105}, PointerState::Third);
  Press(Enter);
  EXPECT_EQ(TakeReports(), Reports{});
  Click({278, 105});
  EXPECT_EQ(TakeReports(), hotZone);
  Pointer({277, 105}, PointerState::Third);
  EXPECT_EQ(TakeReports(), shortcut);
  PressScanCode(SCAN_DELETE);
  EXPECT_EQ(TakeReports(), hotZone);
  PressScanCode(SCAN_F4);
  EXPECT_EQ(TakeReports(), shortcut);

  // Deleting a favourite rebuilds the list from inside the report.
  const Weak watched(row);
  DestroyOnReport(row);
  row->Activate();
  EXPECT_FALSE(watched);
}

}  // namespace
}  // namespace qx
