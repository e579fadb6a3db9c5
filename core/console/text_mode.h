// The console's text mode, and how the size of the text screen follows it.
#pragma once

#include <optional>

#include "uefi/base.h"

namespace qx {

struct TextSize {
  size_t columns;
  size_t rows;

  friend constexpr bool operator==(TextSize, TextSize) = default;
};

// For a console that cannot report or set a mode.
inline constexpr TextSize kFallbackTextSize{80, 24};

// Of the console's current mode; nothing when there is no console or it cannot tell.
std::optional<TextSize> QueryConsoleSize();

TextSize TextScreenSize();

// A size beyond the screen buffers is cut to them.
void SetTextScreenSize(TextSize size);

bool ExceedsTextScreen(TextSize size);  // In both dimensions.

// Resets the console into the mode of the text screen's size, or falls back to mode 0.
EFI_STATUS SelectTextModeBySize();

}  // namespace qx
