#include "toolkit/text/text_style.h"

#include <SkBitmap.h>
#include <SkBlurMaskFilter.h>
#include <SkCanvas.h>

#include "toolkit/elements/surface.h"
#include "toolkit/imaging/raster.h"
#include "toolkit/text/font_host.h"

namespace qx {
namespace {

// A tab moves the pen to the next stop; the stops stand this many ems apart, counted from where
// the text's walk begins, which is the start of its line.
constexpr int kTabStopEms = 6;

constexpr bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// Chinese and Japanese are written without spaces: a line may end between any two of their
// characters, and between one of them and a Latin word. Korean keeps its spaces and breaks there.
constexpr bool IsCjk(char16_t unit) {
  return (unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) ||
         (unit >= 0xFF00 && unit <= 0xFFEF);
}

// Closing marks, the long-vowel mark and small kana stay with the character before them.
constexpr std::u16string_view kNoLineStart =
    u"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\u30FC\u30FB\u300D\u300F\u3011\uFF09"
    u"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7\u30A9"
    u"\u30C3\u30E3\u30E5\u30E7)]!?,.:;";
// Opening marks stay with the character after them.
constexpr std::u16string_view kNoLineEnd = u"\u300C\u300E\u3010\uFF08([";

constexpr bool IsCjkBreak(char16_t before, char16_t after) {
  if (!IsCjk(before) && !IsCjk(after)) return false;
  return kNoLineStart.find(after) == kNoLineStart.npos &&
         kNoLineEnd.find(before) == kNoLineEnd.npos;
}

CFamilyTypeface* TypefaceOf(const TextStyle& style) {
  return style.typeface ? style.typeface : ChooseTypeface(std::nullopt);
}

int SizeOf(const TextStyle& style) {
  return std::clamp(style.size, 1, CTypeface::kMaxSize);
}

const Glyph& FindGlyphInChain(CFamilyTypeface& typeface, char32_t character, int size) {
  for (CFamilyTypeface* link = &typeface; link; link = NextFallbackTypeface(link)) {
    if (const Glyph* glyph = link->Face()->FindGlyph(character, size)) return *glyph;
  }
  CFamilyTypeface* lastResort = GetDefaultTypeface();
  const Glyph* glyph = lastResort ? lastResort->Face()->FindGlyph(character, size) : nullptr;
  return glyph ? *glyph : typeface.Face()->MissingGlyph(size);
}

// Steps through a text glyph by glyph, keeping the pen's position.
class CGlyphWalk {
 public:
  CGlyphWalk(std::u16string_view text, const TextStyle& style)
      : text_(text), typeface_(TypefaceOf(style)), size_(SizeOf(style)) {}

  // The next glyph, or null at the end.
  const Glyph* Next() {
    if (end_ == text_.size() || !typeface_) return nullptr;
    start_ = end_;
    const char32_t character = TakeCharacter();
    const Glyph& glyph = FindGlyphInChain(*typeface_, std::max(character, U' '), size_);
    // Automatic kerning gives back the whole pixels that hinting took from the gap.
    const int kerning = (glyph.leftDelta - previousDelta_ + 32) >> 6;
    previousDelta_ = glyph.rightDelta;
    pen_ = width_ + kerning * kFixedOne;
    width_ = character == U'\t' ? NextTabStop(pen_) : pen_ + glyph.advance;
    return &glyph;
  }

  // The glyph's units, its pen position, and the width up to its end.
  size_t Start() const { return start_; }
  size_t End() const { return end_; }
  int Pen() const { return pen_ / kFixedOne; }
  int Width() const { return width_ / kFixedOne; }

 private:
  char32_t TakeCharacter() {
    const char32_t unit = text_[end_++];
    if (!IsHighSurrogate(unit) || end_ == text_.size() || !IsLowSurrogate(text_[end_])) return unit;
    return 0x10000 + ((unit & 0x3FF) << 10) + (text_[end_++] & 0x3FF);
  }

  Fixed NextTabStop(Fixed pen) const {
    const Fixed stop = kTabStopEms * size_ * kFixedOne;
    return (pen / stop + 1) * stop;
  }

  std::u16string_view text_;
  CFamilyTypeface* typeface_;
  int size_;
  size_t start_ = 0;
  size_t end_ = 0;
  Fixed pen_ = 0;
  Fixed width_ = 0;
  int previousDelta_ = 0;
};

void DrawBlurredGlyph(CSurface& surface, const Glyph& glyph, Point corner, const TextStyle& style) {
  SkBitmap mask;
  mask.installPixels(SkImageInfo::MakeA8(glyph.bounds.Width(), glyph.bounds.Height()),
                     const_cast<uint8_t*>(glyph.coverage.data()), glyph.bounds.Width());
  SkPaint paint;
  paint.setColor(style.color);
  paint.setMaskFilter(
      SkBlurMaskFilter::Make(static_cast<SkBlurStyle>(style.blurStyle),
                             SkBlurMaskFilter::ConvertRadiusToSigma(style.blurRadius)));
  SkCanvas& canvas = surface.Canvas();
  const SkAutoCanvasRestore restore(&canvas, true);
  canvas.resetMatrix();
  canvas.drawBitmap(mask, corner.x, corner.y, &paint);
}

void DrawGlyph(CSurface& surface, const Glyph& glyph, Point pen, const TextStyle& style) {
  if (glyph.coverage.empty() || AlphaOf(style.color) == 0) return;
  const Rect bounds = glyph.bounds.Moved(pen.x, pen.y);
  if (style.blurRadius > 0) {
    DrawBlurredGlyph(surface, glyph, bounds.Origin(), style);
  } else if (CBitmap* pixels = surface.Pixels()) {
    BlendCoverage(*pixels, bounds, glyph.coverage, Premultiply(style.color));
  }
}

}  // namespace

FontMetrics GetFontMetrics(const TextStyle& style) {
  const CFamilyTypeface* typeface = TypefaceOf(style);
  if (!typeface) return {};
  const CTypeface& face = *typeface->Face();
  return {face.Ascent(SizeOf(style)), face.Descent(SizeOf(style))};
}

int TextMeasureWidth(std::u16string_view text, const TextStyle& style) {
  CGlyphWalk walk(text, style);
  while (walk.Next()) {
  }
  return walk.Width();
}

size_t TextCountFittingChars(std::u16string_view text, const TextStyle& style, int width) {
  for (CGlyphWalk walk(text, style); walk.Next();) {
    if (walk.Width() >= width) return walk.End();
  }
  return text.size();
}

size_t TextFindLineBreak(std::u16string_view text, const TextStyle& style, int width) {
  const size_t hardBreak = text.find_first_of(std::u16string_view(u"\n\0", 2));
  if (hardBreak != text.npos) text = text.substr(0, hardBreak + 1);

  size_t wordStart = 0;
  for (CGlyphWalk walk(text, style); walk.Next();) {
    const size_t start = walk.Start();
    if (IsWhiteSpace(text[start])) {
      wordStart = walk.End();  // White space may hang over the edge.
      continue;
    }
    const bool canBreakBefore = start != 0 && IsCjkBreak(text[start - 1], text[start]);
    if (walk.Width() > width) {
      if (canBreakBefore) return start;
      if (wordStart != 0) return wordStart;
      return start == 0 ? walk.End() : start;
    }
    if (canBreakBefore) wordStart = start;
  }
  return text.size();
}

int DrawText(CSurface& surface, std::u16string_view text, Point origin, const TextStyle& style) {
  const float scale = surface.Scale();
  TextStyle scaled = style;
  if (scale != 1) {
    scaled.size = static_cast<int>(style.size * scale);
    origin = {static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale)};
  }
  CGlyphWalk walk(text, scaled);
  while (const Glyph* glyph = walk.Next()) {
    DrawGlyph(surface, *glyph, {origin.x + walk.Pen(), origin.y}, style);
  }
  return scale == 1 ? walk.Width() : TextMeasureWidth(text, style);
}

}  // namespace qx
