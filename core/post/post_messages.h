// The scrolling message area of the text power-on screen. Messages collect in the drawing buffer
// until that screen is shown, and from then on each reaches the console at once.
#pragma once

#include <string_view>

#include "uefi/base.h"

namespace qx {

struct PostMessageArea {
  size_t top = 0;
  size_t bottom = 24;  // The area's last row.
  size_t right = 80;   // The first column behind it.
  size_t cursorColumn = 0;
  size_t cursorRow = 0;
  uint8_t attribute = 0;
  bool shown = false;
};

extern PostMessageArea gPostArea;

enum class MessageMode : uint8_t { AsLine, AtCursor };

void WritePostMessage(std::u16string_view text, MessageMode mode);

// The first call moves the messages below the picture, keeping the newest that fit.
void ShowPostMessageArea(size_t pictureRows);

// Rearranges the messages for a text screen that is about to become narrower.
void RepackPostMessages(size_t columns);

}  // namespace qx
