// The key-code reader on the console-input handle: keys with their modifiers and their place on
// the keyboard.
#pragma once

#include "uefi/simple_text_input_ex.h"

// Physical keys, in the standard's EFI_KEY numbering.
inline constexpr uint32_t kPhysicalKeyCapsLock = 31;
inline constexpr uint32_t kPhysicalKeyNumLock = 85;
inline constexpr uint32_t kPhysicalKeyScrollLock = 103;

struct KEY_RECORD {
  uint16_t scanCode = 0;
  char16_t character = 0;
  uint32_t shiftState = 0;
  uint8_t toggleState = 0;  // With EFI_KEY_STATE_EXPOSED the two states are valid.
  uint32_t physicalKey = 0;
  uint32_t reserved = 0;
};
static_assert(sizeof(KEY_RECORD) == 20 && offsetof(KEY_RECORD, physicalKey) == 12);

struct KEY_CODE_READER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;
  using Self = KEY_CODE_READER_PROTOCOL;

  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extendedVerification);
  // Takes one key off the queue and fails when there is none.
  EFI_STATUS(EFIAPI* ReadKey)(Self* self, KEY_RECORD* key);
  // Signalled while a key is queued.
  EFI_EVENT WaitForKey;
};
