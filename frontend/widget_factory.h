// The widget factory: a node's WIDGET_TYPE becomes an object of its class. Pages never name a
// widget class; they name a type in their layout rows.
//
// To give a type its class, fill in its row in widget_factory.cpp. A type without a row makes no
// widget, and every pass skips such a node.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// Makes the node's widget under `parent`, which then owns it. A bare element (type 1007) is made
// without a parent, as large as the screen, and belongs to the node. False when the type has no
// class.
bool WidgetFactory(UI_NODE& node, CViewElement* parent);

// Pass 1 for a node with a widget: binds it to the node's binding, applies the node's style, and
// gives it HandleBoundWidgetEvent as its callback when the node reports events or the widget is a
// label of an engine control.
void ApplyUiNodeProperties(UI_NODE& node);

}  // namespace qx
