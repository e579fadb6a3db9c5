// The controller that draws text into its element, in the element's foreground colour. Colour
// escapes in the text change the colour of what follows them. Under the element's fit flags it
// sizes the element to the text, whenever the text or its font changes. A text that its element
// cannot hold is drawn a little smaller, on more lines where the element allows them, and failing
// that cut with an ellipsis; a text being edited is drawn as it is.
#pragma once

#include <optional>
#include <string>

#include "toolkit/elements/element_controller.h"
#include "toolkit/text/text_layout.h"

namespace qx {

class CTextView : public CElementController {
 public:
  static constexpr WIDGET_CLASS_TAG kClassTag{u"CTextView"};

  // The new element is offered to the parent's layout manager.
  explicit CTextView(CViewElement* parent);

  const std::u16string& GetText() const { return text_; }
  void SetText(std::u16string_view text);  // Keeps a copy.

  int GetTextSize() const { return textSize_; }
  void SetTextSize(int pixels);
  // Chooses among the volume fonts; the first of them stands in for none and for an unknown one.
  void SetFont(const std::optional<EFI_GUID>& font);

  void SetHorizontalAlignment(Alignment alignment) { Change(horizontalAlignment_, alignment); }
  void SetVerticalAlignment(Alignment alignment) { Change(verticalAlignment_, alignment); }
  void SetMultiLine(bool on) { Change(flow_.multiLine, on); }
  void SetWordBreak(bool on) { Change(flow_.wordBreak, on); }
  void SetLineSpacing(float multiplier, float addition);
  void SetMargins(int horizontal, int vertical) { Change(margin_, Size{horizontal, vertical}); }
  void SetLeftExtra(int pixels) { Change(leftExtra_, pixels); }
  void SetRightExtra(int pixels) { Change(rightExtra_, pixels); }
  void SetBlurRadius(int radius) { Change(blurRadius_, radius); }  // 0 is no blur.

  // The shadow is drawn while the element's box shadow flag is on.
  void SetShadowSize(int size) { Change(shadowSize_, size); }
  void SetShadowColor(Color color) { Change(shadowColor_, color); }

  // The caret stands before the character at its index.
  bool IsCaretVisible() const { return caretVisible_; }
  size_t GetCaretIndex() const { return caretIndex_; }
  void SetCaretVisible(bool visible) { Change(caretVisible_, visible); }
  void SetCaretIndex(size_t index) { Change(caretIndex_, index); }

  TextStyle GetStyle() const;
  int GetLineHeight() const;
  int MeasureWidth() const;            // Of the widest line, unwrapped.
  int MeasureHeight(int width) const;  // Of the lines that the text makes at this width.

  // What Draw draws: the text as shown, at its size, in the area of the element.
  struct SHOWN_TEXT {
    ColoredText text;
    TextStyle style;
    TextBlock block;
  };
  SHOWN_TEXT GetShownText() const;

  void Draw(CSurface& surface) override;

 private:
  template <typename T>
  void Change(T& property, const T& value) {
    if (property == value) return;
    property = value;
    GetElement()->MarkDirty();
  }

  void FitElement();
  Rect TextArea(Size box) const;
  int LineHeightAt(int size) const;
  void DrawPass(CSurface& surface, const TextBlock& block, const ColoredText& text,
                const TextStyle& style) const;

  std::u16string text_;
  ColoredText display_;
  std::optional<EFI_GUID> font_;
  int textSize_ = TextStyle{}.size;
  TextFlow flow_;
  float lineMultiplier_ = 1;
  float lineAddition_ = 4;
  Alignment horizontalAlignment_ = Alignment::Start;
  Alignment verticalAlignment_ = Alignment::Centre;
  Size margin_;
  int leftExtra_ = 0;
  int rightExtra_ = 0;
  int blurRadius_ = 0;
  int shadowSize_ = 4;
  Color shadowColor_ = kBlack;
  size_t caretIndex_ = 0;
  bool caretVisible_ = false;
};

}  // namespace qx
