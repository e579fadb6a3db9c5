// The toolkit's button: a title in a holder that shows the picture of the look, an optional icon
// beside or above it, and a click handler that reports Activate. Enter and a click activate it;
// with activate-on-focus, taking the focus does instead.
#pragma once

#include "toolkit/widgets/controls/click_handler.h"
#include "toolkit/widgets/titled_control.h"

namespace qx {

class CPushButton : public CTitledControl {
 public:
  explicit CPushButton(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  // Lays the title out by the icon position; a missing value changes nothing.
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void UpdateVisualState() override;
  void Activate() override;

  // The click handler's target: reports Activate, with PointerLeft before it under report-hover.
  void FireClick();

  void OnClick(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;

 private:
  void LayOutTitle(std::u16string_view text);
  void LayOutBesideIcon(std::u16string_view text);
  void LayOutBelowIcon(std::u16string_view text);
  void LayOutTitleOnly(std::u16string_view text);
  // A title that grows with its text stops short of the edges of a holder that does not grow
  // with it, and is then drawn to fit there.
  void KeepTitleInHolder();
  // A report that needs a callback, a binding and input.
  void ReportIfAble(WIDGET_EVENT event, uint32_t value);

  Ref<CClickHandler> clickHandler_;
  uint8_t holderAlpha_;
  bool activateOnFocus_ = false;
  bool reportWhileDisabled_ = false;
  bool reportHover_ = false;
};

}  // namespace qx
