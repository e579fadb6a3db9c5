// The colours of the text-mode dialogs. A background is held in an attribute's high half, so a
// foreground and a background are OR-ed together.
#pragma once

#include "uefi/simple_text_output.h"

namespace qx {

struct COLOR_SCHEME {
  static constexpr uint8_t kOnGrey = EFI_TEXT_ATTR(EFI_BLACK, EFI_LIGHTGRAY);
  static constexpr uint8_t kOnBlue = EFI_TEXT_ATTR(EFI_BLACK, EFI_BLUE);

  uint8_t background = kOnGrey;
  uint8_t greyedForeground = EFI_DARKGRAY;
  uint8_t valueBackground = kOnGrey;
  uint8_t valueForeground = EFI_BLUE;
  uint8_t focusBackground = kOnGrey;
  uint8_t focusForeground = EFI_WHITE;
  uint8_t restingBackground = kOnGrey;
  uint8_t restingForeground = EFI_BLUE;
  uint8_t promptBackground = kOnGrey;
  uint8_t focusPromptForeground = EFI_WHITE;
  uint8_t promptForeground = EFI_BLUE;
  uint8_t editBackground = kOnBlue;
  uint8_t editForeground = EFI_WHITE;
  uint8_t popupForeground = EFI_WHITE;
  uint8_t popupBackground = kOnBlue;
};

// The engine's own colours. A popup may put its own here while it runs.
extern COLOR_SCHEME gColorTable;
COLOR_SCHEME GetDefaultColors();

// The colours to draw with, after the board has had its say.
COLOR_SCHEME GetColorScheme();

}  // namespace qx
