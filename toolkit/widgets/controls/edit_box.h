// A one-line field for a number, a text or a password bound to a setup control. Keys are typed at
// the end only; '+' and '-' step a number and are typed into a text like any other character, and
// Enter checks what was typed against the control's range (a NumberRange or TextLimits value
// record) and commits it with Activate. A number out of range is refused through
// CDesktopHost::ShowInputRangeError, and the previous text comes back.
// A click opens the on-screen input panel, which closes again when the box is left.
//
// Reports: Editing before each change, Activate with the committed number or text, and for a
// password each typed character with its key's event code; the callback may change that
// character, and 0 or kRefusedCharacter refuses it.
#pragma once

#include <optional>
#include <string>

#include "toolkit/widgets/control.h"
#include "uefi/board/input_panel.h"

namespace qx {

class CTextView;

// The step-key word that the setup core's value query reads: which of '+' and '-' is committing a
// text box. A text box types both keys as characters and commits nothing on them, so the word
// stays 0.
extern uint8_t gEditStepKeys;

inline constexpr char16_t kRefusedCharacter = 0x2000;

class CEditBox final : public CControl {
 public:
  explicit CEditBox(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueKind(VALUE_KIND kind) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void UpdateVisualState() override;
  CViewElement* GetChildHost() const override;

  bool OnKeyAction(KEY_ACTION action) override;
  void OnClick(const PointerEvent& event) override;
  void OnOtherReleased(const PointerEvent& event) override;
  void OnKillFocus() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  // What the box shows: the text, or one mask character for each character of a password or of
  // a masked text.
  const std::u16string& GetShownText() const;
  const std::u16string& GetEditText() const { return edit_; }
  uint16_t GetMaximumLength() const { return maximumLength_; }
  bool IsModified() const { return modified_; }

  // What is typed committed as Enter commits it, but without moving the focus, and a password
  // too: a text of a length within the limits, or a number in range, is reported with Activate;
  // anything else gives way to the saved text, a number through the range error.
  void Commit();

  // The whole typed number against the range, in the signedness of the value kind.
  bool IsInRange(std::u16string_view text) const;
  // By one step, as long as that stays inside the range; nothing wraps.
  uint64_t StepValue(uint64_t value, KEY_ACTION action) const;
  // Down to the nearest whole number of steps above the minimum. True when it moved.
  bool SnapToStep(uint64_t& value) const;

 private:
  static constexpr char16_t kMaskCharacter = u'*';

  bool IsSigned() const { return IsSignedKind(GetValueKind()); }
  bool IsPassword() const { return GetValueKind() == VALUE_KIND::Password; }
  bool IsTextKind() const;
  const NumberRange* Range() const { return GetValueRecord<NumberRange>(); }

  bool TypeCharacter(KEY_ACTION action);
  bool Append(char16_t character);
  // Lets a password's callback see and change the character; 0 when it refused it.
  char16_t OfferPasswordCharacter(KEY_ACTION action, char16_t character);
  bool StepKey(KEY_ACTION action);
  bool Backspace();
  bool Space();
  bool Enter();
  bool EnterPassword();
  void CommitText();
  void EnterNumber();
  void CommitValue();
  void RestoreSavedText();
  void ReplaceText(const std::u16string& text);
  void CommitIfModified();
  void ShowText();
  INPUT_PANEL_MODE PanelMode() const;

  CTextView* const text_;
  std::optional<std::u16string> savedText_;
  std::u16string edit_;
  std::u16string shown_;
  bool hasEditBuffer_ = false;
  uint16_t minimumLength_ = 0;
  uint16_t maximumLength_ = 0;
  NumberFormat format_ = NumberFormat::SignedDecimal;
  bool commitOnLeave_ = false;
  bool masked_ = false;
  bool modified_ = false;
};

}  // namespace qx
