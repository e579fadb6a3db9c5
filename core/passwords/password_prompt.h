// The box in which the boot-time prompts ask for a password, built from the text screen. When the
// POST override is present, each step is its own.
#pragma once

#include <span>

#include "uefi/hii.h"

namespace qx {

// Where the input field of a box lies on the text screen.
struct FieldPosition {
  size_t column = 0;
  size_t row = 0;
};

inline constexpr EFI_STRING_ID kNoTitle = 0xFFFF;

// Switches to the text screen, clears it and draws an empty box around a field that wide.
FieldPosition DrawPasswordBox(EFI_STRING_ID title, size_t fieldWidth);

// On the field's row; with `waitForEnter` the message stays until Enter and is then blanked.
void ShowPasswordMessage(size_t width, EFI_STRING_ID message, FieldPosition at, bool waitForEnter);

// Reads into `text`, which it zeroes first, at most text.size() - 1 characters, echoing a star for
// each. Escape empties the text and gives EFI_ABORTED; Enter gives success.
EFI_STATUS ReadPasswordText(std::span<char16_t> text, FieldPosition at);

}  // namespace qx
