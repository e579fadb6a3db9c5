#include "frontend/drives/settings_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/strings/escapes.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/controls/conditions.h"
#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/change_log/change_list.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace qx {
namespace {

// Forms whose questions are not settings of their own: lists and copies of others, passwords,
// the boot order and the like.
constexpr std::array<EFI_FORM_ID, 13> kFormsLeftOut{10083, 10005, 10082, 10039, 10025, 10022, 10023,
                                                    10024, 10261, 10277, 10027, 10028, 10503};

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr std::u16string_view kLineEnd = u"\r\n";

// Every formset takes part, the board's main one too, whose pages hold the board's own settings.
// The top page of a formset that the board does not place stays out; its further pages take part.
bool TakesPart(const SETUP_PAGE& page) {
  return page.handle && page.formId != 0 && !page.unplaced && !page.controls.empty() &&
         std::ranges::count(kFormsLeftOut, page.formId) == 0;
}

bool IsListed(const SETUP_CONTROL& control) {
  switch (control.type) {
    case CONTROL_TYPE::OneOf:
    case CONTROL_TYPE::Checkbox:
    case CONTROL_TYPE::Numeric:
    case CONTROL_TYPE::String: break;
    default: return false;
  }
  if (GetConditionCompareValue(control) != kNoCompareValue) return false;
  if (!control.condition) return true;
  const CONTROL_STATE state = EvaluateControlConditions(control);
  return state == CONTROL_STATE::Shown || state == CONTROL_STATE::Grayed;
}

Bytes CurrentValue(const SETUP_CONTROL& control) {
  Bytes value(IfrGetStorageWidth(control.ifr));
  if (EFI_ERROR(GetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), value))) {
    value.clear();
  }
  return value;
}

uint64_t NumberOf(ByteView value) {
  uint64_t number = 0;
  std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
  return number;
}

std::u16string OptionText(const SETUP_CONTROL& control, uint64_t value) {
  const ControlOptionList list = GetControlOptionList(control);
  if (list.options.empty()) return {};
  const auto chosen = std::ranges::find(list.options, value, &ControlOption::value);
  const ControlOption& option = chosen == list.options.end() ? list.options.front() : *chosen;
  return StripAnsiEscapes(HiiText(list.labelHandle, option.label));
}

std::u16string ValueText(const SETUP_CONTROL& control) {
  const Bytes value = CurrentValue(control);
  switch (control.type) {
    case CONTROL_TYPE::Numeric: {
      const unsigned base = NumericDisplayBase(control);
      return FormatNumericValueText(base, NumericValueOf(value, base));
    }
    case CONTROL_TYPE::String: {
      const std::u16string text = TextFromBytes(value);
      return text.substr(0, text.find(u'\0'));
    }
    default: return OptionText(control, NumberOf(value));
  }
}

std::u16string Trimmed(std::u16string_view text) {
  std::u16string trimmed = TrimTrailingBlanks(text);
  trimmed.erase(0, std::min(trimmed.find_first_not_of(u' '), trimmed.size()));
  return trimmed;
}

std::u16string LineOf(const SETUP_CONTROL& control) {
  const std::u16string line =
      Format(u"%s [%s]", Trimmed(HiiText(control.handle, control.prompt)), ValueText(control));
  return line.substr(0, kSettingsLineLength);
}

void Append(Bytes& file, std::u16string_view text) {
  const ByteView bytes = BytesOfElements(text);
  file.insert(file.end(), bytes.begin(), bytes.end());
}

}  // namespace

SETTINGS_TEXT BuildSettingsText(const EFI_TIME& time) {
  SETTINGS_TEXT text;
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!TakesPart(page)) continue;
    for (const SETUP_CONTROL* control : page.controls) {
      if (IsListed(*control)) text.lines.push_back(LineOf(*control));
    }
  }
  if (text.lines.empty()) return text;
  Append(text.file, std::u16string_view(&kByteOrderMark, 1));
  Append(text.file, Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", time.Year, time.Month, time.Day,
                           time.Hour, time.Minute, time.Second));
  Append(text.file, kLineEnd);
  for (const std::u16string& line : text.lines) {
    Append(text.file, line);
    Append(text.file, kLineEnd);
  }
  return text;
}

}  // namespace qx
