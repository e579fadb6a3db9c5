// The Pinboard page, "Setup Tree Map" and "Pinboard & Shortcut": the top-level menus, the
// tree of the chosen menu, and the favourites. The tree's submenus open and close; Enter or a click
// on a tree item's title pins it, F4 or a click on the mark at its right edge shows its help.
// Delete, Enter or a click on a favourite removes it, F4 or a click on its mark goes to its
// setting on the advanced page. "Delete All" and "Recover Default" edit the whole list; Esc and
// "Exit (ESC)" go back to the advanced page.
//
// The list is read at the first entry into the setup pages (LoadPinboard). The page is opened by
// F3 on the advanced page or by its frame's Pinboard button, and is built anew each time, from the
// engine's pages as they are then.
#pragma once

#include <string>
#include <vector>

#include "frontend/ui_node.h"

namespace qx {

// Reads "PinList" and builds the page, once.
void LoadPinboard();
// Builds and shows the page with the tree of the menu shown first.
void OpenPinboard();
// F3 and the advanced frame's Pinboard button: OpenPinboard, while the advanced page is shown.
void OpenPinboardOverAdvancedPage();
// Shows the tree of that menu; nothing happens for a form that is no menu. Of menus of several
// formsets that share the form id, the first is taken.
void ShowPinboardForm(EFI_FORM_ID formId);
// Shows the tree of the menu in that row of the menu column.
void ShowPinboardMenu(size_t row);

// What the page's three columns show; empty before LoadPinboard.
UI_NODE* PinboardRoot();
std::vector<std::u16string> PinboardMenuRows();
const std::vector<std::u16string>& PinboardTreeRows();
const std::vector<std::u16string>& PinboardFavouriteRows();

// The page's actions, by row of the column that they are taken in.
void AddPinboardItem(size_t treeRow);
// Pins the item; nothing changes when it is pinned already, or when its entry would name another
// driver's setting (its page shares the form id with an earlier one).
void AddPinboardControl(const SETUP_CONTROL& control);
void RemoveFavouriteItem(size_t favouriteRow);
void GoToFavourite(size_t favouriteRow);
void DeleteAllFavourites();
void RecoverDefaultFavourites();

// The tree tools, on the tree that is shown. The first expands every node of the tree, or collapses
// them when it expanded them last, and offers the other next; both start again at the tree's top.
// The others move the focus through the tree until it has scrolled by a page, or as far as it goes.
void TreeMapExpandCollapse();
void TreeMapPageUp();
void TreeMapPageDown();

// The advanced frame's Pinboard button, a hover-and-click button: a click (no hover code) opens
// the page as F3 does, and "Edit the Pinboard list" shows under the pointer while it rests there.
void PinboardButtonCallback(UI_NODE_BINDING& binding, const uint64_t* hover);

// Sets the role handlers and the page services' Pinboard entries; once, at the start.
void RegisterPinboardPage();

}  // namespace qx
