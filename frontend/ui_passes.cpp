#include "frontend/ui_passes.h"

#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/binding_value.h"
#include "frontend/page_display.h"
#include "frontend/role_handlers.h"
#include "frontend/widget_factory.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"

namespace qx {
namespace {

// An option whose label is this has no text.
constexpr EFI_STRING_ID kNoOptionText = 0xFFFF;

WIDGET_STATE StateOfControl(const SETUP_CONTROL& control, bool lockedGreys) {
  switch (EvaluateControlConditions(control)) {
    case CONTROL_STATE::Shown:
      return lockedGreys && control.readOnly ? WIDGET_STATE::Grayed : WIDGET_STATE::Normal;
    case CONTROL_STATE::Grayed: return WIDGET_STATE::Grayed;
    case CONTROL_STATE::Inconsistent:
    case CONTROL_STATE::NoSubmit: return WIDGET_STATE::Normal;
    default: return WIDGET_STATE::Hidden;
  }
}

bool IsControlRowRole(UI_ROLE role) {
  return role == UI_ROLE::Prompt || role == UI_ROLE::Help || role == UI_ROLE::Value ||
         role == UI_ROLE::ControlRow || role == UI_ROLE::AdvancedText;
}

bool IsInputItemType(WIDGET_TYPE type) {
  switch (type) {
    case WIDGET_TYPE::PushButton:
    case WIDGET_TYPE::ToggleSwitch:
    case WIDGET_TYPE::ListBox:
    case WIDGET_TYPE::EditBox:
    case WIDGET_TYPE::DropDown:
    case WIDGET_TYPE::SelectableListItem:
    case WIDGET_TYPE::ClockDisplay:
    case WIDGET_TYPE::ImageButton:
    case WIDGET_TYPE::SettingRow:
    case WIDGET_TYPE::TreeNodeContainer: return true;
    default: return false;
  }
}

bool IsPromptInputType(CONTROL_TYPE type) {
  return type == CONTROL_TYPE::Submenu || type == CONTROL_TYPE::Password ||
         type == CONTROL_TYPE::Action;
}

bool IsDisplayOnlyValueType(CONTROL_TYPE type) {
  return type == CONTROL_TYPE::Text || type == CONTROL_TYPE::Date || type == CONTROL_TYPE::Time ||
         type == CONTROL_TYPE::Subtitle || type == CONTROL_TYPE::Action;
}

OptionList OneOfOptions(UI_NODE_BINDING& binding, const SETUP_CONTROL& control) {
  const ControlOptionList options = GetControlOptionList(control);
  OPTION_LIST& kept = binding.options.emplace();
  kept.handle = options.labelHandle;
  OptionList list;
  for (const ControlOption& option : options.options) {
    kept.entries.push_back({option.label, option.value});
    if (option.label == kNoOptionText) {
      list.options.emplace_back();
    } else {
      list.options.emplace_back(HiiText(options.labelHandle, option.label));
    }
  }
  return list;
}

// The flags' fourth display form names nothing; such a number is shown as unsigned decimal, as
// its value kind already reads it.
NumberFormat DisplayFormat(const SETUP_CONTROL& control) {
  switch (control.ifr.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC: return NumberFormat::SignedDecimal;
    case EFI_IFR_DISPLAY_UINT_HEX: return NumberFormat::Hexadecimal;
    default: return NumberFormat::UnsignedDecimal;
  }
}

NumberRange NumericRange(const SETUP_CONTROL& control) {
  return {.minimum = IfrGetMinimum(control.ifr),
          .maximum = IfrGetMaximum(control.ifr),
          .step = IfrGetStep(control.ifr),
          .format = DisplayFormat(control)};
}

TextLimits LengthLimits(const SETUP_CONTROL& control) {
  return {static_cast<uint16_t>(IfrGetMinimum(control.ifr)),
          static_cast<uint16_t>(IfrGetMaximum(control.ifr))};
}

ValueRecord ControlValueRecord(UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.Control();
  if (!control) return {};
  const bool value = binding.role == UI_ROLE::Value;
  switch (control->type) {
    case CONTROL_TYPE::OneOf:
      return value ? ValueRecord(OneOfOptions(binding, *control)) : ValueRecord();
    case CONTROL_TYPE::Numeric: return value ? ValueRecord(NumericRange(*control)) : ValueRecord();
    case CONTROL_TYPE::Password:
      return value || binding.role == UI_ROLE::Prompt ? ValueRecord(LengthLimits(*control))
                                                      : ValueRecord();
    case CONTROL_TYPE::String: return value ? ValueRecord(LengthLimits(*control)) : ValueRecord();
    default: return {};
  }
}

CViewElement* ParentElementOf(const UI_NODE& node) {
  if (!node.parent) return CRootController::GetInstance().GetContentElement();
  if (node.parent->widgetType == WIDGET_TYPE::BareElement) return node.parent->element;
  return node.parent->widget ? node.parent->widget->GetChildHost() : nullptr;
}

bool IsPageContainer(WIDGET_TYPE type) {
  return type == WIDGET_TYPE::PageContainer || type == WIDGET_TYPE::AnimatedPageContainer ||
         type == WIDGET_TYPE::TelvSetupPageContainer;
}

void ClearUiNodeWidgets(UI_NODE& root) {
  ForEachUiNode(root, [](UI_NODE& node) {
    node.widget = nullptr;
    node.element = nullptr;
    node.bareElement = {};
  });
}

void RebuildUiNode(UI_NODE& node) {
  if (!gPageRebuilt) CDesktop::GetInstance().ClearFocusItems();
  CDesktop::GetInstance().ResetPointerHover();
  DetachUiNodeWidgets(node);
  CreateUiNodeWidgets(node);
  RunUiNodeTreePass(node, UiPass::Properties);
  RunUiNodeTreePass(node, UiPass::Display);
}

// Raises `node` to State when its binding's stored state is not `state`.
void NoteState(UI_NODE& node, WIDGET_STATE state) {
  UI_NODE_BINDING* binding = node.Binding();
  if (!binding || binding->state == state) return;
  binding->state = state;
  if (node.dirty == UI_DIRTY_LEVEL::Clean) node.dirty = UI_DIRTY_LEVEL::State;
}

void RefreshRowValue(UI_NODE& child) {
  UI_NODE_BINDING& binding = *child.Binding();
  std::optional<WidgetValue> value = GetBindingValue(&binding);
  if (!value) return;
  if (binding.value != value) {
    binding.value = std::move(value);
    RaiseDirtyLevel(child, UI_DIRTY_LEVEL::Value);
  } else if (binding.role == UI_ROLE::Value && child.id == node_id::kOneOfValue) {
    // Its options may have changed although its value did not.
    child.dirty = UI_DIRTY_LEVEL::Display;
  }
}

}  // namespace

void CreateUiNodeWidgets(UI_NODE& root) {
  ForEachUiNode(root, [](UI_NODE& node) {
    if (node.element) return;
    if (!WidgetFactory(node, ParentElementOf(node))) return;
    if (IsPageContainer(node.widgetType)) node.element->SetId(BindingIdentity(node));
  });
}

void DetachUiNodeWidgets(UI_NODE& node) {
  if (node.element && node.element->GetParent())
    node.element->GetParent()->RemoveChild(node.element);
  ClearUiNodeWidgets(node);
}

void RunUiNodeTreePass(UI_NODE& root, UiPass pass) {
  ForEachUiNode(root, [pass](UI_NODE& node) {
    if (node.widgetType == WIDGET_TYPE::BareElement) return;
    if (pass == UiPass::Properties) {
      ApplyUiNodeProperties(node);
    } else {
      RefreshUiNodeDisplay(node);
    }
  });
}

WIDGET_STATE GetBindingWidgetState(const UI_NODE_BINDING* binding) {
  if (!binding || !binding->Control()) return WIDGET_STATE::Normal;
  if (binding->IsControl() && IsControlRowRole(binding->role)) {
    return StateOfControl(*binding->Control(), true);
  }
  if (!binding->IsControl() && binding->role == UI_ROLE::ControlText) {
    return StateOfControl(*binding->Control(), false);
  }
  return WIDGET_STATE::Normal;
}

bool IsUiNodeInputEnabled(const UI_NODE& node) {
  const UI_NODE_BINDING* binding = node.Binding();
  if (!binding) return false;
  if (!binding->IsControl()) {
    return IsInputItemType(node.widgetType) && binding->role != UI_ROLE::ReadOnlyItem &&
           binding->role != UI_ROLE::ReadOnlyButton;
  }
  const SETUP_CONTROL* control = binding->Control();
  if (!control || control->readOnly) return false;
  if (binding->role == UI_ROLE::Prompt) return IsPromptInputType(control->type);
  if (binding->role == UI_ROLE::Value) return !IsDisplayOnlyValueType(control->type);
  return false;
}

ValueRecord BuildValueRecord(UI_NODE& node) {
  UI_NODE_BINDING* binding = node.Binding();
  if (!binding) return {};
  if (binding->IsControl() && IsControlRowRole(binding->role)) return ControlValueRecord(*binding);
  const ROLE_HANDLERS* handlers = FindRoleHandlers(binding->role);
  return handlers && handlers->record ? handlers->record(node) : ValueRecord();
}

void ApplyUiNodeState(UI_NODE& node) {
  const WIDGET_STATE state = GetBindingWidgetState(node.Binding());
  if (node.Binding()) node.Binding()->state = state;
  if (!node.widget) return;
  node.widget->SetState(state);
  node.widget->RegisterFocusItem();
}

void ApplyUiNodeValue(UI_NODE& node) {
  if (node.valueKind == VALUE_KIND::None) return;
  std::optional<WidgetValue> value = GetBindingValue(node.Binding());
  if (!node.widget) return;
  node.widget->SetValueKind(node.valueKind);
  if (!value) return;
  // A row refresh compares with what the widget shows, so that one that finds the value unchanged
  // leaves the widget, and what is being typed into it, alone. Rows that no marking has read,
  // such as a template's fresh copies, are first shown only through here.
  node.Binding()->value = *value;
  node.widget->SetValueData(std::move(*value));
}

void ApplyUiNodeInputEnabled(UI_NODE& node) {
  if (node.widget) node.widget->SetInputEnabled(IsUiNodeInputEnabled(node));
}

void RefreshUiNodeDisplay(UI_NODE& node) {
  if (!node.widget) return;
  if (node.HasValueRecord()) node.widget->SetValueRecord(BuildValueRecord(node));
  ApplyUiNodeValue(node);
  ApplyUiNodeInputEnabled(node);
  ApplyUiNodeState(node);
}

void ApplyUiNodeDirtyLevel(UI_NODE& node) {
  const UI_DIRTY_LEVEL level = node.dirty;
  node.dirty = UI_DIRTY_LEVEL::Clean;
  switch (level) {
    case UI_DIRTY_LEVEL::Clean:
      if (gPageRebuilt && node.widget) node.widget->RegisterFocusItem();
      break;
    case UI_DIRTY_LEVEL::State: ApplyUiNodeState(node); break;
    case UI_DIRTY_LEVEL::Value:
      ApplyUiNodeValue(node);
      ApplyUiNodeState(node);
      break;
    case UI_DIRTY_LEVEL::Display: RefreshUiNodeDisplay(node); break;
    case UI_DIRTY_LEVEL::Rebuild: RebuildUiNode(node); return;
  }
  for (UI_NODE* child = node.firstChild; child; child = child->next) ApplyUiNodeDirtyLevel(*child);
}

void RefreshControlRow(UI_NODE& row, bool allValues) {
  if (row.Role() != UI_ROLE::ControlRow) return;
  const WIDGET_STATE state = GetBindingWidgetState(row.Binding());
  NoteState(row, state);
  for (UI_NODE* child = row.firstChild; child; child = child->next) {
    NoteState(*child, state);
    const UI_ROLE role = child->Role();
    if (role == UI_ROLE::Value || (role == UI_ROLE::Prompt && allValues)) RefreshRowValue(*child);
  }
}

UI_NODE* FindControlListNode(UI_NODE& node) {
  if (node.Role() == UI_ROLE::ControlList) return &node;
  for (UI_NODE* child = node.firstChild; child; child = child->next) {
    UI_NODE* found = FindControlListNode(*child);
    if (found && (!found->element || found->element->IsVisible())) return found;
  }
  return nullptr;
}

void RefreshControlList(UI_NODE* node, bool allValues) {
  if (node && node->Role() == UI_ROLE::PageHolder) node = FindControlListNode(*node);
  if (!node || !node->Binding() || !node->Binding()->IsControl()) return;
  for (UI_NODE* child = node->firstChild; child; child = child->next) {
    RefreshControlRow(*child, allValues);
  }
}

void MarkOneOfValueNodes(UI_NODE& root) {
  ForEachUiNode(root, [](UI_NODE& node) {
    if (node.HasValueRecord() && node.id == node_id::kOneOfValue) {
      RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Display);
    }
  });
}

void MarkEditValueNodes(UI_NODE& root) {
  ForEachUiNode(root, [](UI_NODE& node) {
    if (!node.HasValueRecord() || node.id != node_id::kEditValue) return;
    RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Display);
    if (node.parent) RaiseDirtyLevel(*node.parent, UI_DIRTY_LEVEL::Value);
  });
}

uint8_t DaysInMonth(uint16_t year, uint8_t month) {
  constexpr uint8_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  constexpr uint8_t kFebruary = 2;
  constexpr uint8_t kLeapFebruary = 29;
  if (month < 1 || month > std::size(kDays)) return 0;
  // Gregorian: every fourth year, but of the centuries only every fourth.
  const bool leap = year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
  return month == kFebruary && leap ? kLeapFebruary : kDays[month - 1];
}

}  // namespace qx
