// The engine's text-mode message box: a text, under a title, with a row of buttons or a progress
// bar, or with neither. ShowQueryMessageBox asks a question in one call.
#pragma once

#include <memory>
#include <vector>

#include "core/console/text_screen.h"
#include "forms/popups/memo.h"
#include "forms/popups/popup.h"
#include "uefi/board/post_services.h"

namespace qx {

// The strings that a message box shows.
struct MESSAGE_BOX_RECORD {
  EFI_STRING_ID title = 0;  // 0 for none.
  EFI_HII_HANDLE strings = nullptr;
  EFI_STRING_ID text = 0;
};

// The low byte of the flags picks the colours.
enum class MESSAGE_BOX_COLOURS : uint8_t {
  BlueOnGrey = 1,
  WhiteOnBlue = 2,
  WhiteOnGreen = 3,
  WhiteOnRed = 4,
  WhiteOnRedToo = 5,
  WhiteOnGrey = 6,
  WhiteOnGreyToo = 7,
};

class UI_MESSAGE_BOX : public UI_POPUP {
 public:
  UI_MESSAGE_BOX() = default;
  // Puts the screen back when the box saved it.
  ~UI_MESSAGE_BOX() override;

  // For a box that goes while its caller goes on: the screen as it is now comes back when the
  // box goes, whatever the stage. Before Initialize.
  void KeepScreenBehind() { screenBehind_ = SaveTextScreen(); }

  // Set the flags and, for a box without buttons, the legend first.
  EFI_STATUS Initialize(const MESSAGE_BOX_RECORD& record);
  EFI_STATUS Draw() override;
  // Enter reports the selected button, Escape the second; both through the callback, whose
  // cookie is a CONTROL_CHANGE_RECORD.
  EFI_STATUS HandleAction(UI_INPUT_ACTION& source) override;
  // After Initialize. The low half is a MESSAGE_BOX_TYPE, the high half the text's alignment.
  void SetType(uint8_t type);

  void SetFlags(uint32_t flags) { flags_ = flags; }
  void SetLegend(std::optional<std::u16string> legend) { legend_ = std::move(legend); }
  void SetCustomButtons(std::vector<EFI_STRING_ID> labels) { customLabels_ = std::move(labels); }
  // Percent; above 100 counts as 100.
  void SetProgress(uint64_t progress) { progress_ = std::min<uint64_t>(progress, kFull); }
  // Another title of the box's strings, within the box as it is.
  void ReplaceTitle(EFI_STRING_ID title);

  MESSAGE_BOX_TYPE Buttons() const { return static_cast<MESSAGE_BOX_TYPE>(type_ & kButtonBits); }
  uint8_t Selected() const { return selected_; }
  const UI_MEMO& Memo() const { return memo_; }

 private:
  static constexpr uint64_t kFull = 100;
  static constexpr uint8_t kButtonBits = 0x0F;

  EFI_STATUS InitializeMemo(const MESSAGE_BOX_RECORD& record);
  void DrawButtons() const;
  void DrawTwoButtons(EFI_STRING_ID first, EFI_STRING_ID second, size_t y) const;
  void DrawCustomButtons(size_t y) const;
  void DrawProgressBar(size_t y) const;
  void DrawLabel(std::u16string_view label, size_t column, size_t y, bool selected) const;
  void Choose(uint8_t button);

  SavedTextScreen savedScreen_;
  SavedTextScreen screenBehind_;
  UI_MEMO memo_;
  uint8_t type_ = 0;
  uint8_t selected_ = 0;
  std::optional<std::u16string> legend_;
  uint32_t flags_ = 0;
  std::vector<EFI_STRING_ID> customLabels_;
  uint64_t progress_ = 0;
};

// A message box's callback: it stores the choice into the byte that the container points to.
void OnMessageBoxChoice(void* choice, UI_OBJECT& box, void* record);

// Runs the box's loop until a button is chosen, and gives its index.
uint8_t RunMessageBox(UI_MESSAGE_BOX& box, UI_INPUT_ACTION& source);

// kFirstButton for "Ok" or "Yes", kSecondButton for "Cancel", "No" or Escape; kNoButton when the
// box could not be made.
uint8_t ShowQueryMessageBox(const MESSAGE_BOX_RECORD& record, uint8_t type);

}  // namespace qx
