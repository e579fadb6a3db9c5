#include "toolkit/widgets/controls/image_button.h"

namespace qx {
namespace {

constexpr uint8_t kGrayedAlpha = 0x60;

}  // namespace

CImageButton::CImageButton(CViewElement* parent)
    : CLayeredImage(parent),
      clickHandler_(MakeRef<CClickHandler>(this, CClickHandler::ActivateOwner)) {}

void CImageButton::Show(CViewElement* layer, PictureId id) const {
  Style().image.normal.Sibling(id).ShowOn(layer);
}

void CImageButton::UpdateVisualState() {
  const PerLook<WidgetPicture>& image = Style().image;
  CViewElement* lower = LowerLayer();
  CViewElement* upper = UpperLayer();
  const bool grayed = GetState() == WIDGET_STATE::Grayed || HasGrayedLook();
  // Its pictures have no grayed form, so the grayed button is dimmed.
  GetContentElement()->SetAlpha(grayed ? kGrayedAlpha : kOpaque);
  if (!grayed && IsHovered()) {
    if (!image.hover.IsSet()) return;
    Show(lower, selected_ ? image.hoverFocus.id : image.focus.id);
  } else if (!grayed && IsFocused()) {
    Show(lower, selected_ ? image.hover.id : image.focus.id);
    if (selected_) {
      Show(upper, image.focus.id);
      return;
    }
  } else {
    Show(lower, selected_ ? image.hover.id : image.normal.id);
  }
  upper->SetDrawImage(false);
}

void CImageButton::Activate() {
  const Ref keepAlive(this);
  clickHandler_->OnClick(0);
  UpdateVisualState();
}

void CImageButton::OnClick(const PointerEvent& /*event*/) {
  if (IsNormal()) Activate();
}

bool CImageButton::OnKeyAction(KEY_ACTION action) {
  if (action != KEY_ACTION::Enter) return CLayeredImage::OnKeyAction(action);
  Activate();
  return true;
}

}  // namespace qx
