// The Pinboard's tree column: for each menu that was shown, a list that holds the menu's items as
// tree nodes, a submenu's node holding the items of its target. One of the lists is visible.
//
// The nodes live until the page is built again (ForgetFormTrees, after the page's own block has
// freed what they own). A list that is built while the page is on the screen gets its widgets at
// once.
#pragma once

#include <optional>
#include <vector>

#include "frontend/layout_table.h"
#include "frontend/pages/pinboard_tree.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

inline constexpr UiNodeId kFormTreeNode = 38946;
inline constexpr UiNodeId kSubmenuItemNode = 38942;  // A submenu whose target's items it holds.
inline constexpr UiNodeId kTreeItemNode = 38943;
// The part of a tree node that shows its title; its rows follow.
inline constexpr int kTreeHeaderHeight = 23;

struct PINBOARD_FORM_TREE {
  // The menu's page: the menus of several formsets may share a form id.
  PageKey page = kNoPageKey;
  UI_NODE* list = nullptr;
  std::vector<PINBOARD_ITEM> items;
  std::vector<UI_NODE*> itemNodes;  // In the order of `items`.
  bool allExpanded = false;         // What the tree tools did last to this tree.
};

// Drops the lists, whose nodes the page's block no longer holds.
void ForgetFormTrees();

// The list of the menu of that page, once it was built; else null.
PINBOARD_FORM_TREE* FindFormTree(PageKey page);
// The list that is visible; null before a menu was shown.
PINBOARD_FORM_TREE* FindVisibleFormTree();

// Appends the list of the page's tree under `holder`, styled by `styles`, hidden.
PINBOARD_FORM_TREE& BuildFormTree(UI_NODE& holder, const SETUP_PAGE& page, StyleTable styles);

// Hides every other list, shows this one in front and focuses its first item.
void ShowFormTree(PINBOARD_FORM_TREE& tree);

// The item of the visible tree that has the focus.
std::optional<size_t> FocusedTreeRow();

// The first item (Backward) or the last (Forward) of the visible tree whose header is in view.
UI_NODE* TreeItemInView(Step end);

}  // namespace qx
