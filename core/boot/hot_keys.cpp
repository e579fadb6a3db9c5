#include "core/boot/hot_keys.h"

#include "runtime/byte_reader.h"
#include "runtime/load_option.h"
#include "runtime/services.h"
#include "uefi/simple_text_input_ex.h"

namespace qx {
namespace {

constexpr VariableId kBootOptionSupport{u"BootOptionSupport", EFI_GLOBAL_VARIABLE};
constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_KEY = 0x1;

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

// Zero when there is no such option.
uint32_t BootOptionCrc(uint16_t number) {
  const std::u16string name = OptionVariableName(kBootOptionPrefix, number);
  const Bytes option = ReadVariableAllocated({name.c_str(), EFI_GLOBAL_VARIABLE}).ValueOr({});
  uint32_t crc = 0;
  if (!option.empty()) gBS->CalculateCrc32(option.data(), option.size(), &crc);
  return crc;
}

void AnnounceHotKeySupport() {
  uint32_t attributes = 0;
  const auto support = GetEfiVariable<uint32_t>(kBootOptionSupport, &attributes);
  WriteVariable(kBootOptionSupport, support ? attributes : kVolatileRuntimeVariable,
                BytesOf(support.ValueOr(0) | EFI_BOOT_OPTION_SUPPORT_KEY));
}

}  // namespace

std::vector<BOOT_HOT_KEY> gBootHotKeys;

std::optional<BOOT_HOT_KEY> ParseHotKeyOption(ByteView variable) {
  ByteReader in(variable);
  const uint32_t keyData = in.U32();
  BOOT_HOT_KEY hotKey{.shiftState = ShiftStateOf(keyData)};
  hotKey.bootOptionCrc = in.U32();
  hotKey.bootOption = in.U16();

  const size_t keyCount = keyData >> kKeyCountShift;
  if (in.Remaining() != keyCount * sizeof(EFI_INPUT_KEY)) in.Skip(kKeyAlignmentGap);
  for (size_t i = 0; i < keyCount; ++i) {
    const auto key = in.Record<EFI_INPUT_KEY>();
    hotKey.scanCode |= key.ScanCode;
    hotKey.character |= key.UnicodeChar;
  }
  if (!in.Ok()) return std::nullopt;
  return hotKey;
}

void ReadHotKeyOption(const std::u16string& name) {
  const auto variable = ReadVariableAllocated({name.c_str(), EFI_GLOBAL_VARIABLE});
  const auto hotKey = variable ? ParseHotKeyOption(*variable) : std::nullopt;
  if (!hotKey) return;
  const uint32_t crc = BootOptionCrc(hotKey->bootOption);
  if (crc != 0 && crc == hotKey->bootOptionCrc) gBootHotKeys.push_back(*hotKey);
}

void EnumerateHotKeys() {
  gBootHotKeys.clear();
  AnnounceHotKeySupport();
  for (const std::u16string& name : ListVariableNames(EFI_GLOBAL_VARIABLE)) {
    if (OptionNumberOf(kHotKeyPrefix, name)) ReadHotKeyOption(name);
  }
}

}  // namespace qx
