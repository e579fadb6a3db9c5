/*
 * Keeps a text in two forms, the raw string and the one parsed free of colour escapes, and
 * measures and draws the parsed one. Setters mark the element dirty on a change; a new text, size
 * or font also refits the element to its fit flags. Each draw works out afresh which size, or
 * which cut of the text, the element can hold, and lays that out for the shadow and then for the
 * text.
 */
#include "toolkit/text/text_view.h"

#include <algorithm>

#include "toolkit/elements/surface.h"
#include "toolkit/text/font_host.h"

namespace qx {
namespace {

constexpr int kFittedExtraHeight = 4;
// Stands in for the width when the element will take its width from the text, so that wrapping
// adds no lines to the measured height.
constexpr int kUnlimitedWidth = 1 << 24;

// The shadow's offset and its blur radius are both this much less than the shadow size.
constexpr int kShadowInset = 2;

// A text that does not fit is drawn smaller by up to this share of its size, and never smaller
// than kSmallestFittedSize, before it is cut: smaller still would be hard to read.
constexpr int kShrinkNumerator = 4;
constexpr int kShrinkDenominator = 5;
constexpr int kSmallestFittedSize = 10;

}  // namespace

CTextView::CTextView(CViewElement* parent) : CElementController(parent) {
  SetDescriptor(kClassTag);
  const Color inherited = GetElement()->GetForegroundColor();
  // Glyphs of a colour with zero alpha are skipped when drawn, so a transparent foreground would
  // leave the text invisible.
  GetElement()->SetForegroundColor(inherited == kTransparent ? kBlack : inherited);
  parent->AddChild(GetElement());
}

// The text ends at its first NUL. Setting an empty text over an empty one does nothing, but
// clearing a text that had characters refits the element.
void CTextView::SetText(std::u16string_view text) {
  text = text.substr(0, text.find(u'\0'));
  if (text != text_) {
    text_ = text;
    display_ = ParseColorEscapes(text_);
    GetElement()->MarkDirty();
  } else if (text.empty()) {
    return;
  }
  // For the same text too: the element's width or its fit flags may have changed.
  FitElement();
}

void CTextView::SetTextSize(int pixels) {
  if (pixels <= 0 || pixels == textSize_) return;
  Change(textSize_, pixels);
  if (!text_.empty()) FitElement();
}

void CTextView::SetFont(const std::optional<EFI_GUID>& font) {
  if (font == font_) return;
  Change(font_, font);
  if (!text_.empty()) FitElement();
}

void CTextView::SetLineSpacing(float multiplier, float addition) {
  Change(lineMultiplier_, multiplier);
  Change(lineAddition_, addition);
}

TextStyle CTextView::GetStyle() const {
  return {textSize_, GetElement()->GetForegroundColor(), ChooseTypeface(font_), blurRadius_,
          GetElement()->GetTextBlurStyle()};
}

// The fraction is dropped. With the default multiplier 1 and addition 4, size 18 gives lines of 22
// pixels.
int CTextView::LineHeightAt(int size) const {
  return static_cast<int>(size * lineMultiplier_ + lineAddition_);
}

int CTextView::GetLineHeight() const {
  return LineHeightAt(textSize_);
}

int CTextView::MeasureWidth() const {
  return TextLayoutMeasureWidth(display_.text, GetStyle());
}

int CTextView::MeasureHeight(int width) const {
  return TextLayoutMeasureHeight(display_.text, GetStyle(),
                                 {Rect::At({}, {width, 0}), flow_, GetLineHeight()});
}

Rect CTextView::TextArea(Size box) const {
  return Rect::At({margin_.width + leftExtra_, margin_.height},
                  {box.width - 2 * margin_.width - rightExtra_, box.height - 2 * margin_.height});
}

void CTextView::FitElement() {
  CViewElement* element = GetElement();
  const bool fitsWidth = element->FitsBoth() || element->FitsWidth();
  const int shadow = element->HasBoxShadow() ? 2 * shadowSize_ : 0;
  if (element->FitsBoth() || element->FitsHeight()) {
    const int width = fitsWidth ? kUnlimitedWidth : TextArea(element->GetSize()).Width();
    // Measured height 22, vertical margin 5 and a shadow of size 4 give 22 + 10 + 4 + 8 = 44.
    element->SetHeight(MeasureHeight(width) + 2 * margin_.height + kFittedExtraHeight + shadow);
  }
  if (fitsWidth) {
    const int extras = 2 * margin_.width + leftExtra_ + rightExtra_;
    element->SetWidth(MeasureWidth() + extras + shadow);
  }
}

CTextView::SHOWN_TEXT CTextView::GetShownText() const {
  const Rect area = TextArea(GetElement()->GetSize());
  SHOWN_TEXT shown{display_,
                   GetStyle(),
                   {area, flow_, GetLineHeight(), horizontalAlignment_, verticalAlignment_}};
  // The caret's place and the typed text stay as the editor keeps them.
  if (caretVisible_ || TextLayoutFits(display_.text, shown.style, shown.block)) return shown;

  // Size 18 may shrink to 18 * 4 / 5 = 14, size 11 only to 10. Size 9 gives 9, so the loop below
  // tries nothing.
  const int smallest = std::max(textSize_ * kShrinkNumerator / kShrinkDenominator,
                                std::min(textSize_, kSmallestFittedSize));
  for (int size = textSize_ - 1; size >= smallest; --size) {
    TextStyle style = shown.style;
    style.size = size;
    TextBlock block = shown.block;
    // The line height follows the size, so a smaller text may also gain lines in the same area.
    block.lineHeight = LineHeightAt(size);
    if (TextLayoutFits(display_.text, style, block)) return {display_, style, block};
  }
  // Only the characters are replaced; the colour changes keep their positions from the uncut text.
  shown.text.text = TextLayoutEllipsize(display_.text, shown.style, shown.block);
  return shown;
}

void CTextView::DrawPass(CSurface& surface, const TextBlock& block, const ColoredText& text,
                         const TextStyle& style) const {
  const TEXT_LAYOUT layout = TextLayoutSetText(text.text, style, block);
  TextLayoutDraw(layout, surface, text, style);
  // While the caret is visible the text is neither shrunk nor cut, so the index counts units of
  // the whole text without its escapes.
  if (caretVisible_) TextLayoutDrawCaret(layout, surface, text.text, style, caretIndex_);
}

void CTextView::Draw(CSurface& surface) {
  const SHOWN_TEXT shown = GetShownText();
  const TextStyle& style = shown.style;
  if (GetElement()->HasBoxShadow() && !text_.empty()) {
    const int reach = shadowSize_ - kShadowInset;
    TextBlock block = shown.block;
    block.area = block.area.Moved(reach, reach);
    // Drawn first, so that the text covers it. The empty list of changes keeps the shadow in one
    // colour whatever the escapes say. The default size 4 gives an offset and a blur radius of 2.
    DrawPass(surface, block, {shown.text.text, {}},
             {style.size, shadowColor_, style.typeface, reach});
  }
  DrawPass(surface, shown.block, shown.text, style);
}

}  // namespace qx
