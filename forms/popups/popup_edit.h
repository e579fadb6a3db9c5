// The engine's text-mode edit box: a text of limited length, optionally shown masked, under a
// title. Enter reports the text through the callback with the cookie; Escape puts back the text
// as it was before the first change and calls back with no record, for a cancelled edit.
#pragma once

#include "core/console/text_screen.h"
#include "forms/popups/popup.h"

namespace qx {

struct TextCursor {
  size_t column = 0;
  size_t row = 0;
};

class UI_POPUP_EDIT : public UI_POPUP {
 public:
  static constexpr char16_t kMaskCharacter = u'*';

  // Puts the screen back, and wipes a masked text.
  ~UI_POPUP_EDIT() override;

  // `header` is a STRING or PASSWORD: its prompt is the title and its maximum size the limit.
  EFI_STATUS Initialize(const SETUP_CONTROL& header);
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(UI_INPUT_ACTION& source) override;
  EFI_STATUS SetDimensions(uint16_t width, uint16_t height) override;

  // A masked box shows each character as "*" and takes only printable ASCII.
  void SetMasked(bool masked);
  // Before Initialize, which cuts it to the limit.
  void SetText(std::u16string_view text);

  const std::u16string& Text() const { return text_; }
  uint16_t Maximum() const { return maximum_; }
  bool Masked() const { return masked_; }
  // Where the console's cursor belongs after the last Draw.
  TextCursor Cursor() const { return cursor_; }

 protected:
  // False for a key that the box refuses.
  bool AppendCharacter(const KEY_RECORD& key);
  void TakeBackup();
  void Report(bool cancelled);

  SavedTextScreen savedScreen_;
  bool masked_ = false;
  uint16_t linesDrawn_ = 0;
  std::u16string blankLine_;
  uint16_t maximum_ = 0;
  std::u16string text_;
  std::u16string backup_;
  char16_t maskCharacter_ = 0;
  TextCursor cursor_;
};

}  // namespace qx
