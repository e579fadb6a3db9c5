#include "toolkit/widgets/controls/state_image.h"

namespace qx {

void CStateImage::UpdateVisualState() {
  const PerLook<WidgetPicture>& image = Style().image;
  if (GetState() == WIDGET_STATE::Grayed) {
    image.grayed.ShowOn(LowerLayer());
  } else if (IsHovered()) {
    if (!image.hover.ShowOn(UpperLayer())) UpperLayer()->SetBackgroundColor(kWhite);
  } else {
    image.normal.ShowOn(LowerLayer());
    // The hover picture goes with the pointer.
    UpperLayer()->SetDrawImage(false);
  }
}

}  // namespace qx
