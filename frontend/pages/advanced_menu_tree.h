// The menu tree of the advanced page: a page node for each engine page, holding a backdrop and the
// control list, whose rows are the page's controls. Shared by the favourites tab.
#pragma once

#include "forms/model/setup_page.h"
#include "frontend/ui_node.h"

namespace qx {

// The page node of an engine page under the page area: its backdrop, its control list and, for a
// page below a top page, the back row. Null when memory ran out.
UI_NODE* AddPageNode(UI_NODE& pageArea, const SETUP_PAGE& page, bool backRow);

// The control list of a page node.
UI_NODE* ControlListOf(UI_NODE& pageNode);

// Appends a control's row to a control list; null for a control that shows nothing (checks have
// no opcode and no row).
UI_NODE* AddControlRow(UI_NODE& list, const BoundControl& control, EFI_FORM_ID formId);

// The page nodes of every engine page with a key in [first, end) that is shown and not built yet.
void BuildPageNodes(UI_NODE& pageArea, PageKey first, PageKey end);

// Whether the advanced page skips the engine page (no handle, the internal form, the root form of
// the platform's front page unless a boot flow asked for a start page).
bool IsSkippedPage(const SETUP_PAGE& page);

// The refresh countdown that a control's row starts with, in page ticks; 0 is never.
uint8_t InitialRefreshCountdown(const SETUP_CONTROL& control, EFI_FORM_ID formId);

// The engine's page key of the main page (form 10001), once a tree was built; kNoPageKey before.
extern PageKey gMainPageKey;

// Whether the engine page is a top page: one of the root page or of the main page, which the tab
// bar shows as a tab and from which the way down to a page starts. A page below one has a back
// row.
bool IsTopPage(const SETUP_PAGE& page);

// The styles of the control lists and their rows, which a rebuilt list is given again.
void StyleControlList(UI_NODE& list);

}  // namespace qx
