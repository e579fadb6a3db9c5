// The popup base of the text-mode dialogs: a box centred on the screen with a title on its top
// border or, in the text-box layout, a title box above it and a text box below it.
#pragma once

#include <optional>
#include <string>

#include "forms/popups/ui_control.h"

namespace qx {

class UI_POPUP : public UI_CONTROL {
 public:
  // Frames the box and draws its title and text; marks no rows, which each derived Draw does.
  EFI_STATUS Draw() override;
  EFI_STATUS SetFocus(bool focus) override {
    focus_ = focus;
    return EFI_SUCCESS;
  }

  void SetTitle(std::optional<std::u16string> title) { title_ = std::move(title); }
  const std::optional<std::u16string>& Title() const { return title_; }
  void SetOutline(bool outline) { outline_ = outline; }
  void SetTextBoxLayout(bool textBoxLayout) { textBoxLayout_ = textBoxLayout; }
  void SetText(std::optional<std::u16string> text) { text_ = std::move(text); }

 protected:
  // A title, legend or text line, centred on the screen and so on the box.
  void DrawPopupLine(std::u16string_view text, size_t row) const;

  std::optional<std::u16string> title_;
  bool outline_ = false;
  bool textBoxLayout_ = false;
  std::optional<std::u16string> text_;

 private:
  void CentreOnScreen();
  void DrawFramedBox() const;
  void DrawTextBoxLayout() const;
};

// The lines of a text that a line feed, or a carriage return and a line feed, end.
std::vector<std::u16string_view> SplitPopupLines(std::u16string_view text);

}  // namespace qx
