// The passes that turn a tree of UI nodes into widgets and keep them current.
//
// A tree becomes visible in three steps: CreateUiNodeWidgets makes and attaches the widgets,
// pass 1 binds and styles them (ApplyUiNodeProperties), pass 2 gives them their display data
// (RefreshUiNodeDisplay). After that, a change is made by raising a node's dirty level
// (RaiseDirtyLevel, MarkUiNodesDirty) and calling ApplyUiNodeDirtyLevel on the tree, which does
// only what each level asks for.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// Node ids that the control subtrees of engine pages give and the passes look for.
namespace node_id {
inline constexpr UiNodeId kOneOfValue = 0x1000A;  // The value widget of a one-of.
inline constexpr UiNodeId kEditValue = 0x10012;   // The value widget of an edited number or text.
inline constexpr UiNodeId kMenuList = 0x1003;     // The list of an engine page's menu entries.
}  // namespace node_id

enum class UiPass : uint8_t { Properties = 1, Display = 2 };

// Parents before children, for each node without a widget. Page containers' elements are named by
// their binding's identity.
void CreateUiNodeWidgets(UI_NODE& root);
// Takes the node's element out of the element tree, and forgets the widgets of the subtree.
void DetachUiNodeWidgets(UI_NODE& node);
// Every node but bare elements, whose children are still visited.
void RunUiNodeTreePass(UI_NODE& root, UiPass pass);

WIDGET_STATE GetBindingWidgetState(const UI_NODE_BINDING* binding);
bool IsUiNodeInputEnabled(const UI_NODE& node);
ValueRecord BuildValueRecord(UI_NODE& node);

void ApplyUiNodeState(UI_NODE& node);
// Gives the widget its binding's value and keeps that as the value last read.
void ApplyUiNodeValue(UI_NODE& node);
void ApplyUiNodeInputEnabled(UI_NODE& node);
// Value record, value, input flag and state, for a node with a widget.
void RefreshUiNodeDisplay(UI_NODE& node);

// Does what each node's level asks, clears it, and goes on with the children, except below a
// rebuilt node.
void ApplyUiNodeDirtyLevel(UI_NODE& node);

// Re-reads the state and values of one control row and raises the levels of what changed.
void RefreshControlRow(UI_NODE& row, bool allValues);
UI_NODE* FindControlListNode(UI_NODE& node);
void RefreshControlList(UI_NODE* node, bool allValues);

void MarkOneOfValueNodes(UI_NODE& root);
void MarkEditValueNodes(UI_NODE& root);

// 28 or 29 for February, by the Gregorian rule.
uint8_t DaysInMonth(uint16_t year, uint8_t month);

}  // namespace qx
