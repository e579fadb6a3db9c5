#include "forms/popups/popup.h"

#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "core/strings/escapes.h"

namespace qx {
namespace {

// What a popup keeps clear of the screen's edges when it is too wide.
constexpr uint16_t kTooWideMargin = 10;
constexpr size_t kTitleBoxRows = 2;
constexpr size_t kBorderCells = 2;

constexpr FrameStyle kPopupFrame(bool outline) {
  return {.outline = outline, .shadow = true};
}

}  // namespace

std::vector<std::u16string_view> SplitPopupLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    auto line = text.substr(0, text.find(u'\n'));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

EFI_STATUS UI_POPUP::Draw() {
  CentreOnScreen();
  if (textBoxLayout_) {
    DrawTextBoxLayout();
  } else {
    DrawFramedBox();
  }
  return EFI_SUCCESS;
}

void UI_POPUP::CentreOnScreen() {
  if (width_ > gTextColumns) width_ = gTextColumns - kTooWideMargin;
  row_ = height_ < gTextRows ? (gTextRows - height_) / 2 : 0;
  column_ = (gTextColumns - width_) / 2;
}

void UI_POPUP::DrawFramedBox() const {
  DrawWindowFrame({column_, row_, width_, height_}, Attribute(), kPopupFrame(outline_));
  if (title_) DrawPopupLine(*title_, row_);
}

void UI_POPUP::DrawTextBoxLayout() const {
  const size_t above = title_ ? kTitleBoxRows : 0;
  const std::u16string text = text_.value_or(u"");
  const auto lines = SplitPopupLines(text);
  const size_t below = lines.empty() ? 0 : lines.size() + 1;
  const size_t top = row_ - std::min<size_t>(row_, above);
  const size_t bottom = row_ + height_ - 1;
  const TextRect whole{column_, top, width_, height_ + above + below};
  FillTextRegion(whole, Attribute());
  if (width_ >= kBorderCells) {
    DrawBox(whole);
    // The boxes above and below share their borders with the popup's.
    const auto separator = u"├" + std::u16string(width_ - kBorderCells, u'─') + u"┤";
    if (above) DrawStringAt(column_, row_, separator, kKeepAttribute);
    if (below) DrawStringAt(column_, bottom, separator, kKeepAttribute);
  }
  if (title_ && row_ > 0) DrawPopupLine(*title_, row_ - 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    DrawPopupLine(FitWithDots(lines[i], width_ - std::min<size_t>(width_, kBorderCells)),
                  bottom + 1 + i);
  }
}

void UI_POPUP::DrawPopupLine(std::u16string_view text, size_t row) const {
  std::u16string line(text);
  const IfrOp opcode = header_.ifr;
  if (opcode &&
      (header_.type == CONTROL_TYPE::OneOf || opcode.Is(EFI_IFR_STRING_OP, EFI_IFR_REF_OP))) {
    line = StripAnsiEscapes(line);
  }
  if (opcode.Is(EFI_IFR_PASSWORD_OP, EFI_IFR_STRING_OP) && width_ > 3) {
    const size_t lines = (line.size() + width_ - 1) / width_;
    DrawWrappedText({column_ + 2u, row, width_ - 3u, lines}, line, kKeepAttribute);
    return;
  }
  // One blank on either side, inside the borders.
  const size_t room = width_ > 2 * kBorderCells ? width_ - 2 * kBorderCells : 0;
  DrawAlignedString(0, gTextColumns, row, TextAlignment::Centre,
                    u" " + FitWithDots(line, room) + u" ", kKeepAttribute);
}

}  // namespace qx
