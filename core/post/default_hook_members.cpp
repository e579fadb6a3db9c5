#include "core/post/default_hook_members.h"

#include "core/boot/boot_flow_table.h"
#include "core/post/post_messages.h"
#include "forms/editing/changes.h"
#include "runtime/text.h"
#include "runtime/variable.h"

namespace qx {
namespace {

constexpr VariableId kOsIndicationsSupported{u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE};
constexpr VariableId kOsIndications{u"OsIndications", EFI_GLOBAL_VARIABLE};
constexpr uint64_t kBootToFirmwareUi = 1;

constexpr struct {
  KEY_ACTION action;
  KEY_RECORD key;
} kKeyActionMap[] = {
    {KEY_ACTION::Enter, {.character = CHAR_CARRIAGE_RETURN}},
    {KEY_ACTION::Tab, {.character = CHAR_TAB}},
    {KEY_ACTION::ShiftTab, {.character = CHAR_TAB, .shiftState = kEitherShift}},
    {KEY_ACTION::Backspace, {.character = CHAR_BACKSPACE}},
    {KEY_ACTION::Minus, {.character = u'-'}},
    {KEY_ACTION::Space, {.character = u' '}},
    {KEY_ACTION::Plus, {.character = u'+'}},
    {KEY_ACTION::Left, {.scanCode = SCAN_LEFT}},
    {KEY_ACTION::Right, {.scanCode = SCAN_RIGHT}},
    {KEY_ACTION::Up, {.scanCode = SCAN_UP}},
    {KEY_ACTION::Down, {.scanCode = SCAN_DOWN}},
    {KEY_ACTION::Escape, {.scanCode = SCAN_ESC}},
    {KEY_ACTION::PageUp, {.scanCode = SCAN_PAGE_UP}},
    {KEY_ACTION::PageDown, {.scanCode = SCAN_PAGE_DOWN}},
    {KEY_ACTION::LetterK, {.character = u'k'}},
    {KEY_ACTION::LetterM, {.character = u'm'}},
    {KEY_ACTION::Home, {.scanCode = SCAN_HOME}},
    {KEY_ACTION::End, {.scanCode = SCAN_END}},
};

}  // namespace

KEY_ACTION MapKeyDefault(KEY_RECORD key) {
  for (const auto& row : kKeyActionMap) {
    if (MatchesKey(key, row.key)) return row.action;
  }
  const char16_t lower = ToLower(key.character);
  if (lower >= u'a' && lower <= u'z') return KEY_ACTION::Letter;
  return IsDigit(key.character) ? KEY_ACTION::Digit : KEY_ACTION::None;
}

KEY_ACTION MapPointerDefault(const POINTER_ACTION_RECORD& pointer) {
  switch (pointer.action) {
    case PointerAction::RightButton: return KEY_ACTION::Escape;
    case PointerAction::Select: return KEY_ACTION::PointerSelect;
    case PointerAction::Click: return KEY_ACTION::Enter;
    case PointerAction::ButtonDown: return KEY_ACTION::PointerDown;
    case PointerAction::ButtonUp: return KEY_ACTION::PointerUp;
    default: return KEY_ACTION::None;
  }
}

EFI_STATUS ApplyOsIndications() {
  const EFI_STATUS status =
      WriteVariable(kOsIndicationsSupported, kVolatileRuntimeVariable, BytesOf(kBootToFirmwareUi));
  if (EFI_ERROR(status)) return status;

  uint32_t attributes = 0;
  const auto indications = GetEfiVariable<uint64_t>(kOsIndications, &attributes);
  if (indications.Status() == EFI_NOT_FOUND) {
    return WriteVariable(kOsIndications, kStoredRuntimeVariable, BytesOf(uint64_t{0}));
  }
  if (!indications || (*indications & kBootToFirmwareUi) == 0) return indications.Status();
  WriteBootFlow(BootFlow::MainPage);
  return WriteVariable(kOsIndications, attributes, BytesOf(*indications & ~kBootToFirmwareUi));
}

EFI_STATUS InitializeHooksAtLoad() {
  gPostArea = {};
  return ApplyOsIndications();
}

void LoadDefaultsHandler(const VARIABLE_CACHE& defaults) {
  LoadSetupDefaults(defaults);
}

EFI_STATUS ReturnSuccess(void*) {
  return EFI_SUCCESS;
}

}  // namespace qx
