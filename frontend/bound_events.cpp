#include "frontend/bound_events.h"

#include "core/boot/option_changes.h"
#include "core/strings/languages.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/options.h"
#include "forms/controls/refresh_events.h"
#include "forms/controls/values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/binding_value.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"
#include "uefi/simple_text_input.h"

namespace qx {

bool gPickerClosed = true;
bool gTypedRefresh = false;
bool gControlRowLeft = false;

namespace {

// The last key handed to the hot keys.
uint32_t gHotKeySerial = 0;

// What a password box refuses, in place of a key that is no character of a password.
constexpr char16_t kRefusedCharacter = 0x2000;
constexpr char16_t kFirstPasswordCharacter = 32;
constexpr char16_t kLastPasswordCharacter = 126;
// A page container's key that was answered goes no further.
constexpr uint64_t kKeyTaken = 1;

// The node of the binding in the page in front of the popups.
UI_NODE* NodeInCurrentPage(const UI_NODE_BINDING& binding) {
  return gCurrentPage ? FindUiNodeByBinding(&binding, *gCurrentPage) : nullptr;
}

// Has the engine keep the old value, then writes the new one.
EFI_STATUS WriteControlValue(const SETUP_CONTROL& control, ByteView bytes) {
  KeepControlOldValue(&control);
  return SetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), bytes);
}

// The driver's say; when it refuses, the node shows the cache again.
EFI_STATUS RunControlCallback(const UI_NODE_BINDING& binding) {
  const SETUP_CONTROL& control = *binding.Control();
  if (!control.callback) return EFI_SUCCESS;
  const EFI_STATUS status = InvokeControlCallback(control, CallbackSelector::Change);
  if (EFI_ERROR(status)) {
    if (UI_NODE* node = NodeInCurrentPage(binding)) RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Value);
  }
  return status;
}

EFI_STATUS WriteAndCallBack(const UI_NODE_BINDING& binding, ByteView bytes) {
  const EFI_STATUS status = WriteControlValue(*binding.Control(), bytes);
  if (EFI_ERROR(status)) return status;
  return RunControlCallback(binding);
}

void NoteResetRequired(const SETUP_CONTROL& control) {
  if (control.resetRequired) gResetRequired = true;
}

// The value as the control stores it, in its full width.
Bytes StoredBytes(const SETUP_CONTROL& control, const WidgetValue& value) {
  Bytes bytes(GetControlValueWidth(control));
  if (value.IsText()) {
    const std::u16string_view text = value.Text();
    CopyBytes(bytes, {reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2});
  } else if (!value.Order().empty()) {
    const std::span<const uint16_t> order = value.Order();
    CopyBytes(bytes, {reinterpret_cast<const uint8_t*>(order.data()), order.size_bytes()});
  } else {
    const uint64_t number = value.Number();
    CopyBytes(bytes, BytesOf(number));
  }
  return bytes;
}

void FollowLanguage() {
  const auto index = GetVariableCacheValue<uint16_t>(variable_index::kLanguage);
  if (!index || *index >= gLanguages.size()) return;
  const std::string& code = gLanguages[*index].code;
  if (code == gCurrentLanguageCode) return;
  gCurrentLanguageCode = code;
  gRefreshAllPages = true;
}

void DeleteOptionOfOneOf(const SETUP_CONTROL& control, uint16_t number) {
  if (control.variableIndex == variable_index::kDeleteBootOption) {
    DeleteBootOption(number);
  } else {
    DeleteDriverOption(number);
  }
  // The rows of the options are made anew now, from what the board offers after the deletion; the
  // page is shown again once the list that reported the choice has returned.
  RefreshSignalledControls();
  const SETUP_PAGE* page = GetPageById(gCurrentPageKey);
  if (!gCurrentPage || !page) return;
  PrepareEnginePage(*gCurrentPage, *page);
  gPageReshowRequest = true;
}

bool IsDeleteVariable(VariableIndex index) {
  return index == variable_index::kDeleteBootOption || index == variable_index::kDeleteDriverOption;
}

// The index counts the options as the widget was last given them; a widget that was never given
// any counts the control's visible options.
std::optional<uint64_t> ValueOfShownOption(const UI_NODE_BINDING& binding, uint64_t index) {
  if (binding.options) {
    if (index >= binding.options->entries.size()) return std::nullopt;
    return binding.options->entries[index].value;
  }
  const ControlOptionList options = GetControlOptionList(*binding.Control());
  if (index >= options.options.size()) return std::nullopt;
  return options.options[index].value;
}

void CommitOneOf(UI_NODE_BINDING& binding, WidgetValue& value) {
  const SETUP_CONTROL& control = *binding.Control();
  const uint64_t index = value.Number();
  const std::optional<uint64_t> optionValue = ValueOfShownOption(binding, index);
  if (!optionValue) return;
  if (EFI_ERROR(WriteAndCallBack(binding, StoredBytes(control, *optionValue)))) return;
  NoteResetRequired(control);
  if (control.variableIndex == variable_index::kLanguage) {
    const uint16_t languageIndex = static_cast<uint16_t>(index);
    SetVariableCacheRangeQuiet(variable_index::kLanguage, 0, BytesOf(languageIndex));
    FollowLanguage();
  }
  if (IsDeleteVariable(control.variableIndex) && index > 0) {
    DeleteOptionOfOneOf(control, static_cast<uint16_t>(*optionValue));
  }
  if (gRefreshAllPages) {
    MarkStandingPagesDirty();
    if (gCurrentPage) ApplyUiNodeDirtyLevel(*gCurrentPage);
  } else {
    MarkAndApply(gControlListNode);
  }
}

void CommitCheckbox(UI_NODE_BINDING& binding, WidgetValue& value) {
  const SETUP_CONTROL& control = *binding.Control();
  if (EFI_ERROR(WriteAndCallBack(binding, StoredBytes(control, value)))) return;
  NoteResetRequired(control);
  MarkAndApply(gControlListNode);
}

// Numbers, texts and orders.
void CommitEdit(UI_NODE_BINDING& binding, WidgetValue& value) {
  const SETUP_CONTROL& control = *binding.Control();
  if (EFI_ERROR(WriteAndCallBack(binding, StoredBytes(control, value)))) return;
  NoteResetRequired(control);
  if (control.callback) {
    if (UI_NODE* node = NodeInCurrentPage(binding)) MarkEditValueNodes(*node);
  }
  gTypedRefresh = true;
  RefreshCurrentPage();
  gTypedRefresh = false;
}

void CommitDateTime(UI_NODE_BINDING& binding, WidgetValue& value) {
  const SETUP_CONTROL& control = *binding.Control();
  if (value.IsTime()) {
    EFI_TIME time{};
    gRT->GetTime(&time, nullptr);
    const EFI_TIME wanted = value.Time();
    if (control.type == CONTROL_TYPE::Date) {
      time.Year = wanted.Year;
      time.Month = wanted.Month;
      time.Day = wanted.Day;
    } else {
      time.Hour = wanted.Hour;
      time.Minute = wanted.Minute;
      time.Second = wanted.Second;
    }
    KeepControlOldValue(&control);
    gRT->SetTime(&time);
    if (IfrGetClockStorage(control.ifr) == EFI_QF_STORAGE_NORMAL) RunControlCallback(binding);
  }
  RefreshCurrentPage();
}

void CommitAction(const SETUP_CONTROL& control) {
  RouteActionConfigString(control);
  if (!control.callback) return;
  KeepControlOldValue(nullptr);
  InvokeControlCallback(control, CallbackSelector::Change);
}

void CommitControl(UI_NODE_BINDING& binding, WidgetValue& value) {
  if (!binding.Control() || binding.role == UI_ROLE::None) return;
  switch (binding.Control()->type) {
    case CONTROL_TYPE::Submenu:
      if (gPageServices.followSubmenu) gPageServices.followSubmenu(binding);
      return;
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time: return CommitDateTime(binding, value);
    case CONTROL_TYPE::OneOf: return CommitOneOf(binding, value);
    case CONTROL_TYPE::Checkbox: return CommitCheckbox(binding, value);
    case CONTROL_TYPE::Password:
      if (gPageServices.openPasswordPopup) gPageServices.openPasswordPopup(binding);
      return;
    case CONTROL_TYPE::Action: return CommitAction(*binding.Control());
    default: return CommitEdit(binding, value);
  }
}

void OnActivate(UI_NODE_BINDING& binding, WidgetValue& value) {
  if (binding.IsControl()) return CommitControl(binding, value);
  if (binding.role == UI_ROLE::ControlText) return CallItemValue(binding, value);
  ActivateItem(binding);
}

void OnFocusWithin(UI_NODE_BINDING& binding, WidgetValue& value) {
  if (binding.IsControl() && binding.role == UI_ROLE::ControlRow && binding.callback) {
    gControlRowLeft = value.Number() == kFocusLeft;
    binding.callback(binding);
    gControlRowLeft = false;
  } else if (!binding.IsControl() && binding.role == UI_ROLE::ControlText) {
    CallItemValue(binding, value);
  }
}

void OnCancel(UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.IsControl() ? binding.Control() : nullptr;
  if (control && binding.role != UI_ROLE::None &&
      (control->type == CONTROL_TYPE::Date || control->type == CONTROL_TYPE::Time)) {
    // The shown value goes back to the clock.
    RefreshCurrentPage();
  }
}

void OnTick(const WidgetValue& value) {
  if (value.Number() == kPickerClosed) gPickerClosed = true;
  if (value.Number() == kPickerOpened) gPickerClosed = false;
}

// The part of a row that takes the focus: its first widget that takes input.
CViewElement* FocusTargetOfRow(const UI_NODE& row) {
  for (const UI_NODE* child = row.firstChild; child; child = child->next) {
    if (child->widget && child->widget->IsInputEnabled()) return child->element;
  }
  return nullptr;
}

// A click on a row's prompt or help focuses the row.
void OnClicked(UI_NODE_BINDING& binding) {
  if (!binding.IsControl() || !gShownPage) return;
  const UI_NODE* node = FindUiNodeByBinding(&binding, *gShownPage);
  const UI_NODE* row = node ? node->parent : nullptr;
  if (!row || row->Role() != UI_ROLE::ControlRow) return;
  if (CViewElement* target = FocusTargetOfRow(*row)) CDesktop::GetInstance().SetFocus(target);
}

bool IsPasswordKey(WIDGET_EVENT event, const WidgetValue& value) {
  const uint64_t character = value.Number();
  return event == EventOfKey(KEY_ACTION::Backspace) ||
         (character >= kFirstPasswordCharacter && character <= kLastPasswordCharacter);
}

void OnUnhandledKey(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  const SETUP_CONTROL* control = binding.IsControl() ? binding.Control() : nullptr;
  if (control && control->type == CONTROL_TYPE::Password) {
    if (IsPasswordKey(event, value) && gPageServices.typePassword) {
      gPageServices.typePassword(binding, value);
    } else {
      value = WidgetValue(uint64_t{kRefusedCharacter});
    }
  }
  // The key rises through every page around the focus, and the hot keys take it from the first.
  // After a modal loop that it started, later keys have come, and it is not offered again.
  const CDesktop& desktop = CDesktop::GetInstance();
  const uint32_t serial = desktop.GetKeySerial();
  if (serial != 0 && serial <= gHotKeySerial) return;
  gHotKeySerial = serial;
  const KEY_RECORD key = desktop.GetLastKey();
  // The screen capture works inside popups too.
  const bool capture = key.scanCode == SCAN_F12;
  if ((!capture && gPopupActive) || !gPageServices.dispatchHotKey) return;
  gPageServices.dispatchHotKey(key);
  // The page containers around report the key too; once dispatched, it ends at this one.
  if (!control || control->type != CONTROL_TYPE::Password) value = WidgetValue(uint64_t{kKeyTaken});
}

}  // namespace

void ActivateItem(UI_NODE_BINDING& binding) {
  if (binding.item && binding.item->activate) binding.item->activate(binding);
}

void NotifyItem(UI_NODE_BINDING& binding) {
  if (binding.item && binding.item->notify) binding.item->notify(binding);
}

void CallItemValue(UI_NODE_BINDING& binding, WidgetValue& value) {
  if (binding.item && binding.item->valueCallback) binding.item->valueCallback(binding, value);
}

void MarkAndApply(UI_NODE* root) {
  if (!root) return;
  MarkUiNodesDirty(*root);
  ApplyUiNodeDirtyLevel(*root);
}

void HandleBoundWidgetEvent(void* record, WIDGET_EVENT event, WidgetValue& value) {
  auto* binding = static_cast<UI_NODE_BINDING*>(record);
  if (!binding) return;
  if (event == WIDGET_EVENT::Tick) OnTick(value);
  if (HandleRoleEvent(*binding, event, value)) return;
  // Left and right that no widget used mean nothing to a page.
  if (event == EventOfKey(KEY_ACTION::Left) || event == EventOfKey(KEY_ACTION::Right)) return;
  switch (event) {
    case WIDGET_EVENT::Tick:
    case WIDGET_EVENT::FocusGained:
    case WIDGET_EVENT::FocusLost:
    case WIDGET_EVENT::PointerEntered:
    case WIDGET_EVENT::PointerLeft:
    case WIDGET_EVENT::Editing: return;
    case WIDGET_EVENT::FocusWithin: return OnFocusWithin(*binding, value);
    case WIDGET_EVENT::Activate: return OnActivate(*binding, value);
    case WIDGET_EVENT::Cancel: return OnCancel(*binding);
    case WIDGET_EVENT::FocusedItemChanged:
      gFocusBinding = static_cast<UI_NODE_BINDING*>(value.Record());
      return;
    case WIDGET_EVENT::Clicked: return OnClicked(*binding);
    default: return OnUnhandledKey(*binding, event, value);
  }
}

}  // namespace qx
