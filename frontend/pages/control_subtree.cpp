/*
 * Builds the node row that shows one setup control, and takes such trees apart again.
 * BuildControlSubtree makes the row, its prompt and, where the type has one, a value node, which
 * AssignWidgetTemplate shapes from kValueTemplates. Nodes are allocated in NewMenuNode and belong
 * to the tree they are linked into, until FreeMenuNodeTree deletes them. Widgets have to be
 * detached or forgotten before their nodes go.
 */
#include "frontend/pages/control_subtree.h"

#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/ifr_op.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/ui_passes.h"
#include "toolkit/elements/root_controller.h"
#include "uefi/hii.h"

namespace qx {
namespace {

struct VALUE_TEMPLATE {
  CONTROL_TYPE type;
  VALUE_KIND kind;
  VALUE_RECORD_KIND record;
  WIDGET_TYPE widget;
  UiNodeId id;
  // Copied to the node's reportsEvents; false for types that are only shown here, such as labels,
  // texts, dates and times.
  bool reports;
};

// One row a type; a numeric's kind and record come from its opcode.
constexpr VALUE_TEMPLATE kValueTemplates[] = {
    {CONTROL_TYPE::Action, VALUE_KIND::Text, VALUE_RECORD_KIND::TextLength, WIDGET_TYPE::Label,
     row_id::kButton, true},
    {CONTROL_TYPE::Label, VALUE_KIND::Text, VALUE_RECORD_KIND::TextLength, WIDGET_TYPE::Label,
     row_id::kLabel, false},
    {CONTROL_TYPE::Text, VALUE_KIND::Text, VALUE_RECORD_KIND::None, WIDGET_TYPE::Label,
     row_id::kText, false},
    {CONTROL_TYPE::Date, VALUE_KIND::Date, VALUE_RECORD_KIND::TextLength, WIDGET_TYPE::DateEditor,
     row_id::kDate, false},
    {CONTROL_TYPE::Time, VALUE_KIND::Time, VALUE_RECORD_KIND::TextLength, WIDGET_TYPE::TimeEditor,
     row_id::kTime, false},
    {CONTROL_TYPE::OneOf, VALUE_KIND::Choice, VALUE_RECORD_KIND::Options, WIDGET_TYPE::DropDown,
     row_id::kChoice, true},
    {CONTROL_TYPE::Checkbox, VALUE_KIND::Boolean, VALUE_RECORD_KIND::None,
     WIDGET_TYPE::ToggleSwitch, row_id::kToggle, true},
    {CONTROL_TYPE::Numeric, VALUE_KIND::None, VALUE_RECORD_KIND::None, WIDGET_TYPE::EditBox,
     row_id::kEdit, true},
    {CONTROL_TYPE::Password, VALUE_KIND::Password, VALUE_RECORD_KIND::TextLength,
     WIDGET_TYPE::EditBox, row_id::kPassword, true},
    {CONTROL_TYPE::String, VALUE_KIND::Text, VALUE_RECORD_KIND::TextLength, WIDGET_TYPE::EditBox,
     row_id::kEdit, true},
};

// The display form sits in bits 4 and 5 of the flags: 0x20 shifted by 4 gives 2, hexadecimal, and
// 0x00 gives 0, signed.
constexpr uint8_t kDisplayShift = 4;
constexpr uint8_t kDisplayHex = 2;
constexpr uint8_t kDisplaySigned = 0;

// The display form of a number from its flags; without a NUMERIC opcode it counts as hexadecimal.
uint8_t NumberDisplay(const SETUP_CONTROL& control) {
  // The opcode is tested first because the flags are read through a NUMERIC's layout.
  if (!control.ifr.Is(EFI_IFR_NUMERIC_OP)) return kDisplayHex;
  const uint8_t flags = control.ifr.As<EFI_IFR_FLAGGED_QUESTION>().Flags;
  return (flags & EFI_IFR_DISPLAY) >> kDisplayShift;
}

// Turns the storage width into a step from the 8-bit kind: 4 bytes give step 2, so an unsigned
// number gets Unsigned8 + 2. This relies on the kinds and the range records being declared in
// order of width, without gaps. Any other width leaves the node's kind and record as they were.
void AssignNumeric(UI_NODE& node, const SETUP_CONTROL& control) {
  int step = -1;
  switch (IfrGetStorageWidth(control.ifr)) {
    case 1: step = 0; break;
    case 2: step = 1; break;
    case 4: step = 2; break;
    case 8: step = 3; break;
    default: break;
  }
  if (step < 0) return;
  const bool isSigned = NumberDisplay(control) == kDisplaySigned;
  const auto firstKind = isSigned ? VALUE_KIND::Signed8 : VALUE_KIND::Unsigned8;
  const auto firstRecord =
      isSigned ? VALUE_RECORD_KIND::SignedRange8 : VALUE_RECORD_KIND::UnsignedRange8;
  node.valueKind = static_cast<VALUE_KIND>(static_cast<int>(firstKind) + step);
  node.valueRecordKind = static_cast<VALUE_RECORD_KIND>(static_cast<uint32_t>(firstRecord) + step);
}

// The id also decides the look, since kStyles in advanced_styles.cpp gives these ids their prompt
// styles.
UiNodeId PromptIdOf(const SETUP_CONTROL& control) {
  switch (control.type) {
    case CONTROL_TYPE::Submenu: return row_id::kButton;
    case CONTROL_TYPE::Subtitle: return row_id::kSubtitle;
    case CONTROL_TYPE::Text: return row_id::kTextPrompt;
    case CONTROL_TYPE::Checkbox: return row_id::kCheckboxPrompt;
    case CONTROL_TYPE::OneOf: return row_id::kChoicePrompt;
    default: return row_id::kLabel;
  }
}

UI_NODE& AddBound(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id, const BoundControl& control,
                  UI_ROLE role) {
  UI_NODE& node = NewMenuNode(parent, type, id);
  node.binding.Own(NewControlBinding(control, role));
  return node;
}

void FreeChildren(UI_NODE& node) {
  // Unlinked here, so that the loop moves on even for a child that has lost its parent link.
  while (UI_NODE* child = node.firstChild) {
    RemoveUiNodeChild(node, *child);
    FreeMenuNodeTree(child);
  }
}

// Whether the element hangs in the element tree of this visit, found by its address alone.
bool IsInElementTree(const CViewElement* element) {
  // Only the direct children of the content element are compared, so an element nested deeper is
  // not found. Without a content element the answer is false.
  const CViewElement* content = CRootController::GetInstance().GetContentElement();
  for (const CViewElement* child = content ? content->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    if (child == element) return true;
  }
  return false;
}

}  // namespace

// Widgets that no longer hang in the tree may be gone already, so their pointers are only cleared
// and never followed. Afterwards FreeMenuNodeTree finds no element on the root and skips
// detaching.
void DetachOrForgetWidgets(UI_NODE& root) {
  if (root.element && IsInElementTree(root.element)) return DetachUiNodeWidgets(root);
  ForEachUiNode(root, [](UI_NODE& node) {
    node.widget = nullptr;
    node.element = nullptr;
  });
}

void GetOptionList(UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.Control();
  if (!control) return;
  const ControlOptionList options = GetControlOptionList(*control);
  // Starts a new list in place of any earlier one, so calling this again does not double the
  // entries.
  OPTION_LIST& list = binding.options.emplace();
  list.handle = control->handle;
  for (const ControlOption& option : options.options) {
    list.entries.push_back({option.label, option.value});
  }
}

// The node must be bound before this call, or a one-of gets no options. A type without a row in
// the table leaves the node untouched.
void AssignWidgetTemplate(UI_NODE& node, const SETUP_CONTROL& control) {
  for (const VALUE_TEMPLATE& row : kValueTemplates) {
    if (row.type != control.type) continue;
    node.widgetType = row.widget;
    node.id = row.id;
    node.reportsEvents = row.reports;
    node.dirty = UI_DIRTY_LEVEL::Display;
    if (control.type == CONTROL_TYPE::Numeric) {
      AssignNumeric(node, control);
    } else {
      node.valueKind = row.kind;
      node.valueRecordKind = row.record;
    }
    if (control.type == CONTROL_TYPE::OneOf && node.Binding()) GetOptionList(*node.Binding());
    return;
  }
}

UI_NODE& NewMenuNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id) {
  auto* node = new UI_NODE;
  node->widgetType = type;
  node->id = id;
  node->dirty = UI_DIRTY_LEVEL::Display;
  AppendUiNodeChild(parent, *node);
  return *node;
}

// For a one-of this yields a row holding a label and a drop-down; a submenu gets a push button and
// an arrow, a subtitle its prompt alone. The null return comes before any node is made, so the
// list stays unchanged then.
UI_NODE* BuildControlSubtree(UI_NODE& list, const BoundControl& control) {
  const SETUP_CONTROL* engine = control.Get();
  if (!engine || engine->IsCheck()) return nullptr;
  UI_NODE& row =
      AddBound(list, WIDGET_TYPE::FlowContainer, row_id::kRow, control, UI_ROLE::ControlRow);
  row.reportsEvents = true;
  row.Binding()->callback = ShowControlHelp;
  const bool submenu = engine->type == CONTROL_TYPE::Submenu;
  UI_NODE& prompt = AddBound(row, submenu ? WIDGET_TYPE::PushButton : WIDGET_TYPE::Label,
                             PromptIdOf(*engine), control, UI_ROLE::Prompt);
  prompt.valueKind = VALUE_KIND::Text;
  prompt.valueRecordKind = VALUE_RECORD_KIND::TextLength;
  prompt.reportsEvents = submenu;
  // The mark that a row leads to a page, as on the advanced page's own rows.
  if (submenu) NewMenuNode(row, WIDGET_TYPE::StateImage, advanced_node::kSubmenuArrow);
  if (submenu || engine->type == CONTROL_TYPE::Subtitle) return &row;
  // Type None and id 0 hold only until the template is assigned on the next line.
  UI_NODE& value = AddBound(row, WIDGET_TYPE::None, 0, control, UI_ROLE::Value);
  AssignWidgetTemplate(value, *engine);
  return &row;
}

// The order matters: widgets are detached while their nodes still exist, then the root leaves its
// parent, so that no link to a deleted node remains. Null is accepted.
void FreeMenuNodeTree(UI_NODE* root) {
  if (!root) return;
  if (root->element) DetachUiNodeWidgets(*root);
  if (root->parent) RemoveUiNodeChild(*root->parent, *root);
  FreeChildren(*root);
  delete root;  // Its style and own binding go with it; a template copy with its last binding.
}

}  // namespace qx
