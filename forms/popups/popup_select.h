// The engine's text-mode selection list: the options of a one-of control, or the items of a popup
// menu with separators, greyed items and hot keys. It reports the chosen index through its
// callback (a pointer to it, or null for Escape) and leaves the drawing to its owner's loop.
#pragma once

#include <vector>

#include "core/console/text_screen.h"
#include "forms/popups/popup.h"
#include "uefi/board/post_services.h"

namespace qx {

struct POPUP_MENU_RECORD {
  EFI_STRING_ID title = 0;  // 0 for none.
  std::span<const POPUP_MENU_ITEM> items;
  EFI_STRING_ID text = 0;                 // Shown under the list; 0 for none.
  const SETUP_CONTROL* header = nullptr;  // It supplies the strings; null for `strings`.
  EFI_HII_HANDLE strings = nullptr;
  uint16_t hidden = 0;  // Items at the end that are not shown.
};

class UI_POPUP_SELECT : public UI_POPUP {
 public:
  // Puts the screen back.
  ~UI_POPUP_SELECT() override;

  // The list of a one-of control.
  EFI_STATUS Initialize(const SETUP_CONTROL& header);
  // A menu.
  EFI_STATUS SetOptions(const POPUP_MENU_RECORD& menu);
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(UI_INPUT_ACTION& source) override;

  uint16_t Selected() const { return selected_; }
  void Select(uint16_t index) { selected_ = index; }
  const std::vector<POPUP_MENU_ITEM>& Items() const { return items_; }
  bool Finished() const { return finished_; }
  void SetFinished(bool finished) { finished_ = finished; }
  bool HasScrollBar() const { return scrollBar_; }
  // Forgets the layout, for a menu whose items change.
  void ResetLayout();
  // Copies the screen as it was before the popup into the drawing buffer.
  void PutBackScreen() const;

 private:
  bool MenuMode() const { return !items_.empty(); }
  uint16_t Shown() const { return count_ - hidden_; }
  bool Skipped(uint16_t index) const;
  std::u16string Label(uint16_t index) const;

  void SetPopupSelectTitle(EFI_STRING_ID id);
  void FinishPopupSelectLayout();
  void MoveWindowToSelection();
  void DrawScrollBar() const;
  void DrawItem(uint16_t index, size_t y, size_t margin) const;

  void StepUp();
  void StepDown();
  void MatchHotKey(const KEY_RECORD& key);

  SavedTextScreen savedScreen_;
  EFI_HII_HANDLE strings_ = nullptr;
  uint16_t selected_ = 0;
  uint16_t firstShown_ = 0;
  uint16_t lastShown_ = 0;
  uint16_t count_ = 0;
  std::vector<EFI_STRING_ID> optionIds_;
  std::vector<POPUP_MENU_ITEM> items_;
  bool scrollBar_ = false;
  bool finished_ = false;
  uint16_t hidden_ = 0;
};

// An item that the highlight may rest on: neither a separator, nor greyed, nor hidden.
bool IsOfferedMenuItem(const POPUP_MENU_ITEM& item);

// Lines end at a line feed, or a carriage return and a line feed. The count and the widest line, in
// cells.
std::pair<size_t, size_t> MeasureTextLines(std::u16string_view text);

}  // namespace qx
