#include "frontend/pages/pinboard_form_trees.h"

#include <algorithm>
#include <deque>

#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/containers/tree_node_container.h"

namespace qx {
namespace {

struct FORM_TREES {
  std::deque<UI_NODE> nodes;  // Linked below the page's tree, which frees what they own.
  std::deque<PINBOARD_FORM_TREE> trees;
};

// Never destroyed: the page's tree, which links these nodes, may be freed after them at exit.
FORM_TREES& gTrees = *new FORM_TREES;

UI_NODE& AddNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id, UI_ROLE role) {
  UI_NODE& node = gTrees.nodes.emplace_back();
  node.widgetType = type;
  node.id = id;
  node.dirty = UI_DIRTY_LEVEL::Display;
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = role;
  binding->item = std::make_unique<UI_ITEM_DATA>();
  node.binding.Own(std::move(binding));
  AppendUiNodeChild(parent, node);
  return node;
}

// A submenu holds the items that follow it one level deeper.
bool HoldsRows(std::span<const PINBOARD_ITEM> items, size_t index) {
  return items[index].expanded && index + 1 < items.size() &&
         items[index + 1].depth > items[index].depth;
}

void AddItemNodes(PINBOARD_FORM_TREE& tree) {
  // The node that each depth's items go into; the items come depth first.
  std::vector<UI_NODE*> parents{tree.list};
  for (size_t index = 0; index < tree.items.size(); ++index) {
    const PINBOARD_ITEM& item = tree.items[index];
    parents.resize(std::min<size_t>(parents.size(), item.depth + 1u));
    const bool holder = HoldsRows(tree.items, index);
    UI_NODE& node = AddNode(*parents.back(), WIDGET_TYPE::TreeNodeContainer,
                            holder ? kSubmenuItemNode : kTreeItemNode, UI_ROLE::PinboardTreeItem);
    node.valueKind = VALUE_KIND::Text;
    node.reportsEvents = true;
    node.Binding()->control = BoundControl::OfEngine(*item.control);
    tree.itemNodes.push_back(&node);
    if (holder) parents.push_back(&node);
  }
}

bool IsShown(const UI_NODE& item, const UI_NODE& list) {
  for (const CViewElement* element = item.element; element != list.element;
       element = element->GetParent()) {
    if (!element || !element->IsVisible()) return false;
  }
  return true;
}

void SetShown(PINBOARD_FORM_TREE& tree, bool shown) {
  if (tree.list->element) tree.list->element->SetVisible(shown);
}

}  // namespace

void ForgetFormTrees() {
  gTrees.trees.clear();
  gTrees.nodes.clear();
}

PINBOARD_FORM_TREE* FindFormTree(PageKey page) {
  const auto tree = std::ranges::find(gTrees.trees, page, &PINBOARD_FORM_TREE::page);
  return tree == gTrees.trees.end() ? nullptr : &*tree;
}

PINBOARD_FORM_TREE* FindVisibleFormTree() {
  for (PINBOARD_FORM_TREE& tree : gTrees.trees) {
    if (tree.list->element && tree.list->element->IsVisible()) return &tree;
  }
  return nullptr;
}

PINBOARD_FORM_TREE& BuildFormTree(UI_NODE& holder, const SETUP_PAGE& page, StyleTable styles) {
  PINBOARD_FORM_TREE& tree = gTrees.trees.emplace_back();
  tree.page = page.key;
  tree.items = BuildPinboardTree(page);
  tree.list = &AddNode(holder, WIDGET_TYPE::VerticalListContainer, kFormTreeNode,
                       UI_ROLE::PinboardFormTree);
  AddItemNodes(tree);
  ApplyStyleTable(*tree.list, styles);
  if (holder.element) {
    CreateUiNodeWidgets(*tree.list);
    RunUiNodeTreePass(*tree.list, UiPass::Properties);
    ApplyUiNodeDirtyLevel(*tree.list);
  }
  SetShown(tree, false);
  return tree;
}

void ShowFormTree(PINBOARD_FORM_TREE& tree) {
  for (PINBOARD_FORM_TREE& other : gTrees.trees) SetShown(other, &other == &tree);
  if (!tree.list->element) return;
  tree.list->element->BringToFront();
  if (!tree.itemNodes.empty() && tree.itemNodes.front()->element) {
    CDesktop::GetInstance().SetFocus(tree.itemNodes.front()->element);
  }
}

std::optional<size_t> FocusedTreeRow() {
  const PINBOARD_FORM_TREE* tree = FindVisibleFormTree();
  if (!tree) return std::nullopt;
  const CViewElement* focused = CFocusList::GetInstance().Query(FocusQuery::Focused);
  if (!focused) return std::nullopt;
  // The node whose header has the focus, or the node that holds the focused element.
  const auto* node = OwnerAs<CTreeNodeContainer>(focused);
  if (!node) node = FindEnclosing<CTreeNodeContainer>(focused);
  if (!node) return std::nullopt;
  const auto item = std::ranges::find(tree->itemNodes, node->GetElement(), &UI_NODE::element);
  if (item == tree->itemNodes.end()) return std::nullopt;
  return static_cast<size_t>(item - tree->itemNodes.begin());
}

UI_NODE* TreeItemInView(Step end) {
  const PINBOARD_FORM_TREE* tree = FindVisibleFormTree();
  if (!tree || !tree->list->widget) return nullptr;
  const CViewElement* viewport = tree->list->widget->GetChildHost()->GetParent();
  const int top = viewport->GetAbsoluteY();
  const int bottom = top + viewport->GetHeight();
  UI_NODE* found = nullptr;
  for (UI_NODE* item : tree->itemNodes) {
    if (!IsShown(*item, *tree->list)) continue;
    const int y = item->element->GetAbsoluteY();
    if (y < top || y + kTreeHeaderHeight > bottom) continue;
    found = item;
    if (end == Step::Backward) break;
  }
  return found;
}

}  // namespace qx
