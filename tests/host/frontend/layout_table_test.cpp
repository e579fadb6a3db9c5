// Layout tables into node trees, style tables into properties, and what freeing a tree frees.
#include "frontend/layout_table.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/widgets/properties.h"

namespace qx {
namespace {

using namespace Property;

enum : UiNodeId { kRoot = 1, kTitle, kList, kOk, kCancel, kUnstyled };

int gActivations = 0;
void CountActivation(UI_NODE_BINDING& /*binding*/) {
  ++gActivations;
}

// The Cancel row comes before the row of its parent; the children keep the order of the rows.
constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::FrameContainer, .own = 10, .node = kRoot},
    {.text = StringId::Enabled,
     .valueKind = VALUE_KIND::Text,
     .widget = WIDGET_TYPE::Label,
     .parent = 10,
     .own = 11,
     .node = kTitle},
    {.text = StringId::Disabled,
     .widget = WIDGET_TYPE::PushButton,
     .parent = 12,
     .own = 14,
     .node = kCancel,
     .reportsEvents = true},
    {.widget = WIDGET_TYPE::VerticalListContainer,
     .parent = 10,
     .own = 12,
     .node = kList,
     .record = VALUE_RECORD_KIND::Options},
    {.activate = CountActivation,
     .widget = WIDGET_TYPE::PushButton,
     .parent = 12,
     .own = 13,
     .node = kOk,
     .role = UI_ROLE::ReadOnlyButton},
    {.widget = WIDGET_TYPE::Label, .parent = 10, .own = 15, .node = kUnstyled},
};

constexpr PROPERTY_RECORD kRootStyle[] = {
    {X, -8}, {Width, 1024}, {Height, 786}, {TextSize, 17}, {TextColor, 0xFF102030}};
constexpr PROPERTY_RECORD kLaterRootStyle[] = {{Width, 10}};
constexpr PROPERTY_RECORD kOkStyle[] = {{MinimumHeight, 30}, {InsetY, 12}};

constexpr STYLE_RUN kStyles[] = {
    {kRoot, kRootStyle}, {kTitle, {}}, {kOk, kOkStyle}, {kRoot, kLaterRootStyle}};

std::vector<UiNodeId> ChildIds(const UI_NODE& node) {
  std::vector<UiNodeId> ids;
  for (const UI_NODE* child = node.firstChild; child; child = child->next) ids.push_back(child->id);
  return ids;
}

using LayoutTest = FrontEndTest;

TEST_F(LayoutTest, RowsBecomeLinkedNodesWithItemBindings) {
  UiNodeBlock block = BuildLayoutTree(kRows, kStyles);
  ASSERT_EQ(block.size(), std::size(kRows));
  UI_NODE& root = block.Root();
  EXPECT_EQ(ChildIds(root), (std::vector<UiNodeId>{kTitle, kList, kUnstyled}));
  UI_NODE* list = FindUiNodeById(root, kList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ChildIds(*list), (std::vector<UiNodeId>{kCancel, kOk}));
  EXPECT_EQ(list->valueRecordKind, VALUE_RECORD_KIND::Options);

  UI_NODE* ok = FindUiNodeById(root, kOk);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->parent, list);
  EXPECT_EQ(ok->previous, FindUiNodeById(root, kCancel));
  EXPECT_EQ(ok->tableId, 13u);
  EXPECT_EQ(ok->Binding()->kind, UI_BINDING_KIND::Item);
  EXPECT_EQ(ok->Role(), UI_ROLE::ReadOnlyButton);
  EXPECT_TRUE(ok->reportsEvents);
  ok->Binding()->item->activate(*ok->Binding());
  EXPECT_EQ(gActivations, 1);

  const UI_NODE* title = FindUiNodeById(root, kTitle);
  EXPECT_EQ(title->Binding()->item->text, IdOf(StringId::Enabled));
  EXPECT_EQ(title->valueKind, VALUE_KIND::Text);
  EXPECT_FALSE(title->reportsEvents);
  EXPECT_TRUE(FindUiNodeById(root, kCancel)->reportsEvents);

  ForEachUiNode(root, [](const UI_NODE& node) { EXPECT_EQ(node.dirty, UI_DIRTY_LEVEL::Display); });
}

TEST_F(LayoutTest, FindByIdSkipsTheRootAndFindByBindingDoesNot) {
  UiNodeBlock block = BuildLayoutTree(kRows, kStyles);
  UI_NODE& root = block.Root();
  EXPECT_EQ(FindUiNodeById(root, kRoot), nullptr);
  EXPECT_EQ(FindUiNodeByBinding(root.Binding(), root), &root);
  UI_NODE* ok = FindUiNodeById(root, kOk);
  EXPECT_EQ(FindUiNodeByBinding(ok->Binding(), root), ok);
  EXPECT_EQ(FindUiNodeById(root, 999), nullptr);
}

TEST_F(LayoutTest, RemovingAChildJoinsItsNeighbours) {
  UiNodeBlock block = BuildLayoutTree(kRows, kStyles);
  UI_NODE& root = block.Root();
  UI_NODE& list = *FindUiNodeById(root, kList);
  RemoveUiNodeChild(root, list);
  EXPECT_EQ(ChildIds(root), (std::vector<UiNodeId>{kTitle, kUnstyled}));
  EXPECT_EQ(list.parent, nullptr);
  UI_NODE& title = *FindUiNodeById(root, kTitle);
  RemoveUiNodeChild(root, title);
  EXPECT_EQ(ChildIds(root), (std::vector<UiNodeId>{kUnstyled}));
  EXPECT_EQ(root.firstChild->previous, nullptr);
  AppendUiNodeChild(root, list);
  EXPECT_EQ(ChildIds(root), (std::vector<UiNodeId>{kUnstyled, kList}));
}

TEST_F(LayoutTest, StylesAreScaledToTheScreenByTheirProperty) {
  SetUiScreenSize(1920, 1080);
  UiNodeBlock block = BuildLayoutTree(kRows, kStyles);
  UI_NODE& root = block.Root();
  ASSERT_TRUE(root.style);
  const PropertyList& style = *root.style;
  EXPECT_EQ(style.Get(Width), 1920);
  EXPECT_EQ(style.Get(Height), 1105);  // 786 x 1.40625, truncated.
  EXPECT_EQ(style.Get(X), -15);
  EXPECT_EQ(style.Get(TextSize), 23);
  EXPECT_EQ(style.Get(TextColor), 0xFF102030u);
  const PropertyList& ok = *FindUiNodeById(root, kOk)->style;
  EXPECT_EQ(ok.Get(MinimumHeight), 56);  // Scaled across, as the label reads it.
  EXPECT_EQ(ok.Get(InsetY), 16);

  // An empty run empties the list; a node without a run keeps what it had.
  const UI_NODE* title = FindUiNodeById(root, kTitle);
  ASSERT_TRUE(title->style);
  EXPECT_TRUE(title->style->empty());
  EXPECT_FALSE(FindUiNodeById(root, kUnstyled)->style);
  UI_NODE* list = FindUiNodeById(root, kList);
  list->style = PropertyList{{Width, 5}};
  list->dirty = UI_DIRTY_LEVEL::Clean;
  ApplyStyleTable(root, kStyles);
  EXPECT_EQ(list->style->Get(Width), 5);
  EXPECT_EQ(list->dirty, UI_DIRTY_LEVEL::Display);
}

// A control row's bindings all point at one control. An engine control stays the engine's; a
// template copy is shared and freed once, and a borrowed binding stays its owner's.
TEST_F(LayoutTest, FreeingATreeFreesOnlyWhatItOwns) {
  SETUP_CONTROL engine{.type = CONTROL_TYPE::Checkbox, .questionId = 7};
  SETUP_CONTROL pattern{.type = CONTROL_TYPE::Numeric, .questionId = 8};
  UI_NODE_BINDING callers{.role = UI_ROLE::ControlText};
  NodeStore store;
  UI_NODE& root = store.Add(WIDGET_TYPE::VerticalListContainer, 1);
  const BoundControl copy = BoundControl::OfCopy(pattern);
  const auto engineRow = store.AddRow(root, BoundControl::OfEngine(engine),
                                      WIDGET_TYPE::ToggleSwitch, VALUE_KIND::Boolean, 2);
  const auto copyRow = store.AddRow(root, copy, WIDGET_TYPE::Label, VALUE_KIND::Unsigned8, 3);
  UI_NODE& borrower = store.Add(WIDGET_TYPE::ListBox, 4, &root);
  borrower.binding.Borrow(&callers);

  EXPECT_EQ(engineRow.value.Binding()->Control(), &engine);
  EXPECT_TRUE(copy.IsCopy());
  EXPECT_EQ(copyRow.row.Binding()->Control(), copy.Get());
  EXPECT_EQ(copyRow.value.Binding()->Control(), copy.Get());
  EXPECT_NE(copy.Get(), &pattern);

  FreeUiNodeTree(root);
  for (const UI_NODE* node : {&engineRow.row, &engineRow.value, &copyRow.prompt, &borrower}) {
    EXPECT_EQ(node->Binding(), nullptr);
  }
  EXPECT_EQ(engine.questionId, 7);
  EXPECT_EQ(copy.Get()->questionId, 8);  // This test's share is still alive.
  EXPECT_EQ(callers.role, UI_ROLE::ControlText);
}

// Setup entered a second time builds its screen anew; a tree that lives on, with the rows that a
// page hung below it, gets widgets on the new screen and keeps none of the old one's.
TEST_F(LayoutTest, TreesGetNewWidgetsOnANewScreen) {
  NodeStore store;
  UiNodeBlock tree = BuildLayoutTree(kRows, kStyles);
  UI_NODE& added = store.Add(WIDGET_TYPE::Label, kUnstyled, FindUiNodeById(tree.Root(), kList));
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    if (entry > 0) {
      ForgetAllUiNodeWidgets();
      ForgetShownPage();
      ASSERT_TRUE(CRootController::BringUp(CGopBlitter::GetInstance().GetScreenSize()));
    }
    ShowUiPage(&tree.Root(), nullptr);
    Settle();
    ASSERT_NE(tree.Root().element, nullptr);
    EXPECT_EQ(tree.Root().element->GetParent(), Content());
    ASSERT_NE(added.element, nullptr);
    const CViewElement* list = FindUiNodeById(tree.Root(), kList)->element;
    const CViewElement* above = added.element->GetParent();
    while (above && above != list) above = above->GetParent();
    EXPECT_EQ(above, list);
  }
}

// A page that builds its standing tree again in its place, as on every entry into setup, leaves
// only the new tree standing; a language change then marks that one and touches no freed nodes.
TEST_F(LayoutTest, ATreeBuiltAgainLeavesTheOldOneOffTheStandingPages) {
  UiNodeBlock tree;
  for (int entry = 0; entry < 2; ++entry) {
    tree = BuildLayoutTree(kRows, kStyles);
    AddStandingPage(tree.Root());
  }
  UI_NODE& title = *FindUiNodeById(tree.Root(), kTitle);
  title.dirty = UI_DIRTY_LEVEL::Clean;
  MarkStandingPagesDirty();
  EXPECT_EQ(title.dirty, UI_DIRTY_LEVEL::Value);
}

}  // namespace
}  // namespace qx
