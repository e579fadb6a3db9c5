// A button made of pictures: two layers that show the pictures of the look and of a selected flag
// that its page sets, such as the fan page's mode buttons. A click or Enter reports Activate.
#pragma once

#include "toolkit/widgets/controls/click_handler.h"
#include "toolkit/widgets/controls/layered_image.h"

namespace qx {

class CImageButton final : public CLayeredImage {
 public:
  explicit CImageButton(CViewElement* parent);

  bool IsSelected() const { return selected_; }
  // Shows at the next UpdateVisualState.
  void SetSelected(bool selected) { selected_ = selected; }

  void ApplyProperties(const PropertyList& properties) override {
    ApplyLayerProperties(properties);
  }
  void UpdateVisualState() override;
  void Activate() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;

 private:
  // A picture of the normal picture's package.
  void Show(CViewElement* layer, PictureId id) const;

  Ref<CClickHandler> clickHandler_;
  bool selected_ = false;
};

}  // namespace qx
