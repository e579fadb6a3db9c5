#include "forms/popups/message_box.h"

#include <algorithm>

#include "core/console/graphics_screen.h"
#include "core/console/text_layout.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "runtime/format.h"

namespace qx {
namespace {

constexpr uint16_t kWidestBox = 45;
constexpr uint16_t kTextMargin = 4;
constexpr uint16_t kLegendMargin = 8;
// Above and below the text: the top border and a blank row; a blank row and the bottom border.
constexpr uint16_t kRowsAroundText = 4;
// The separator and the row of buttons.
constexpr uint16_t kButtonRows = 2;
// Room on the screen around the tallest box, for centring and its shadow.
constexpr uint16_t kScreenRowsAroundBox = 2;
constexpr size_t kWidestButtonLabel = 10;
constexpr uint8_t kSelectedButton = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK);
constexpr uint8_t kProgressForeground = EFI_CYAN;
constexpr uint32_t kColourFlags = 0xFF;
constexpr uint8_t kForegroundBits = 0x0F;
constexpr uint8_t kBackgroundBits = 0x70;
constexpr unsigned kAlignmentShift = 4;

uint8_t SchemeAttribute(uint32_t flags) {
  switch (static_cast<MESSAGE_BOX_COLOURS>(flags & kColourFlags)) {
    case MESSAGE_BOX_COLOURS::BlueOnGrey: return EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);
    case MESSAGE_BOX_COLOURS::WhiteOnGreen: return EFI_TEXT_ATTR(EFI_WHITE, EFI_GREEN);
    case MESSAGE_BOX_COLOURS::WhiteOnRed:
    case MESSAGE_BOX_COLOURS::WhiteOnRedToo: return EFI_TEXT_ATTR(EFI_WHITE, EFI_RED);
    case MESSAGE_BOX_COLOURS::WhiteOnGrey:
    case MESSAGE_BOX_COLOURS::WhiteOnGreyToo: return EFI_TEXT_ATTR(EFI_WHITE, EFI_LIGHTGRAY);
    default: return EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
  }
}

size_t WidestLine(std::u16string_view text) {
  size_t widest = 0;
  for (const auto line : SplitPopupLines(text)) widest = std::max(widest, WidthInCells(line));
  return widest;
}

std::u16string FitButtonText(std::u16string_view label, size_t cells) {
  return std::u16string(label.substr(0, CountCharsFittingWidth(label, cells)));
}

// The most cells that a bar of `width` fills with steps that go evenly into the percentages.
size_t ProgressStep(size_t width) {
  size_t cells = width > 2 ? width - 2 : 1;
  while (cells > 1 && cells < 100 && 100 % cells != 0 && 99 % cells != 0 && 98 % cells != 0) {
    --cells;
  }
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): the loop leaves at least one cell.
  return std::max<size_t>(100 / cells, 1);
}

}  // namespace

void OnMessageBoxChoice(void* choice, UI_OBJECT&, void* record) {
  const auto* change = static_cast<const CONTROL_CHANGE_RECORD*>(record);
  if (change && change->kind == CONTROL_CHANGE_RECORD::Kind::Choice) {
    *static_cast<uint8_t*>(choice) = static_cast<uint8_t>(change->choice);
  }
}

UI_MESSAGE_BOX::~UI_MESSAGE_BOX() {
  if (screenBehind_) {
    RestoreTextScreen(std::move(screenBehind_));
  } else if (gPostStage == POST_STAGE::GraphicalSetup && savedScreen_) {
    RestoreTextScreen(std::move(savedScreen_));
  }
}

EFI_STATUS UI_MESSAGE_BOX::Initialize(const MESSAGE_BOX_RECORD& record) {
  const SETUP_CONTROL header =
      MakeSyntheticControl(record.strings, MakeSubtitleOpcode(record.text));
  if (const EFI_STATUS status = UI_POPUP::Initialize(header); EFI_ERROR(status)) return status;
  const uint8_t attribute = SchemeAttribute(flags_);
  foreground_ = attribute & kForegroundBits;
  background_ = attribute & kBackgroundBits;
  container_ = nullptr;
  outline_ = true;
  if (record.title != 0) title_ = HiiStringOrNone(record.strings, record.title).value_or(u" ");

  size_t width = std::max(WidestLine(HiiText(record.strings, record.text)),
                          title_ ? WidthInCells(*title_) : 0);
  width += kTextMargin;
  if (type_ == 0 && legend_ && WidthInCells(*legend_) > width) {
    width = WidthInCells(*legend_) + kLegendMargin;
  }
  width_ = static_cast<uint16_t>(std::min<size_t>(width, kWidestBox));

  if (gPostStage == POST_STAGE::GraphicalSetup) savedScreen_ = SaveTextScreen();
  if (gPostStage == POST_STAGE::Booting) {
    ClearGraphicsScreen();
    ClearTextScreen();
  }
  return InitializeMemo(record);
}

EFI_STATUS UI_MESSAGE_BOX::InitializeMemo(const MESSAGE_BOX_RECORD& record) {
  const EFI_STATUS status =
      memo_.Initialize(MakeSyntheticControl(record.strings, MakeSubtitleOpcode(record.text)));
  if (EFI_ERROR(status)) return status;
  memo_.SetDimensions(width_ - 2, 0);
  const auto lines = memo_.GetControlHeight();
  if (!lines) return lines.Status();
  // A text longer than the screen is cut, with room left for the buttons.
  const size_t tallest = gTextRows - kScreenRowsAroundBox - kRowsAroundText - kButtonRows;
  height_ = static_cast<uint16_t>(std::min<size_t>(*lines, tallest) + kRowsAroundText);
  memo_.SetAttributes(foreground_, background_);
  memo_.SetDimensions(width_ - 2, height_ - 3);
  return memo_.SetStyle(static_cast<uint8_t>(TextAlignment::Centre));
}

void UI_MESSAGE_BOX::SetType(uint8_t type) {
  type_ = type;
  if (Buttons() != MESSAGE_BOX_TYPE::NoButtons) height_ += kButtonRows;
}

void UI_MESSAGE_BOX::ReplaceTitle(EFI_STRING_ID title) {
  title_ = HiiStringOrNone(header_.handle, title).value_or(u" ");
}

EFI_STATUS UI_MESSAGE_BOX::Draw() {
  if (const EFI_STATUS status = UI_POPUP::Draw(); EFI_ERROR(status)) return status;
  DrawButtons();
  memo_.SetPosition(column_ + 1, row_ + 2);
  memo_.SetStyle(type_ >> kAlignmentShift);
  memo_.Draw();
  if (type_ == 0 && legend_) DrawPopupLine(*legend_, row_ + height_ - 1);
  MarkRowsDirty(row_, row_ + height_);
  FlushScreen();
  return EFI_SUCCESS;
}

void UI_MESSAGE_BOX::DrawButtons() const {
  if (Buttons() == MESSAGE_BOX_TYPE::NoButtons || height_ < kRowsAroundText) return;
  const size_t separator = row_ + height_ - 3;
  DrawStringAt(column_, separator, u"├" + std::u16string(width_ - 2, u'─') + u"┤", kKeepAttribute);
  const size_t y = row_ + height_ - 2;
  switch (Buttons()) {
    case MESSAGE_BOX_TYPE::OkCancel:
      DrawTwoButtons(IdOf(StringId::Ok), IdOf(StringId::Cancel), y);
      break;
    case MESSAGE_BOX_TYPE::YesNo: DrawTwoButtons(IdOf(StringId::Yes), IdOf(StringId::No), y); break;
    case MESSAGE_BOX_TYPE::CustomButtons: DrawCustomButtons(y); break;
    case MESSAGE_BOX_TYPE::Progress: DrawProgressBar(y); break;
    default:
      if (const auto label = HiiGetStringCurrentLanguage(header_.handle, IdOf(StringId::Ok))) {
        DrawLabel(FitButtonText(*label, kWidestButtonLabel), column_ + width_ / 2, y, true);
      }
  }
  MarkRowsDirty(separator, row_ + height_);
}

void UI_MESSAGE_BOX::DrawTwoButtons(EFI_STRING_ID first, EFI_STRING_ID second, size_t y) const {
  const size_t third = width_ / 3;
  for (const auto& [button, id, column] :
       {std::tuple{kFirstButton, first, column_ + third - 2},
        std::tuple{kSecondButton, second, column_ + 2 * third - 2}}) {
    const auto label = HiiGetStringCurrentLanguage(header_.handle, id);
    if (!label) return;
    DrawLabel(FitButtonText(*label, kWidestButtonLabel), column, y, selected_ == button);
  }
}

void UI_MESSAGE_BOX::DrawCustomButtons(size_t y) const {
  if (customLabels_.empty()) return;
  const size_t slot = width_ / customLabels_.size();
  for (size_t j = 0; j < customLabels_.size() && customLabels_[j] != kNoString; ++j) {
    const auto label = HiiGetStringCurrentLanguage(header_.handle, customLabels_[j]);
    if (!label) return;
    const std::u16string text = FitButtonText(*label, slot);
    const size_t column = column_ + slot * j + (slot - WidthInCells(text)) / 2;
    DrawLabel(text, column, y, selected_ == j);
  }
}

void UI_MESSAGE_BOX::DrawProgressBar(size_t y) const {
  const size_t step = ProgressStep(width_);
  const size_t end = column_ + width_ - 2;
  const uint8_t bar = background_ | kProgressForeground;
  size_t x = column_;
  for (size_t k = 0; k < progress_; ++k) {
    if (k % step == 0 && x < end) DrawStringAt(++x, y, u"█", bar);
  }
  if (progress_ == kFull) {
    while (x < end) DrawStringAt(++x, y, u"█", bar);
  }
  // On the separator and the bottom border, with a blank either side as a title has.
  const std::u16string percent = Format(u" %u%% ", static_cast<unsigned>(progress_));
  DrawStringAt(column_ + width_ / 2 - percent.size() / 2, row_ + height_ - 3, percent, Attribute());
  if (legend_) DrawPopupLine(*legend_, row_ + height_ - 1);
}

void UI_MESSAGE_BOX::DrawLabel(std::u16string_view label, size_t column, size_t y,
                               bool selected) const {
  DrawStringAt(column, y, label, selected ? kSelectedButton : Attribute());
}

EFI_STATUS UI_MESSAGE_BOX::HandleAction(UI_INPUT_ACTION& source) {
  if (!source.HasKey()) return EFI_UNSUPPORTED;
  const bool onlyOk = Buttons() == MESSAGE_BOX_TYPE::Ok || Buttons() > MESSAGE_BOX_TYPE::Progress;
  const bool custom = Buttons() == MESSAGE_BOX_TYPE::CustomButtons;
  switch (MapKeyToAction(source.Action().key)) {
    case KEY_ACTION::Left:
      if (custom ? selected_ > 0 : !onlyOk && selected_ == kSecondButton) --selected_;
      Draw();
      break;
    case KEY_ACTION::Right:
      if (custom ? selected_ + 1u < customLabels_.size() : !onlyOk && selected_ == kFirstButton) {
        ++selected_;
      }
      Draw();
      break;
    case KEY_ACTION::Enter:
      if (type_ != 0 && HasCallbackAndCookie()) Choose(selected_);
      break;
    case KEY_ACTION::Escape:
      selected_ = kSecondButton;
      if (HasCallbackAndCookie()) Choose(selected_);
      source.ClearAction();
      break;
    default: break;
  }
  return EFI_SUCCESS;
}

void UI_MESSAGE_BOX::Choose(uint8_t button) {
  static_cast<CONTROL_CHANGE_RECORD*>(cookie_)->choice = button;
  Notify(cookie_);
}

uint8_t RunMessageBox(UI_MESSAGE_BOX& box, UI_INPUT_ACTION& source) {
  CONTROL_CHANGE_RECORD choice{.kind = CONTROL_CHANGE_RECORD::Kind::Choice};
  uint8_t result = kNoButton;
  box.SetCallback(&result, OnMessageBoxChoice, &choice);
  while (result == kNoButton) {
    source.ClearAction();
    box.Draw();
    if (!EFI_ERROR(source.GetAction())) box.HandleAction(source);
    FlushScreen();
  }
  box.SetCallback(nullptr, nullptr, nullptr);
  return result;
}

uint8_t ShowQueryMessageBox(const MESSAGE_BOX_RECORD& record, uint8_t type) {
  const auto box = NewPoolObject<UI_MESSAGE_BOX>();
  if (!box || EFI_ERROR(box->Initialize(record))) return kNoButton;
  box->SetType(type);
  UI_INPUT_ACTION source;
  return RunMessageBox(*box, source);
}

}  // namespace qx
