// The UI node tree: one node for every widget that the front end shows, what the widget is bound
// to, and how stale it is.
//
// A page or popup is a tree of UI_NODEs. A node names the widget class to make (WIDGET_TYPE), the
// kind of value it shows, its style (a property list) and its binding: an engine control, or a
// layout item of the page that built it. The passes (ui_passes.h) make the widgets and keep them
// current; a change is made by raising a node's dirty level and applying the tree.
//
// Ownership, which the types say:
// - A tree's nodes belong to whoever built it: a layout table's block (layout_table.h) or the
//   control subtrees of an engine page.
// - A node owns its property list and, usually, its binding. A binding may also be borrowed from
//   another node or from a popup's caller (`BindingSlot::Borrow`); such a binding is never freed
//   through the node.
// - A control binding never owns an engine control. A template copy is shared by the bindings of
//   its row and freed with the last of them.
// - The widget belongs to the element tree; the node only points at it.
#pragma once

#include <memory>
#include <optional>

#include "forms/model/setup_control.h"
#include "frontend/ui_role.h"
#include "toolkit/base/ref.h"
#include "toolkit/widgets/property_list.h"
#include "toolkit/widgets/widget.h"

namespace qx {

struct UI_NODE;
struct UI_NODE_BINDING;

// What limits a widget's value. A node asks for one, and BuildValueRecord (ui_passes.h) makes it.
enum class VALUE_RECORD_KIND : uint32_t {
  None = 0,
  FieldRange = 111,  // A 16-bit range that the node's role gives.
  TextLength = 201,
  Options = 202,
  SignedRange8 = 204,    // To 207 for 64 bits.
  UnsignedRange8 = 208,  // To 211 for 64 bits.
};

enum class UI_BINDING_KIND : uint32_t {
  Control = 4096,  // An engine control.
  Item = 4097,     // A layout item of the front end's own pages.
};

// Levels only rise until a pass applies them; each includes the work of the ones below it.
enum class UI_DIRTY_LEVEL : uint8_t {
  Clean = 0,
  State = 1,    // Visible, greyed, enabled.
  Value = 2,    // The value, then the state.
  Display = 4,  // Value record, value, input flag and state.
  Rebuild = 8,  // The node's widgets are made anew.
};

// Raises the node's level to `level` when it is lower.
void RaiseDirtyLevel(UI_NODE& node, UI_DIRTY_LEVEL level);

// What an item does when it is used. The pages call them with the item's binding.
using ItemCallback = void (*)(UI_NODE_BINDING& binding);
using ItemValueCallback = void (*)(UI_NODE_BINDING& binding, WidgetValue& value);

// The record of a layout item. A page that needs more derives its own record from it and reads it
// back with `UI_NODE_BINDING::ItemAs`.
struct UI_ITEM_DATA {
  virtual ~UI_ITEM_DATA() = default;

  EFI_STRING_ID text = 0;  // In the driver's own strings; 0 for none.
  uint32_t command = 0;    // The UI_COMMAND of a message-box button.
  ItemCallback activate = nullptr;
  ItemValueCallback valueCallback = nullptr;
  ItemCallback notify = nullptr;
};

// The engine control of a control binding: the engine's own record, which stays the engine's, or a
// copy made from a template, which the bindings that share it free with the last of them.
class BoundControl {
 public:
  BoundControl() = default;
  static BoundControl OfEngine(SETUP_CONTROL& control);
  static BoundControl OfCopy(SETUP_CONTROL copy);

  SETUP_CONTROL* Get() const;
  bool IsCopy() const { return copy_ != nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  struct TemplateCopy : CRefCounted {
    explicit TemplateCopy(SETUP_CONTROL control) : control(std::move(control)) {}
    SETUP_CONTROL control;
  };

  SETUP_CONTROL* engine_ = nullptr;
  Ref<TemplateCopy> copy_;
};

struct OPTION_ENTRY {
  EFI_STRING_ID label = 0;
  uint64_t value = 0;
};

// The options of a one-of as they were last shown, with the handle of their strings.
struct OPTION_LIST {
  EFI_HII_HANDLE handle = nullptr;
  std::vector<OPTION_ENTRY> entries;
};

// Never 0; unique among the bindings made in this boot.
uint32_t NewBindingIdentity();

struct UI_NODE_BINDING {
  // Names the element of a page container made for this binding's node.
  const uint32_t identity = NewBindingIdentity();
  UI_BINDING_KIND kind = UI_BINDING_KIND::Item;
  UI_ROLE role = UI_ROLE::None;
  // A control binding's control; of an item binding, the control its record is about, if any.
  BoundControl control;
  // An item's record; of a control binding, a page's record of its own, if any.
  std::unique_ptr<UI_ITEM_DATA> item;
  // Of a one-of, the options behind the indexes that its widget shows.
  std::optional<OPTION_LIST> options;
  WIDGET_STATE state = WIDGET_STATE::Normal;  // As last computed.
  std::optional<WidgetValue> value;           // As last read.
  uint8_t refreshCountdown = 0;               // Page ticks to the next timed refresh; 0 none.
  uint8_t refreshInterval = 0;                // The page's own interval; 0 is the control's.
  ItemCallback callback = nullptr;            // Of a control row: what shows its help.

  SETUP_CONTROL* Control() const { return control.Get(); }
  bool IsControl() const { return kind == UI_BINDING_KIND::Control; }

  // The item record as the page's own type, which the page knows it gave.
  template <typename Record>
  Record* ItemAs() const {
    return static_cast<Record*>(item.get());
  }
};

// A binding of an engine control, for the nodes of its row.
std::unique_ptr<UI_NODE_BINDING> NewControlBinding(const BoundControl& control, UI_ROLE role);

// The binding of a node: none, its own, or one that somebody else owns.
class BindingSlot {
 public:
  void Own(std::unique_ptr<UI_NODE_BINDING> binding);
  void Borrow(UI_NODE_BINDING* binding);
  // Frees the binding when the node owns it.
  void Reset();

  UI_NODE_BINDING* Get() const { return owned_ ? owned_.get() : borrowed_; }
  bool Owns() const { return owned_ != nullptr; }

 private:
  std::unique_ptr<UI_NODE_BINDING> owned_;
  UI_NODE_BINDING* borrowed_ = nullptr;
};

// Node ids are chosen by the pages; style tables and FindUiNodeById match them.
using UiNodeId = int32_t;
// The own table id of a layout row; 0 for the nodes of control subtrees.
using UiTableId = uint32_t;

struct UI_NODE {
  BindingSlot binding;
  VALUE_KIND valueKind = VALUE_KIND::None;
  VALUE_RECORD_KIND valueRecordKind = VALUE_RECORD_KIND::None;
  WIDGET_TYPE widgetType = WIDGET_TYPE::None;
  CWidget* widget = nullptr;          // Null for a bare element.
  CViewElement* element = nullptr;    // The widget's element, or the bare element.
  Ref<CViewElement> bareElement;      // A bare element belongs to its node.
  std::optional<PropertyList> style;  // None until a style table gives one.
  UI_DIRTY_LEVEL dirty = UI_DIRTY_LEVEL::Clean;
  bool reportsEvents = false;  // The widget is given HandleBoundWidgetEvent as its callback.
  UiNodeId id = 0;
  UiTableId tableId = 0;

  UI_NODE* parent = nullptr;
  UI_NODE* firstChild = nullptr;
  UI_NODE* next = nullptr;
  UI_NODE* previous = nullptr;

  UI_NODE_BINDING* Binding() const { return binding.Get(); }
  UI_ROLE Role() const { return Binding() ? Binding()->role : UI_ROLE::None; }
  bool HasValueRecord() const { return valueRecordKind != VALUE_RECORD_KIND::None; }
};

void AppendUiNodeChild(UI_NODE& parent, UI_NODE& child);
void RemoveUiNodeChild(UI_NODE& parent, UI_NODE& child);

// Depth first, each child before its subtree; the root itself is never tested.
UI_NODE* FindUiNodeById(const UI_NODE& root, UiNodeId id);
// The root itself, when it has the binding, else depth first.
UI_NODE* FindUiNodeByBinding(const UI_NODE_BINDING* binding, UI_NODE& root);

// Calls `visit` for the node and then for each child's subtree, in order.
template <typename Visit>
void ForEachUiNode(UI_NODE& node, Visit visit) {
  visit(node);
  for (UI_NODE* child = node.firstChild; child; child = child->next) ForEachUiNode(*child, visit);
}

// Frees what the nodes own: children first, then each node's style and own binding. The nodes
// themselves stay with whoever allocated them, and the widgets with the element tree.
void FreeUiNodeTree(UI_NODE& root);

// The identity of the node's binding; 0 for none.
uint32_t BindingIdentity(const UI_NODE& node);

}  // namespace qx
