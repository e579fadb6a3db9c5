#include "forms/popups/memo.h"

#include "core/console/color_scheme.h"
#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

constexpr uint8_t kGrayedForeground = EFI_DARKGRAY;
constexpr uint8_t kLastAlignment = static_cast<uint8_t>(TextAlignment::Right);

}  // namespace

EFI_STATUS UI_MEMO::Initialize(const SETUP_CONTROL& header) {
  if (const EFI_STATUS status = UI_CONTROL::Initialize(header); EFI_ERROR(status)) return status;
  background_ = GetColorScheme().background;
  foreground_ = EFI_BLACK;
  alignment_ = TextAlignment::Left;
  refreshCountdown_ = header.refreshTicks;
  return EFI_SUCCESS;
}

std::u16string UI_MEMO::Text() const {
  return HiiText(header_.handle, IfrGetTitleStringId(header_.ifr));
}

EFI_STATUS UI_MEMO::Draw() {
  const CONTROL_STATE state = EvaluateControlConditions(header_);
  if (state == CONTROL_STATE::Grayed) {
    foreground_ = kGrayedForeground;
  } else if (state != CONTROL_STATE::Shown) {
    return EFI_UNSUPPORTED;
  }
  const std::u16string text = Text();
  if (text.empty()) return EFI_OUT_OF_RESOURCES;

  for (size_t i = 0; i < height_; ++i) DrawStringAt(column_, row_ + i, blankLine_, Attribute());
  const auto lines = WrapTextLines(text, width_);
  if (lines.empty()) return EFI_OUT_OF_RESOURCES;
  // A text longer than the memo is cut.
  linesDrawn_ = static_cast<uint16_t>(std::min<size_t>(lines.size(), height_));
  for (size_t i = 0; i < linesDrawn_; ++i) {
    DrawAlignedString(column_, column_ + width_, row_ + i, alignment_, lines[i], Attribute());
  }
  if (height_ != 0) MarkRowsDirty(row_, row_ + height_ - 1);
  return EFI_SUCCESS;
}

EFI_STATUS UI_MEMO::HandleAction(UI_INPUT_ACTION& source) {
  if (source.Action().kind != UI_ACTION_RECORD::Kind::Ticks || refreshCountdown_ == 0) {
    return EFI_UNSUPPORTED;
  }
  if (--refreshCountdown_ != 0) return EFI_UNSUPPORTED;
  refreshCountdown_ = header_.refreshTicks;
  return EFI_SUCCESS;
}

EFI_STATUS UI_MEMO::SetDimensions(uint16_t width, uint16_t height) {
  UI_CONTROL::SetDimensions(width, height);
  blankLine_.assign(width, u' ');
  return EFI_SUCCESS;
}

Result<uint16_t> UI_MEMO::GetControlHeight() const {
  const std::u16string text = Text();
  if (text.empty()) return Failure{EFI_OUT_OF_RESOURCES};
  return static_cast<uint16_t>(WrapTextLines(text, width_).size());
}

EFI_STATUS UI_MEMO::SetStyle(uint8_t alignment) {
  if (alignment > kLastAlignment) return EFI_INVALID_PARAMETER;
  alignment_ = static_cast<TextAlignment>(alignment);
  return EFI_SUCCESS;
}

}  // namespace qx
