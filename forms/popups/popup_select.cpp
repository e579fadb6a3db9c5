#include "forms/popups/popup_select.h"

#include <algorithm>

#include "core/console/color_scheme.h"
#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/hooks/hook_table.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

constexpr EFI_STRING_ID kSeparator = 0;
constexpr size_t kSideMargin = 6;
constexpr size_t kTitleSideMargin = 9;
constexpr uint16_t kTitleMargin = 3;
constexpr uint16_t kFrameMargin = 4;
constexpr uint16_t kBorderRows = 2;
// Rows of the screen that a list leaves free, and those of them taken by the frame.
constexpr uint16_t kScreenRowsAroundList = 10;
constexpr uint16_t kScreenRowsAroundItems = 12;
constexpr size_t kLabelMargin = 4;
constexpr size_t kLabelMarginWithBar = 5;
constexpr size_t kLabelColumn = 2;
constexpr uint8_t kSelectedItem = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK);
constexpr uint8_t kDisabledForeground = EFI_LIGHTGRAY;

bool HasHotKey(const POPUP_MENU_ITEM& item) {
  return item.hotKeyScanCode != 0 || item.hotKeyCharacter != 0 || item.hotKeyShiftState != 0;
}

}  // namespace

bool IsOfferedMenuItem(const POPUP_MENU_ITEM& item) {
  return item.kind == POPUP_ITEM_KIND::Ordinary && item.text != kSeparator;
}

std::pair<size_t, size_t> MeasureTextLines(std::u16string_view text) {
  const auto lines = SplitPopupLines(text);
  size_t widest = 0;
  for (const auto line : lines) widest = std::max(widest, WidthInCells(line));
  return {lines.size(), widest};
}

UI_POPUP_SELECT::~UI_POPUP_SELECT() {
  RestoreTextScreen(std::move(savedScreen_));
}

EFI_STATUS UI_POPUP_SELECT::Initialize(const SETUP_CONTROL& header) {
  if (const EFI_STATUS status = UI_POPUP::Initialize(header); EFI_ERROR(status)) return status;
  header_.help = IfrGetHelpStringId(header.ifr);
  strings_ = header.handle;
  hidden_ = 0;
  const ControlOptionList list = GetControlOptionList(header);
  if (list.options.empty()) return EFI_NOT_FOUND;
  if (list.labelHandle) strings_ = list.labelHandle;
  optionIds_.clear();
  size_t widest = 0;
  for (const ControlOption& option : list.options) {
    optionIds_.push_back(option.label);
    widest = std::max(widest, WidthInCells(HiiText(strings_, option.label)));
  }
  width_ = static_cast<uint16_t>(std::min(widest, gTextColumns - kSideMargin));
  count_ = static_cast<uint16_t>(optionIds_.size());
  height_ = count_ + kBorderRows;
  SetPopupSelectTitle(IfrGetPromptStringId(header.ifr));
  FinishPopupSelectLayout();
  return EFI_SUCCESS;
}

EFI_STATUS UI_POPUP_SELECT::SetOptions(const POPUP_MENU_RECORD& menu) {
  textBoxLayout_ = true;
  if (menu.header) header_ = *menu.header;
  strings_ = menu.header ? menu.header->handle : menu.strings;
  count_ = static_cast<uint16_t>(menu.items.size());
  hidden_ = std::min(menu.hidden, count_);
  height_ = Shown() + kBorderRows;
  items_.assign(menu.items.begin(), menu.items.end());
  size_t widest = 0;
  for (uint16_t i = 0; i < count_; ++i) {
    if (items_[i].kind <= POPUP_ITEM_KIND::Unselectable) {
      widest = std::max(widest, WidthInCells(Label(i)));
    }
  }
  width_ = static_cast<uint16_t>(std::min(widest, gTextColumns - kSideMargin));
  if (menu.title != 0) SetPopupSelectTitle(menu.title);
  if (menu.text != 0) {
    text_ = HiiStringOrNone(strings_, menu.text);
    if (text_) {
      const size_t widestLine = MeasureTextLines(*text_).second + kFrameMargin;
      width_ = static_cast<uint16_t>(std::max<size_t>(width_, widestLine));
    }
  }
  FinishPopupSelectLayout();
  return EFI_SUCCESS;
}

void UI_POPUP_SELECT::SetPopupSelectTitle(EFI_STRING_ID id) {
  title_ = HiiStringOrNone(strings_, id);
  if (!title_) return;
  const size_t room = gTextColumns - kTitleSideMargin;
  if (WidthInCells(*title_) + kTitleMargin > room) {
    title_->resize(CountCharsFittingWidth(*title_, room));
  }
  const size_t cells = WidthInCells(*title_) + kTitleMargin;
  if (width_ < cells + kFrameMargin) width_ = static_cast<uint16_t>(cells + kFrameMargin);
}

void UI_POPUP_SELECT::FinishPopupSelectLayout() {
  width_ += kFrameMargin;
  selected_ = 0;
  firstShown_ = 0;
  if (height_ > gTextRows - kScreenRowsAroundList) {
    height_ = static_cast<uint16_t>(gTextRows - kScreenRowsAroundList);
    width_ += 1;
    lastShown_ = static_cast<uint16_t>(gTextRows - kScreenRowsAroundList - 3);
  } else {
    lastShown_ = height_ - 3;
  }
  const COLOR_SCHEME colours = GetColorScheme();
  foreground_ = colours.popupForeground;
  background_ = colours.popupBackground;
  outline_ = true;
  if (!savedScreen_) savedScreen_ = SaveTextScreen();
}

void UI_POPUP_SELECT::ResetLayout() {
  width_ = 0;
  height_ = 0;
  title_.reset();
  text_.reset();
}

void UI_POPUP_SELECT::PutBackScreen() const {
  if (!savedScreen_) return;
  *gDrawingBuffer = *savedScreen_;
  MarkAllRowsDirty();
}

std::u16string UI_POPUP_SELECT::Label(uint16_t index) const {
  if (MenuMode()) return index < items_.size() ? HiiText(strings_, items_[index].text) : u"";
  return index < optionIds_.size() ? HiiText(strings_, optionIds_[index]) : u"";
}

bool UI_POPUP_SELECT::Skipped(uint16_t index) const {
  return MenuMode() && index < items_.size() &&
         (items_[index].text == kSeparator || items_[index].kind == POPUP_ITEM_KIND::Unselectable);
}

EFI_STATUS UI_POPUP_SELECT::Draw() {
  if (const EFI_STATUS status = UI_POPUP::Draw(); EFI_ERROR(status)) return status;
  size_t margin = kLabelMargin;
  scrollBar_ = Shown() > gTextRows - kScreenRowsAroundItems;
  if (scrollBar_) {
    margin = kLabelMarginWithBar;
    MoveWindowToSelection();
    DrawScrollBar();
  }
  for (uint16_t i = firstShown_; i <= lastShown_ && i < Shown(); ++i) {
    DrawItem(i, row_ + 1 + i - firstShown_, margin);
  }
  MarkRowsDirty(row_ > 2 ? row_ - 2 : 0, row_ + height_ + 3);
  return EFI_SUCCESS;
}

void UI_POPUP_SELECT::DrawItem(uint16_t index, size_t y, size_t margin) const {
  if (MenuMode() && items_[index].text == kSeparator) {
    if (!outline_) return;
    const size_t rule = width_ - (scrollBar_ ? 4 : 2);
    DrawStringAt(column_, y, u"├" + std::u16string(rule, u'─') + (scrollBar_ ? u"" : u"┤"),
                 kKeepAttribute);
    return;
  }
  const size_t room = width_ > margin ? width_ - margin : 0;
  std::u16string label = Label(index);
  label.resize(CountCharsFittingWidth(label, room));
  // The highlight runs across the whole row.
  label.append(room - std::min(room, WidthInCells(label)), u' ');
  const bool disabled = MenuMode() && items_[index].kind == POPUP_ITEM_KIND::Unselectable;
  uint8_t attribute = Attribute();
  if (index == selected_) attribute = kSelectedItem;
  if (disabled) attribute = background_ | kDisabledForeground;
  DrawStringAt(column_ + kLabelColumn, y, label, attribute);
}

void UI_POPUP_SELECT::MoveWindowToSelection() {
  const int shown = Shown();
  const int rows = height_ - 3;
  int first = firstShown_;
  int last = lastShown_;
  const int selected = selected_;
  if (selected < first) {
    first = selected;
    last = selected + rows;
  } else if (selected > last) {
    if (selected + rows <= shown - 1 && selected > last + 1) {
      first = selected;
      last = selected + rows;
    } else if (selected < shown - 1) {
      last = selected;
      first = selected - rows;
    } else {
      first = shown - rows - 1;
      last = shown - 1;
    }
  }
  firstShown_ = static_cast<uint16_t>(std::max(first, 0));
  lastShown_ = static_cast<uint16_t>(std::max(last, 0));
}

void UI_POPUP_SELECT::DrawScrollBar() const {
  const size_t x = column_ + width_ - 2;
  const size_t shown = std::max<size_t>(Shown(), 1);
  DrawStringAt(x, row_ + 1, u"▲", Attribute());
  DrawStringAt(x, row_ + height_ - 2, u"▼", Attribute());
  const size_t top = row_ + 2 + (height_ - 2u) * firstShown_ / shown;
  const size_t bottom = row_ + 2 + (height_ - 2u) * lastShown_ / shown;
  for (size_t y = row_ + 2; y + 3 <= row_ + height_; ++y) {
    DrawStringAt(x, y, top <= y && y < bottom ? u"█" : u"░", Attribute());
  }
}

EFI_STATUS UI_POPUP_SELECT::HandleAction(UI_INPUT_ACTION& source) {
  if (!source.HasKey()) return EFI_UNSUPPORTED;
  const uint16_t page = height_ > 3 ? height_ - 3 : 1;
  switch (MapKeyToAction(source.Action().key)) {
    case KEY_ACTION::Up: StepUp(); break;
    case KEY_ACTION::Down: StepDown(); break;
    case KEY_ACTION::PageUp:
      if (!MenuMode()) selected_ = selected_ < page ? 0 : selected_ - page;
      break;
    case KEY_ACTION::PageDown:
      if (!MenuMode()) selected_ = std::min<uint16_t>(selected_ + page, count_ - 1);
      break;
    case KEY_ACTION::Enter: Notify(&selected_); break;
    case KEY_ACTION::Escape: Notify(nullptr); break;
    default:
      if (MenuMode()) MatchHotKey(source.Action().key);
  }
  return EFI_SUCCESS;
}

void UI_POPUP_SELECT::StepUp() {
  for (size_t tries = 0; tries <= count_; ++tries) {
    if (selected_ > 0) {
      --selected_;
    } else if (MenuMode()) {
      const auto last = std::find_if(items_.rbegin(), items_.rend(), IsOfferedMenuItem);
      if (last != items_.rend()) selected_ = static_cast<uint16_t>(items_.rend() - last - 1);
    } else {
      selected_ = count_ - 1;
    }
    if (!Skipped(selected_)) return;
  }
}

void UI_POPUP_SELECT::StepDown() {
  for (size_t tries = 0; tries <= count_; ++tries) {
    if (selected_ + 1 < Shown()) {
      ++selected_;
    } else {
      selected_ = 0;
      if (MenuMode()) {
        const auto first = std::find_if(items_.begin(), items_.end(), IsOfferedMenuItem);
        if (first != items_.end()) selected_ = static_cast<uint16_t>(first - items_.begin());
      }
    }
    if (!Skipped(selected_)) return;
  }
}

void UI_POPUP_SELECT::MatchHotKey(const KEY_RECORD& key) {
  const auto matches = [&](uint16_t index) {
    const POPUP_MENU_ITEM& item = items_[index];
    return item.kind != POPUP_ITEM_KIND::Unselectable &&
           item.kind != POPUP_ITEM_KIND::HiddenAbortKey && HasHotKey(item) &&
           MatchesKey(key, {item.hotKeyScanCode, item.hotKeyCharacter, item.hotKeyShiftState});
  };
  for (uint16_t n = 0; n < count_; ++n) {
    uint16_t index = (selected_ + n) % count_;
    if (!matches(index)) continue;
    if (items_[index].kind == POPUP_ITEM_KIND::Hidden) {
      Notify(&index);
    } else {
      selected_ = index;
      Notify(&selected_);
    }
    return;
  }
}

}  // namespace qx
