// The chosen option of a bound control, with a small button at its right edge that opens a list
// box of all options under it. Enter opens the list, the arrows move in it, Enter chooses and Esc
// closes it without a change. A marker third option can turn it into a fixed, coloured display.
#pragma once

#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/controls/push_button.h"

namespace qx {

class CDropDown final : public CControl {
 public:
  explicit CDropDown(CViewElement* parent);
  ~CDropDown() override;

  bool IsOpen() const { return open_; }
  bool HasFixedDisplay() const { return fixedDisplay_; }
  CPushButton* GetButton() const { return button_; }
  CListBox* GetList() const { return list_; }
  CTextView* GetTextView() const { return text_; }

  void OpenPopup();
  void ClosePopup();

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueKind(VALUE_KIND kind) override;
  void SetValueRecord(ValueRecord record) override;
  // The index of the chosen option. Without data what it shows stays as it is.
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void SetState(WIDGET_STATE state) override;
  void UpdateVisualState() override;
  CViewElement* GetChildHost() const override;

  void OnClick(const PointerEvent& event) override;
  void OnOtherReleased(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnKillFocus() override;
  void OnNotify(Notify /*code*/) override {}
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static void OnButtonEvent(void* record, WIDGET_EVENT event, WidgetValue& value);
  static void OnListEvent(void* record, WIDGET_EVENT event, WidgetValue& value);

  void LayOut();
  void ShowChoice(const std::u16string& text);
  void ShowFixedDisplay(bool fixed);
  // Those that the properties gave, in place of an option's markup.
  void RestoreColours();

  CTextView* const text_;
  CPushButton* const button_;
  CListBox* const list_;
  PerLook<Color> savedText_;
  PerLook<Color> savedFill_;
  bool open_ = false;
  bool fixedDisplay_ = false;
  bool flipUp_ = true;
};

}  // namespace qx
