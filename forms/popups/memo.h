// The text block inside a message box: the prompt of its control, wrapped to its width.
#pragma once

#include <string>

#include "core/console/text_drawing.h"
#include "forms/popups/ui_control.h"

namespace qx {

class UI_MEMO : public UI_CONTROL {
 public:
  // Also takes the dialogs' colours and the refresh period of the control.
  EFI_STATUS Initialize(const SETUP_CONTROL& header);
  EFI_STATUS Draw() override;
  // Succeeds on the tick that ends a refresh period.
  EFI_STATUS HandleAction(UI_INPUT_ACTION& source) override;
  EFI_STATUS SetDimensions(uint16_t width, uint16_t height) override;

  // The rows that the text needs at the memo's width; EFI_OUT_OF_RESOURCES without a text.
  Result<uint16_t> GetControlHeight() const;
  EFI_STATUS SetStyle(uint8_t alignment);

  uint16_t LinesDrawn() const { return linesDrawn_; }

 private:
  std::u16string Text() const;

  TextAlignment alignment_ = TextAlignment::Left;
  uint16_t linesDrawn_ = 0;
  std::u16string blankLine_;
  uint8_t refreshCountdown_ = 0;
};

}  // namespace qx
