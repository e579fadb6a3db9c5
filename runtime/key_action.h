// What a key or a pointer gesture means to a control. The engine's popups and the toolkit's widgets
// share these codes; the key-mapping and pointer-mapping hooks produce them.
#pragma once

#include <initializer_list>

#include "uefi/board/key_code_reader.h"

namespace qx {

enum class KEY_ACTION : uint8_t {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  Tab = 7,
  ShiftTab = 8,
  Enter = 9,
  Plus = 10,
  Minus = 11,
  Backspace = 12,
  Escape = 13,
  Letter = 14,
  Digit = 15,
  LetterK = 16,
  LetterM = 17,
  Home = 18,
  End = 19,
  PointerSelect = 20,
  PointerDown = 21,
  PointerUp = 22,
  Space = 24,
  HighlightLastRow = 25,  // No key gives this: the front end sends it to a list.
};

enum class PointerAction : uint8_t {
  None = 0,
  RightButton = 1,
  Select = 2,
  Click = 4,
  ButtonDown = 6,
  ButtonUp = 9,
};

// A pointer gesture over a cell of the text screen.
struct POINTER_ACTION_RECORD {
  PointerAction action = PointerAction::None;
  uint32_t column = 0;
  uint32_t row = 0;
};

// Shift states to ask MatchShiftState for.
inline constexpr uint32_t kNoModifier = 0;
inline constexpr uint32_t kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
inline constexpr uint32_t kEitherControl = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;
inline constexpr uint32_t kEitherAlt = EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED;
inline constexpr uint32_t kEitherLogo = EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED;

// True when exactly the wanted modifiers are held. Wanting both keys of a pair accepts either.
constexpr bool MatchShiftState(uint32_t actual, uint32_t wanted) {
  actual &= ~EFI_SHIFT_STATE_VALID;
  wanted &= ~EFI_SHIFT_STATE_VALID;
  for (const uint32_t pair : {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo}) {
    if ((wanted & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return actual == wanted;
}

// True when `key` is the key that the first three fields of `wanted` describe.
constexpr bool MatchesKey(const KEY_RECORD& key, const KEY_RECORD& wanted) {
  return key.scanCode == wanted.scanCode && key.character == wanted.character &&
         MatchShiftState(key.shiftState, wanted.shiftState);
}

// The reader reports a modifier pressed by itself as a record without a key.
constexpr bool IsModifierAlone(const KEY_RECORD& key) {
  return (key.toggleState & EFI_KEY_STATE_EXPOSED) != 0 && key.scanCode == 0 && key.character == 0;
}

}  // namespace qx
