// A static text: a title, or the bound value formatted as text, in the colours of the look. It can
// size itself to its text. A click reports Clicked to the callback, bound or not.
#pragma once

#include "toolkit/widgets/control.h"

namespace qx {

class CTextView;

class CLabel : public CControl {
 public:
  explicit CLabel(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  // A missing value, or one without a text form, shows as an empty text.
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void SetState(WIDGET_STATE state) override;
  void UpdateVisualState() override;
  CViewElement* GetChildHost() const override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  CTextView* GetTextView() const { return text_; }
  const std::u16string& GetText() const;

 protected:
  CViewElement* TextElement() const;

  // Shows the text and sizes the label to it as far as its fit flags say.
  void ShowText(std::u16string_view text);

 private:
  CTextView* const text_;
  int minimumHeight_ = 0;
};

}  // namespace qx
