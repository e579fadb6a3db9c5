#include "frontend/change_log/change_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/strings/escapes.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/change_log/event_log_format.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/change_log/page_choice_lines.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/setup_forms.h"

namespace qx {

PENDING_LOG gPendingLog;
std::vector<std::u16string> gChangeLines;

namespace {

// The board's settings live in these two formsets.
constexpr EFI_GUID kSecondSettingsFormSetGuid = "B04535E3-3004-4946-9EB7-149428983053"_guid;

// Forms whose questions are lists, copies or passwords rather than settings of their own.
constexpr std::array<EFI_FORM_ID, 11> kFormsLeftOut{10083, 10005, 10082, 10039, 10025, 10022,
                                                    10023, 10024, 10261, 10277, 10277};

// An unplaced top page that still counts: the board's own entry form.
constexpr EFI_FORM_ID kListedUnplacedForm = 0x7000;

// The widest value that a one-of or checkbox compares, and that a numeric holds.
constexpr size_t kOptionValueBytes = 16;
constexpr size_t kNumericValueBytes = sizeof(uint64_t);
constexpr unsigned kBitsPerByte = 8;

constexpr std::u16string_view kTimeStampFormat = u"[%02d/%02d/%02d %02d:%02d:%02d]";
constexpr std::u16string_view kChangeLineFormat = u"%s [%s]->[%s]";
// A prompt that several pages share, such as each fan's, is told apart by its page's title.
constexpr std::u16string_view kTitledPromptFormat = u"%s: %s";

bool PageIsListed(const SETUP_PAGE& page) {
  if (!page.handle || page.formId == 0) return false;
  if (page.unplaced && page.formId != kListedUnplacedForm) return false;
  const EFI_GUID guid = GetFormSetGuid(page);
  if (guid != kBoardFormSetGuid && guid != kSecondSettingsFormSetGuid) return false;
  return std::ranges::count(kFormsLeftOut, page.formId) == 0;
}

bool CountsByType(const SETUP_CONTROL& control) {
  switch (control.type) {
    case CONTROL_TYPE::OneOf:
    case CONTROL_TYPE::Checkbox:
    case CONTROL_TYPE::Numeric:
    case CONTROL_TYPE::String: return true;
    default: return false;
  }
}

bool ControlIsListed(const SETUP_CONTROL& control) {
  if (!CountsByType(control)) return false;
  if (control.condition) {
    const CONTROL_STATE state = EvaluateControlConditions(control);
    if (state != CONTROL_STATE::Shown && state != CONTROL_STATE::Grayed) return false;
  }
  return GetConditionCompareValue(control) == kNoCompareValue;
}

// The control's bytes as the pages see them, and as they were when setup was entered.
Bytes CurrentBytes(const SETUP_CONTROL& control, size_t size) {
  Bytes value(size);
  const size_t width = std::min<size_t>(IfrGetStorageWidth(control.ifr), size);
  if (EFI_ERROR(GetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control),
                                      ByteSpan(value).first(width)))) {
    return {};
  }
  return value;
}

Bytes KeptBytes(const SETUP_CONTROL& control, size_t size) {
  Bytes value(size);
  const size_t width = std::min<size_t>(IfrGetStorageWidth(control.ifr), size);
  if (EFI_ERROR(ReadVariableCacheRange(gKeptVariableCache, control.variableIndex,
                                       IfrGetVarOffset(control), ByteSpan(value).first(width)))) {
    std::ranges::fill(value, 0);
  }
  return value;
}

uint64_t UnsignedOf(ByteView bytes) {
  uint64_t number = 0;
  std::memcpy(&number, bytes.data(), std::min(bytes.size(), sizeof number));
  return number;
}

size_t OptionIndexOf(ByteView value, size_t width, std::span<const ControlOption> options) {
  if (value.empty()) return 0;
  const uint64_t mask =
      width >= kNumericValueBytes ? ~uint64_t{0} : (uint64_t{1} << (width * kBitsPerByte)) - 1;
  const uint64_t number = UnsignedOf(value) & mask;
  const auto found = std::ranges::find_if(
      options, [&](const ControlOption& option) { return (option.value & mask) == number; });
  return found == options.end() ? 0 : static_cast<size_t>(found - options.begin());
}

struct VALUE_TEXTS {
  std::u16string old;
  std::u16string now;
};

std::u16string OptionText(EFI_HII_HANDLE handle, const ControlOption& option) {
  if (option.label == kInvalidStringId) return {};
  return HiiGetStringCurrentLanguage(handle, option.label).value_or(u"");
}

std::optional<VALUE_TEXTS> OptionTexts(const SETUP_CONTROL& control) {
  const ControlOptionList list = GetControlOptionList(control);
  if (list.options.empty()) return std::nullopt;
  const size_t width = std::min<size_t>(IfrGetStorageWidth(control.ifr), kOptionValueBytes);
  const size_t now = FindCurrentOptionIndex(control, list.options);
  const size_t old = OptionIndexOf(KeptBytes(control, kOptionValueBytes), width, list.options);
  return VALUE_TEXTS{OptionText(list.labelHandle, list.options[old]),
                     OptionText(list.labelHandle, list.options[now])};
}

VALUE_TEXTS NumericTexts(const SETUP_CONTROL& control) {
  const unsigned base = NumericDisplayBase(control);
  const size_t width = std::min<size_t>(IfrGetStorageWidth(control.ifr), kNumericValueBytes);
  Bytes now = CurrentBytes(control, kNumericValueBytes);
  if (now.empty()) now.resize(kNumericValueBytes);
  const Bytes old = KeptBytes(control, kNumericValueBytes);
  const auto text = [&](const Bytes& value) {
    return FormatNumericValueText(base, NumericValueOf(ByteView(value).first(width), base));
  };
  return {text(old), text(now)};
}

std::u16string StringText(const Bytes& value) {
  const std::u16string text = TextFromBytes(value);
  return text.substr(0, text.find(u'\0'));
}

VALUE_TEXTS StringTexts(const SETUP_CONTROL& control) {
  // Room for a terminator after a text that fills its field.
  const size_t size = (IfrGetStorageWidth(control.ifr) & ~size_t{1}) + sizeof(char16_t);
  return {StringText(KeptBytes(control, size)), StringText(CurrentBytes(control, size))};
}

std::optional<VALUE_TEXTS> TextsOf(const SETUP_CONTROL& control) {
  switch (control.type) {
    case CONTROL_TYPE::Numeric: return NumericTexts(control);
    case CONTROL_TYPE::String: return StringTexts(control);
    default: return OptionTexts(control);
  }
}

std::u16string PromptOf(const SETUP_CONTROL& control) {
  return TrimLeadingBlanks(
      HiiGetStringCurrentLanguage(control.handle, control.prompt).value_or(u""));
}

// The prompts that settings of different listed pages share, shown or not: a line of one of them
// would not say which it is. A question shown on several pages is still one setting.
std::vector<std::u16string> SharedPrompts() {
  struct SEEN {
    std::u16string prompt;
    const SETUP_PAGE* page;
    VariableIndex variable;
    size_t offset;
  };
  std::vector<SEEN> seen;
  std::vector<std::u16string> shared;
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!PageIsListed(page)) continue;
    for (const SETUP_CONTROL* control : page.controls) {
      if (!CountsByType(*control)) continue;
      SEEN setting{PromptOf(*control), &page, control->variableIndex, IfrGetVarOffset(*control)};
      const auto found =
          std::ranges::find(seen, setting.prompt, [](const SEEN& each) { return each.prompt; });
      if (found == seen.end()) {
        seen.push_back(std::move(setting));
      } else if (found->page != &page &&
                 (found->variable != setting.variable || found->offset != setting.offset) &&
                 std::ranges::count(shared, setting.prompt) == 0) {
        shared.push_back(std::move(setting.prompt));
      }
    }
  }
  return shared;
}

void AddLine(std::u16string line) {
  line.resize(std::min(line.size(), kChangeLineLength));
  if (!ChangeLineExists(line)) gChangeLines.push_back(std::move(line));
}

void NoteControl(const SETUP_PAGE& page, const SETUP_CONTROL& control,
                 std::span<const std::u16string> sharedPrompts) {
  const std::optional<VALUE_TEXTS> texts = TextsOf(control);
  if (!texts || texts->old == texts->now) return;
  std::u16string prompt = PromptOf(control);
  if (std::ranges::count(sharedPrompts, prompt) != 0) {
    prompt = Format(kTitledPromptFormat,
                    HiiGetStringCurrentLanguage(page.handle, page.title).value_or(u""), prompt);
  }
  AddLine(Format(kChangeLineFormat, prompt, StripAnsiEscapes(texts->old),
                 StripAnsiEscapes(texts->now)));
}

Bytes LogOf(const std::vector<std::u16string>& lines) {
  EFI_TIME time{};
  if (EFI_ERROR(gRT->GetTime(&time, nullptr))) time = {};
  std::vector<std::u16string> log{Format(kTimeStampFormat, time.Year, time.Month, time.Day,
                                         time.Hour, time.Minute, time.Second)};
  log.insert(log.end(), lines.begin(), lines.end());
  return SerializeBiosEventLog(log);
}

}  // namespace

int32_t BuildChangeList() {
  gChangeLines.clear();
  const std::vector<std::u16string> shared = SharedPrompts();
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!PageIsListed(page)) continue;
    for (const SETUP_CONTROL* control : page.controls) {
      if (ControlIsListed(*control)) NoteControl(page, *control, shared);
    }
  }
  for (std::u16string& line : PageChoiceLines()) AddLine(std::move(line));
  // Each build stands alone: an earlier one that was cancelled neither adds to this log nor
  // keeps it from being written.
  gPendingLog.write = !gChangeLines.empty();
  gPendingLog.data.clear();
  if (gPendingLog.write) gPendingLog.data = LogOf(gChangeLines);
  return -1;
}

bool ChangeLineExists(std::u16string_view line) {
  return std::ranges::find(gChangeLines, line) != gChangeLines.end();
}

std::u16string TrimLeadingBlanks(std::u16string_view text) {
  return std::u16string(text.substr(std::min(text.find_first_not_of(u' '), text.size())));
}

size_t FindCurrentOptionIndex(const SETUP_CONTROL& control,
                              std::span<const ControlOption> options) {
  const size_t width = std::min<size_t>(IfrGetStorageWidth(control.ifr), kOptionValueBytes);
  return OptionIndexOf(CurrentBytes(control, kOptionValueBytes), width, options);
}

// The flags' fourth display form names nothing; such a number reads as unsigned decimal here, as
// its box on the page shows it.
unsigned NumericDisplayBase(const SETUP_CONTROL& control) {
  switch (control.ifr.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC: return kSignedBase;
    case EFI_IFR_DISPLAY_UINT_HEX: return kHexBase;
    default: return kUnsignedBase;
  }
}

uint64_t NumericValueOf(ByteView bytes, unsigned base) {
  const size_t width = std::min(bytes.size(), kNumericValueBytes);
  const uint64_t value = UnsignedOf(bytes.first(width));
  if (base != kSignedBase || width == 0 || width == kNumericValueBytes) return value;
  const unsigned unused = static_cast<unsigned>(kNumericValueBytes - width) * kBitsPerByte;
  return static_cast<uint64_t>(static_cast<int64_t>(value << unused) >> unused);
}

std::u16string FormatNumericValueText(unsigned base, uint64_t value) {
  switch (base) {
    case kHexBase: return Format(u"%lx", value);
    case kUnsignedBase: return Format(u"%lu", value);
    default: return Format(u"%ld", value);
  }
}

}  // namespace qx
