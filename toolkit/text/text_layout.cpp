#include "toolkit/text/text_layout.h"

#include "runtime/text.h"
#include "toolkit/elements/surface.h"

namespace qx {
namespace {

using Line = TEXT_LAYOUT::Line;

constexpr int kCaretHeight = 16;
constexpr std::u16string_view kEllipsis = u"\u2026";

std::vector<Line> BreakLines(std::u16string_view text, const TextStyle& style,
                             const TextBlock& block) {
  std::vector<Line> lines;
  const int width = block.area.Width();
  const size_t limit = block.flow.multiLine ? TEXT_LAYOUT::kMaxLines : 1;
  for (size_t start = 0; width > 0 && start < text.size() && lines.size() < limit;) {
    const size_t length = block.flow.wordBreak
                              ? TextFindLineBreak(text.substr(start), style, width)
                              : TextCountFittingChars(text.substr(start), style, width);
    lines.push_back({start, length, {}});
    start += length;
  }
  return lines;
}

std::u16string_view WithoutTrailingSpace(std::u16string_view text) {
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

size_t HeldLines(const TextBlock& block) {
  return std::max(block.area.Height() / std::max(block.lineHeight, 1), 1);
}

int Offset(Alignment alignment, int spareRoom) {
  if (alignment == Alignment::Centre) return spareRoom / 2;
  return alignment == Alignment::End ? spareRoom : 0;
}

int LineLeft(const Line& line, std::u16string_view text, const TextStyle& style,
             const TextBlock& block) {
  if (block.horizontal == Alignment::Start) return block.area.left;
  std::u16string_view shown = text.substr(line.start, line.length);
  // Spaces at the very end are being typed, and the caret behind them has to stay in sight.
  if (line.start + line.length < text.size()) shown = WithoutTrailingSpace(shown);
  const int spareRoom = block.area.Width() - TextMeasureWidth(shown, style);
  return block.area.left + Offset(block.horizontal, std::max(spareRoom, 0));
}

}  // namespace

TEXT_LAYOUT TextLayoutSetText(std::u16string_view text, const TextStyle& style,
                              const TextBlock& block) {
  if (block.area.Width() <= 0) return {};
  std::vector<Line> lines = BreakLines(text, style, block);

  // Centring more lines than there is room for would cut off the beginning of the text.
  const size_t fitting = std::max(block.area.Height() / std::max(block.lineHeight, 1), 1);
  const bool cut = block.vertical == Alignment::Centre && lines.size() > fitting;
  if (cut) lines.resize(fitting);

  const int height = std::max<int>(lines.size(), 1) * block.lineHeight;
  const bool openLine = text.ends_with(u'\n') && block.flow.multiLine && !cut;
  if (lines.empty() || (openLine && lines.size() < TEXT_LAYOUT::kMaxLines)) {
    lines.push_back({text.size(), 0, {}});
  }

  TEXT_LAYOUT layout;
  const int ascent = GetFontMetrics(style).ascent;
  int top = block.area.top + Offset(block.vertical, block.area.Height() - height);
  for (Line& line : lines) {
    if (!layout.lines.empty() && top >= block.area.bottom) break;
    line.origin = {LineLeft(line, text, style, block), top + ascent};
    layout.lines.push_back(line);
    top += block.lineHeight;
  }
  return layout;
}

int TextLayoutMeasureWidth(std::u16string_view text, const TextStyle& style) {
  int widest = 0;
  for (std::u16string_view line : Split(text, u'\n')) {
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    widest = std::max(widest, TextMeasureWidth(line, style));
  }
  return widest;
}

int TextLayoutMeasureHeight(std::u16string_view text, const TextStyle& style,
                            const TextBlock& block) {
  return BreakLines(text, style, block).size() * block.lineHeight;
}

bool TextLayoutFits(std::u16string_view text, const TextStyle& style, const TextBlock& block) {
  if (block.area.Width() <= 0) return WithoutTrailingSpace(text).empty();
  const std::vector<Line> lines = BreakLines(text, style, block);
  if (lines.size() > HeldLines(block)) return false;
  size_t shown = 0;
  for (const Line& line : lines) {
    const auto drawn = WithoutTrailingSpace(text.substr(line.start, line.length));
    if (TextMeasureWidth(drawn, style) > block.area.Width()) return false;
    shown = line.start + line.length;
  }
  return WithoutTrailingSpace(text.substr(shown)).empty();
}

std::u16string TextLayoutEllipsize(std::u16string_view text, const TextStyle& style,
                                   const TextBlock& block) {
  std::vector<Line> lines = BreakLines(text, style, block);
  if (lines.empty()) return std::u16string(kEllipsis);
  lines.resize(std::min(lines.size(), HeldLines(block)));
  const Line& last = lines.back();
  std::u16string_view cut = text.substr(last.start, last.length);
  const int room = block.area.Width() - TextMeasureWidth(kEllipsis, style);
  while (!cut.empty() && TextMeasureWidth(WithoutTrailingSpace(cut), style) > room) {
    cut.remove_suffix(cut.size() >= 2 && IsLowSurrogate(cut.back()) ? 2 : 1);
  }
  std::u16string shown(text.substr(0, last.start));
  shown += WithoutTrailingSpace(cut);
  shown += kEllipsis;
  return shown;
}

Point TextLayoutCaretPosition(const TEXT_LAYOUT& layout, std::u16string_view text,
                              const TextStyle& style, size_t index) {
  const auto line = std::find_if(layout.lines.rbegin(), layout.lines.rend(),
                                 [index](const Line& line) { return line.start <= index; });
  if (line == layout.lines.rend()) return {};
  const auto before = text.substr(line->start, std::min(index - line->start, line->length));
  return {line->origin.x + TextMeasureWidth(before, style), line->origin.y};
}

void TextLayoutDrawCaret(const TEXT_LAYOUT& layout, CSurface& surface, std::u16string_view text,
                         const TextStyle& style, size_t index) {
  if (layout.lines.empty()) return;
  const Point foot = TextLayoutCaretPosition(layout, text, style, index);
  const int x = std::min(foot.x, surface.GetSize().width - 1);
  surface.FillRect({x, foot.y - kCaretHeight, x + 1, foot.y}, style.color);
}

void TextLayoutDraw(const TEXT_LAYOUT& layout, CSurface& surface, const ColoredText& text,
                    TextStyle style) {
  auto change = text.changes.begin();
  for (const Line& line : layout.lines) {
    Point pen = line.origin;
    const size_t lineEnd = line.start + line.length;
    for (size_t start = line.start; start < lineEnd;) {
      for (; change != text.changes.end() && change->position <= start; ++change) {
        style.color = change->color;
      }
      const size_t end =
          change == text.changes.end() ? lineEnd : std::min(change->position, lineEnd);
      pen.x +=
          DrawText(surface, std::u16string_view(text.text).substr(start, end - start), pen, style);
      start = end;
    }
  }
}

}  // namespace qx
