#include "frontend/binding_value.h"

#include "core/strings/escapes.h"
#include "core/strings/hii_strings.h"
#include "core/variables/defaults.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/controls/conditions.h"
#include "forms/controls/options.h"
#include "forms/controls/values.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/role_handlers.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr uint8_t kMonthsInYear = 12;
constexpr uint8_t kLongestMonth = 31;
constexpr uint8_t kHoursInDay = 24;
constexpr uint8_t kMinutesInHour = 60;
constexpr uint8_t kSecondsInMinute = 60;

uint64_t WidthMask(size_t width) {
  return width >= sizeof(uint64_t) ? UINT64_MAX : (uint64_t{1} << (8 * width)) - 1;
}

Bytes ReadCachedBytes(const SETUP_CONTROL& control, size_t width) {
  Bytes bytes(width);
  GetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), bytes);
  return bytes;
}

uint64_t ReadCachedNumber(const SETUP_CONTROL& control, size_t width) {
  return RecordFrom<uint64_t>(ReadCachedBytes(control, width)) & WidthMask(width);
}

// The value in the question's whole width, so that no byte of an older value stays behind.
void WriteCachedNumber(const SETUP_CONTROL& control, size_t width, uint64_t value) {
  SetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control),
                        BytesOf(value).first(std::min(width, sizeof(value))));
}

// A text that fills its field has no terminator; the copy always ends.
std::u16string TextOfField(ByteView bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t character = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (character == 0) break;
    text.push_back(character);
  }
  return text;
}

std::optional<size_t> IndexOfValue(const ControlOptionList& options, uint64_t value, size_t width) {
  for (size_t i = 0; i < options.options.size(); ++i) {
    if ((options.options[i].value & WidthMask(width)) == value) return i;
  }
  return std::nullopt;
}

bool IsOrderVariable(VariableIndex index) {
  return index == variable_index::kBootOrder || index == variable_index::kDriverOrder;
}

bool IsDeleteVariable(VariableIndex index) {
  return index == variable_index::kDeleteBootOption || index == variable_index::kDeleteDriverOption;
}

// The default as the defaults cache holds it, which may differ from the form's own where the
// board stores a defaults image; the form's own when the cache lacks the variable.
std::optional<uint64_t> DefaultOf(const SETUP_CONTROL& control, size_t width) {
  if (control.standardDefault.empty()) return std::nullopt;
  Bytes bytes(width);
  if (EFI_ERROR(ReadVariableCacheRange(gStdDefaults, control.variableIndex,
                                       IfrGetVarOffset(control), bytes))) {
    return RecordFrom<uint64_t>(control.standardDefault) & WidthMask(width);
  }
  return RecordFrom<uint64_t>(bytes) & WidthMask(width);
}

// A cached value that is none of the options is replaced by the default, or else by the smallest
// option, and that option is shown.
std::optional<size_t> RepairOneOf(const SETUP_CONTROL& control, const ControlOptionList& options,
                                  size_t width) {
  if (IsOrderVariable(control.variableIndex)) return 0;
  if (const std::optional<uint64_t> fallback = DefaultOf(control, width)) {
    if (const auto index = IndexOfValue(options, *fallback, width)) {
      WriteCachedNumber(control, width, *fallback);
      return index;
    }
  }
  if (options.options.empty()) return std::nullopt;
  size_t smallest = 0;
  for (size_t i = 1; i < options.options.size(); ++i) {
    if (options.options[i].value < options.options[smallest].value) smallest = i;
  }
  WriteCachedNumber(control, width, options.options[smallest].value);
  return smallest;
}

std::optional<WidgetValue> OneOfIndex(const SETUP_CONTROL& control) {
  const CONTROL_STATE state = EvaluateControlConditions(control);
  if (state != CONTROL_STATE::Shown && state != CONTROL_STATE::Grayed) return std::nullopt;
  if (IsDeleteVariable(control.variableIndex)) return uint64_t{0};
  const size_t width = GetControlValueWidth(control);
  const ControlOptionList options = GetControlOptionList(control);
  std::optional<size_t> index = IndexOfValue(options, ReadCachedNumber(control, width), width);
  if (!index) index = RepairOneOf(control, options, width);
  if (!index) return std::nullopt;
  return uint64_t{*index};
}

EFI_STRING_ID PromptOf(const SETUP_CONTROL& control) {
  if (control.type == CONTROL_TYPE::Subtitle) return IfrGetTitleStringId(control.ifr);
  if (control.type == CONTROL_TYPE::Text && control.ifr.Is(EFI_IFR_TEXT_OP)) {
    return control.ifr.As<EFI_IFR_TEXT>().Prompt;
  }
  return control.prompt;
}

std::optional<WidgetValue> ValueOfControl(const SETUP_CONTROL& control) {
  const size_t width = GetControlValueWidth(control);
  switch (control.type) {
    case CONTROL_TYPE::Text: return HiiText(control.handle, control.ifr.As<EFI_IFR_TEXT>().TextTwo);
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time: return ReadDateTimeValue(control);
    case CONTROL_TYPE::OneOf: return OneOfIndex(control);
    case CONTROL_TYPE::Checkbox:
    case CONTROL_TYPE::Numeric: return ReadCachedNumber(control, width);
    case CONTROL_TYPE::Password: return std::u16string();
    case CONTROL_TYPE::String: return TextOfField(ReadCachedBytes(control, width));
    default: return std::nullopt;
  }
}

std::optional<WidgetValue> ValueOfControlBinding(const UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.Control();
  if (!control) return std::nullopt;
  switch (binding.role) {
    case UI_ROLE::Prompt: return HiiText(control->handle, PromptOf(*control));
    case UI_ROLE::Help: return HiiText(control->handle, control->help);
    case UI_ROLE::Value: return ValueOfControl(*control);
    default: return std::nullopt;
  }
}

std::optional<WidgetValue> ValueOfItem(const UI_NODE_BINDING& binding) {
  if (binding.role == UI_ROLE::ControlText && binding.Control()) {
    const SETUP_CONTROL& control = *binding.Control();
    return StripAnsiEscapes(HiiText(control.handle, control.prompt));
  }
  if (!binding.item || binding.item->text == 0) return std::nullopt;
  return HiiText(gOwnHiiHandle, binding.item->text);
}

void MergeDate(EFI_TIME& time, const EFI_HII_DATE& date) {
  if (date.Year != 0) time.Year = date.Year;
  if (date.Month >= 1 && date.Month <= kMonthsInYear) time.Month = date.Month;
  if (date.Day >= 1 && date.Day <= kLongestMonth) time.Day = date.Day;
}

void MergeTime(EFI_TIME& time, const EFI_HII_TIME& clock) {
  if (clock.Hour < kHoursInDay) time.Hour = clock.Hour;
  if (clock.Minute < kMinutesInHour) time.Minute = clock.Minute;
  if (clock.Second < kSecondsInMinute) time.Second = clock.Second;
}

}  // namespace

EFI_TIME ReadDateTimeValue(const SETUP_CONTROL& control) {
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  const bool date = control.type == CONTROL_TYPE::Date;
  switch (IfrGetClockStorage(control.ifr)) {
    case EFI_QF_STORAGE_NORMAL: {
      const Bytes stored = ReadCachedBytes(control, GetControlValueWidth(control));
      if (date) {
        MergeDate(time, RecordFrom<EFI_HII_DATE>(stored));
      } else {
        MergeTime(time, RecordFrom<EFI_HII_TIME>(stored));
      }
      break;
    }
    case EFI_QF_STORAGE_WAKEUP: {
      BOOLEAN enabled = false;
      BOOLEAN pending = false;
      EFI_TIME wakeup{};
      if (EFI_ERROR(gRT->GetWakeupTime(&enabled, &pending, &wakeup))) break;
      if (date) {
        MergeDate(time, {wakeup.Year, wakeup.Month, wakeup.Day});
      } else {
        MergeTime(time, {wakeup.Hour, wakeup.Minute, wakeup.Second});
      }
      break;
    }
    default: break;
  }
  return time;
}

std::optional<WidgetValue> GetBindingValue(UI_NODE_BINDING* binding) {
  if (!binding) return std::nullopt;
  if (const ROLE_HANDLERS* handlers = FindRoleHandlers(binding->role);
      handlers && handlers->value) {
    return handlers->value(*binding);
  }
  return binding->IsControl() ? ValueOfControlBinding(*binding) : ValueOfItem(*binding);
}

void MarkUiNodesDirty(UI_NODE& root) {
  ForEachUiNode(root, [](UI_NODE& node) {
    if (node.HasValueRecord() || node.widgetType == WIDGET_TYPE::FlowContainer) {
      RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Display);
    }
    // Their state shows the toolkit's words again, in the language of the moment.
    if (node.widgetType == WIDGET_TYPE::TelvSetupPageContainer ||
        node.widgetType == WIDGET_TYPE::ToggleSwitch ||
        node.widgetType == WIDGET_TYPE::ClockDisplay) {
      RaiseDirtyLevel(node, UI_DIRTY_LEVEL::State);
    }
    if (node.valueKind == VALUE_KIND::None || !node.Binding()) return;
    if (std::optional<WidgetValue> value = GetBindingValue(node.Binding())) {
      node.Binding()->value = std::move(value);
      RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Value);
    }
  });
}

}  // namespace qx
