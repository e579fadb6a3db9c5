#include "core/boot/hot_key_option.h"

#include "runtime/byte_reader.h"
#include "uefi/simple_text_input_ex.h"

namespace qx {
namespace {

constexpr unsigned kFirstModifierBit = 8;
constexpr unsigned kKeyCountShift = 30;
constexpr size_t kKeyAlignmentGap = 2;

// What each modifier bit of a Key#### stands for.
constexpr uint32_t kModifiers[] = {
    EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
    EFI_MENU_KEY_PRESSED,
    EFI_SYS_REQ_PRESSED,
};

uint32_t ShiftStateOf(uint32_t keyData) {
  uint32_t state = EFI_SHIFT_STATE_VALID;
  for (size_t i = 0; i < std::size(kModifiers); ++i) {
    if (keyData >> (kFirstModifierBit + i) & 1) state |= kModifiers[i];
  }
  return state;
}

}  // namespace

std::optional<BOOT_HOT_KEY> ParseHotKeyOption(ByteView variable) {
  ByteReader in(variable);
  const uint32_t keyData = in.U32();
  BOOT_HOT_KEY hotKey{.shiftState = ShiftStateOf(keyData)};
  hotKey.bootOptionCrc = in.U32();
  hotKey.bootOption = in.U16();

  // The keys follow packed when they exactly fill the rest, else aligned, and what lies behind
  // aligned keys is not ours. A variable too short for either holds no keys that can be trusted.
  const size_t keyCount = keyData >> kKeyCountShift;
  const size_t keyBytes = keyCount * sizeof(EFI_INPUT_KEY);
  if (in.Remaining() != keyBytes) in.Skip(kKeyAlignmentGap);
  if (!in.Ok() || in.Remaining() < keyBytes) return std::nullopt;
  for (size_t i = 0; i < keyCount; ++i) {
    const auto key = in.Record<EFI_INPUT_KEY>();
    hotKey.scanCode |= key.ScanCode;
    hotKey.character |= key.UnicodeChar;
  }
  return hotKey;
}

}  // namespace qx
