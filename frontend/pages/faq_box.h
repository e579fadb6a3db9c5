// The FAQ box: a small panel with the hint that more answers are in the FAQ page, hidden until
// the pointer rests on a page's "Search on FAQ" button. Each page that has the button builds one
// with its own node ids and styles.
#pragma once

#include "frontend/layout_table.h"
#include "frontend/ui_node.h"

namespace qx {

// Makes a node of the box and links it under `parent`; the page that builds the box owns it.
using FaqNodeMaker = UI_NODE& (*)(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id);

struct FAQ_BOX_NODES {
  FaqNodeMaker make;
  UiNodeId box;
  UiNodeId text;
  UI_ROLE role;  // The role of both nodes: a label of the page.
};

// The box under `root`, styled by `styles` and hidden.
UI_NODE& BuildFaqBox(UI_NODE& root, const FAQ_BOX_NODES& nodes, StyleTable styles);
// Shown in front of its page, or hidden; nothing for a box not built or not yet displayed.
void ShowFaqBox(UI_NODE* box, bool shown);

}  // namespace qx
