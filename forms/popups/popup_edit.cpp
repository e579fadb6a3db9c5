#include "forms/popups/popup_edit.h"

#include "core/console/color_scheme.h"
#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/hooks/hook_table.h"
#include "core/strings/hii_strings.h"
#include "forms/ifr/ifr_fields.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr uint16_t kTooWideMargin = 10;
constexpr uint16_t kTitleMargin = 4;
// The top border, the bottom border and a row to spare.
constexpr uint16_t kRowsAroundText = 3;

constexpr bool IsLockKey(uint32_t physicalKey) {
  return physicalKey == kPhysicalKeyCapsLock || physicalKey == kPhysicalKeyNumLock ||
         physicalKey == kPhysicalKeyScrollLock;
}

}  // namespace

UI_POPUP_EDIT::~UI_POPUP_EDIT() {
  RestoreTextScreen(std::move(savedScreen_));
  if (masked_) {
    ZeroAndFreeString(text_);
    ZeroAndFreeString(backup_);
  }
}

EFI_STATUS UI_POPUP_EDIT::Initialize(const SETUP_CONTROL& header) {
  if (const EFI_STATUS status = UI_POPUP::Initialize(header); EFI_ERROR(status)) return status;
  const COLOR_SCHEME colours = GetColorScheme();
  foreground_ = colours.popupForeground;
  background_ = colours.popupBackground;
  container_ = nullptr;
  outline_ = true;
  title_ = HiiStringOrNone(header.handle, IfrGetPromptStringId(header.ifr));

  const uint16_t most = static_cast<uint16_t>(IfrGetMaximum(header.ifr));
  size_t width = std::max<size_t>(title_ ? WidthInCells(*title_) : 0, most) + kTitleMargin;
  const size_t widest = gTextColumns - kTooWideMargin;
  if (width > widest) {
    height_ += (width + widest - 1) / widest - 1;
    width = widest;
  }
  maximum_ = most;
  // Room for the longest text from the start: a buffer that grew would leave a masked text
  // behind in the memory that it gave back.
  std::u16string sized;
  sized.reserve(maximum_);
  sized.append(text_, 0, std::min<size_t>(text_.size(), maximum_));
  ZeroAndFreeString(text_);
  text_.swap(sized);
  ZeroAndFreeString(backup_);
  backup_.reserve(maximum_);
  savedScreen_ = SaveTextScreen();
  height_ += maximum_ / width + kRowsAroundText;
  return SetDimensions(static_cast<uint16_t>(width), height_);
}

EFI_STATUS UI_POPUP_EDIT::SetDimensions(uint16_t width, uint16_t height) {
  UI_POPUP::SetDimensions(width, height);
  blankLine_.assign(width > 2 ? width - 2 : 0, u' ');
  return EFI_SUCCESS;
}

void UI_POPUP_EDIT::SetMasked(bool masked) {
  masked_ = masked;
  if (masked) maskCharacter_ = kMaskCharacter;
}

void UI_POPUP_EDIT::SetText(std::u16string_view text) {
  // Cut before it is copied, so that the buffer made for the limit never has to grow.
  text_.assign(maximum_ != 0 ? text.substr(0, maximum_) : text);
}

EFI_STATUS UI_POPUP_EDIT::Draw() {
  // A masked text is never copied.
  const std::u16string shown =
      maskCharacter_ ? std::u16string(text_.size(), maskCharacter_) : text_;
  UI_POPUP::Draw();
  const size_t first = height_ - std::min<size_t>(height_, maximum_ / width_ + 2);
  if (maximum_ >= width_) {
    for (size_t r = first; r + 3 <= height_; ++r) {
      DrawStringAt(column_ + 1, row_ + r, blankLine_, Attribute());
    }
  }
  const auto lines =
      shown.empty() ? std::vector<std::u16string>{} : WrapTextLines(shown, width_ - 2);
  // The text stays inside the borders.
  size_t drawn = 0;
  for (; drawn < lines.size() && first + drawn + 1 < height_; ++drawn) {
    DrawStringAt(column_ + 1, row_ + first + drawn, lines[drawn], Attribute());
  }
  cursor_ = {column_ + 1u, row_ + first};
  if (drawn != 0) {
    const size_t lastRow = row_ + first + drawn - 1;
    const size_t lastWidth = WidthInCells(lines[drawn - 1]);
    cursor_ = lastWidth > width_ - 2u ? TextCursor{column_ + 1u, lastRow + 1}
                                      : TextCursor{column_ + 1 + lastWidth, lastRow};
  }
  linesDrawn_ = static_cast<uint16_t>(drawn);
  MarkRowsDirty(row_, row_ + height_);
  return EFI_SUCCESS;
}

EFI_STATUS UI_POPUP_EDIT::HandleAction(UI_INPUT_ACTION& source) {
  if (!source.HasKey()) return EFI_UNSUPPORTED;
  const KEY_RECORD& key = source.Action().key;
  switch (MapKeyToAction(key)) {
    case KEY_ACTION::Left:
    case KEY_ACTION::Right:
    case KEY_ACTION::Up:
    case KEY_ACTION::Down:
    case KEY_ACTION::Tab: break;
    case KEY_ACTION::Enter:
      Report(false);
      changed_ = false;
      break;
    case KEY_ACTION::Backspace:
      if (!text_.empty()) {
        TakeBackup();
        text_.pop_back();
      }
      break;
    case KEY_ACTION::Escape:
      if (changed_) text_ = backup_;
      Report(true);
      changed_ = false;
      break;
    default:
      if (!AppendCharacter(key)) DispatchHook(HOOK_KEY_REFUSED);
      return EFI_SUCCESS;
  }
  Draw();
  return EFI_SUCCESS;
}

bool UI_POPUP_EDIT::AppendCharacter(const KEY_RECORD& key) {
  const char16_t character = key.character;
  if (character == 0 || character == CHAR_CARRIAGE_RETURN) {
    return IsLockKey(key.physicalKey) || (key.scanCode == 0 && character == 0);
  }
  if (masked_ && !IsPrintableAscii(character)) return false;
  if (text_.size() >= maximum_) return false;
  TakeBackup();
  text_.push_back(character);
  Draw();
  return true;
}

void UI_POPUP_EDIT::TakeBackup() {
  if (std::exchange(changed_, true)) return;
  backup_ = text_;
}

void UI_POPUP_EDIT::Report(bool cancelled) {
  if (!HasCallbackAndCookie()) return;
  auto& change = *static_cast<CONTROL_CHANGE_RECORD*>(cookie_);
  change.variableIndex = header_.variableIndex;
  change.offset = IfrGetVarOffset(header_);
  change.width = IfrGetStorageWidth(header_.ifr);
  change.value = text_;
  Notify(cancelled ? nullptr : cookie_);
}

}  // namespace qx
