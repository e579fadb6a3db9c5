// A state image with the bound value's text over the picture, centred unless a position is given.
// The text lies over both layers, so that the hover picture does not hide it.
#pragma once

#include "toolkit/widgets/controls/state_image.h"

namespace qx {

class CTextView;

class CLabelledImage final : public CStateImage {
 public:
  explicit CLabelledImage(CViewElement* parent);

  CTextView* GetTextView() const { return text_; }

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void SetState(WIDGET_STATE state) override;

 private:
  // Both at kCentred centre the text.
  static constexpr int kCentred = -1;

  CTextView* const text_;
  Point position_{kCentred, kCentred};
};

}  // namespace qx
