// The control subtree of an engine control: a row container, its prompt and its value widget, all
// bound to the control. The widget and the value form follow the control's type.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// Node ids of a control subtree; the advanced page's rows use the same ones.
namespace row_id {
inline constexpr UiNodeId kRow = 0x10000;
inline constexpr UiNodeId kLabel = 0x10001;     // The prompt of most controls; a label's value.
inline constexpr UiNodeId kButton = 0x10002;    // A submenu's, password's or action's prompt.
inline constexpr UiNodeId kToggle = 0x10004;    // A checkbox's switch.
inline constexpr UiNodeId kSubtitle = 0x10005;  // A subtitle's prompt.
inline constexpr UiNodeId kTextPrompt = 0x10006;
inline constexpr UiNodeId kText = 0x10007;  // A text's second line.
inline constexpr UiNodeId kCheckboxPrompt = 0x10009;
inline constexpr UiNodeId kChoice = 0x1000A;  // A one-of's drop-down.
inline constexpr UiNodeId kChoicePrompt = 0x1000B;
inline constexpr UiNodeId kPassword = 0x1000C;
inline constexpr UiNodeId kPageSubtitle = 0x1000D;  // A subtitle of the advanced page.
inline constexpr UiNodeId kDate = 0x1000F;
inline constexpr UiNodeId kTime = 0x10010;
inline constexpr UiNodeId kBackRow = 0x10011;
inline constexpr UiNodeId kEdit = 0x10012;      // A number's or string's edit box.
inline constexpr UiNodeId kTitleRow = 0x10020;  // Subtitles and texts.
inline constexpr UiNodeId kClockRow = 0x10021;  // Dates and times.
inline constexpr UiNodeId kSubmenuRow = 0x10022;
}  // namespace row_id

// Builds the binding's option list from its one-of control; an earlier list is replaced.
void GetOptionList(UI_NODE_BINDING& binding);

// Gives the value node the widget, value kind, value record, node id and callback flag of its
// control's type; a type without a widget leaves the node as it is.
void AssignWidgetTemplate(UI_NODE& node, const SETUP_CONTROL& control);

// A node of a page that was made on its own; it belongs to the tree that it is linked into, which
// FreeMenuNodeTree frees.
UI_NODE& NewMenuNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id);

// Appends one control subtree to the list node. Null when the control cannot be shown.
UI_NODE* BuildControlSubtree(UI_NODE& list, const BoundControl& control);

// Takes a tree's widgets out of the element tree. After setup was left and entered again the
// element tree is a new one, and the old widgets are only forgotten.
void DetachOrForgetWidgets(UI_NODE& root);

// Frees a tree of nodes made by NewMenuNode, children first: what each owns, then the node. The
// root is taken out of its parent first.
void FreeMenuNodeTree(UI_NODE* root);

}  // namespace qx
