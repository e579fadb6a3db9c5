// What the date editor and the time editor share: one line of text that shows the value and, on
// Enter, a picker in its place. The picker has three fields, each with a "+" button above and a
// "-" button below it, and the buttons "Set" and "Cancel".
//
// The picker reports Tick with kPickerOpened when it opens and kPickerClosed when it closes, and
// Set reports Activate with the new value. Left and Right move between the fields, Up and Down step
// the focused one and wrap at its ends. The editor does not restore its own height after closing:
// the page that receives kPickerClosed lays itself out again.
#pragma once

#include <array>

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/widgets/control.h"
#include "toolkit/widgets/layouts/flow_layout.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

class CTextView;
class CPushButton;

class CDateTimeEditor : public CControl {
 public:
  static constexpr size_t kFieldCount = 3;

  enum class PickerButton : uint8_t { Plus, Minus, Set, Cancel };

  // The smallest and the largest value of a field; a step beyond one end goes to the other.
  struct FieldRange {
    uint32_t low;
    uint32_t high;
  };

  bool IsPickerOpen() const { return open_; }
  uint32_t GetField(size_t field) const { return fields_[field]; }
  CTextView* GetEditorText() const { return editorText_; }
  CTextView* GetFieldLabel(size_t field) const { return labels_[field]; }
  CPushButton* GetStepButton(size_t field, Step step) const;
  CPushButton* GetSetButton() const { return set_; }
  CPushButton* GetCancelButton() const { return cancel_; }
  CViewElement* GetPicker() const { return picker_; }

  void StepField(size_t field, Step step);

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void UpdateVisualState() override;
  CViewElement* GetChildHost() const override;

  void OnOtherReleased(const PointerEvent& event) override;
  // A click on a field of the open picker gives it the focus.
  void OnClick(const PointerEvent& event) override;
  // The editors have no hover look.
  void OnPointerEnter(const PointerEvent& /*event*/) override {}
  void OnPointerLeave(const PointerEvent& /*event*/) override {}
  bool OnKeyAction(KEY_ACTION action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CDateTimeEditor(CViewElement* parent, Color textColor);

  // The three fields, in the order in which the picker shows them.
  virtual std::array<uint32_t, kFieldCount> ReadFields(const EFI_TIME& time) const = 0;
  virtual void WriteFields(EFI_TIME& time,
                           const std::array<uint32_t, kFieldCount>& fields) const = 0;
  virtual FieldRange RangeOf(size_t field) const = 0;
  // Of the last field; the other two take two.
  virtual int LastFieldDigits() const = 0;

 private:
  using ButtonCallback = void (*)(void* record, WIDGET_EVENT event, WidgetValue& value);

  CPushButton* MakeButton(ButtonCallback callback);
  CTextView* MakeLabel();
  void ReadButtonPictures(const PropertyList& properties);
  void StyleActionButton(CPushButton* button, const PropertyList& properties);

  void OpenPicker();
  void ShowPicker(bool shown);
  void ClosePicker();
  // Closes, and reports kPickerClosed.
  void EndPicking();
  void OnPickerButton(WIDGET_EVENT event);
  void OnPickerClose(WIDGET_EVENT event);
  bool OnPickerKey(KEY_ACTION action);
  void MoveBetweenFields(CViewElement* focused, Step step);
  void FocusField(size_t field);
  void ShowField(size_t field);
  std::optional<size_t> FieldOf(const CViewElement* element) const;
  bool IsPartOfPicker(const CViewElement* element) const;
  void ReportIfBound(WIDGET_EVENT event, WidgetValue value = {});
  void FitPickerHeight();

  CTextView* const editorText_;
  CViewElement* const picker_;
  const Ref<CFlowLayout> pickerLayout_ = MakeRef<CFlowLayout>();
  std::array<CPushButton*, kFieldCount> plus_;
  std::array<CTextView*, kFieldCount> labels_;
  std::array<CPushButton*, kFieldCount> minus_;
  CPushButton* set_;
  CPushButton* cancel_;
  std::array<uint32_t, kFieldCount> fields_{};
  std::optional<size_t> focusedField_;
  CListenerNode pickerResized_{[this] { OnHeightChanged(); }};
  int lastPickerHeight_ = -1;
  bool open_ = false;
};

}  // namespace qx
