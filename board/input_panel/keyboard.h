// The keys of the on-screen input panel: where they lie in its picture, how they are drawn, and
// what each one types. Decimal input leaves only the digits, '+', '-' and the editing keys on;
// every other mode has them all.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "uefi/board/input_panel.h"
#include "uefi/simple_text_input.h"

namespace qx {

using PanelPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct KeyArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class OnScreenKeyboard {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 188;

  OnScreenKeyboard();

  void SetMode(INPUT_PANEL_MODE mode) { mode_ = mode; }
  bool HasCapitals() const { return capitals_; }

  size_t KeyCount() const;
  // Among the keys that are on; nothing between keys and outside the picture.
  std::optional<size_t> KeyAt(int x, int y) const;
  KeyArea AreaOf(size_t key) const;
  bool IsOn(size_t key) const;

  // What the key types; nothing for the capitals key, which switches the letters instead.
  std::optional<EFI_INPUT_KEY> Press(size_t key);

  // Into a picture of kWidth x kHeight pixels.
  void Draw(std::span<PanelPixel> picture) const;
  void DrawKey(std::span<PanelPixel> picture, size_t key, bool pressed) const;

 private:
  INPUT_PANEL_MODE mode_ = InputPanelModeNone;
  bool capitals_ = true;
};

}  // namespace qx
