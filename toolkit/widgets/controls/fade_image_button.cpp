#include "toolkit/widgets/controls/fade_image_button.h"

#include <algorithm>

#include "toolkit/widgets/slide.h"

namespace qx {

CFadeImageButton::CFadeImageButton(CViewElement* parent) : CLayeredImage(parent) {}

void CFadeImageButton::Start(const FADE_MOTION& motion) {
  motion_ = motion;
  running_ = true;
  animator_.Start();
}

void CFadeImageButton::FadeFrom(PictureId previous, const FADE_MOTION& motion) {
  Style().image.normal.Sibling(previous).ShowOn(BackLayer());
  BackLayer()->SetDrawImage(true);
  BackLayer()->SetAlpha(kOpaque);
  if (!motion.widen) FrontLayer()->SetPosition(motion.start);
  Start(motion);
}

void CFadeImageButton::ApplyProperties(const PropertyList& properties) {
  CLayeredImage::ApplyProperties(properties);
  GetElement()->SetDrawImage(false);
  const WidgetPicture normal = Style().image.normal.Sibling(Style().image.normal.id);
  normal.ShowOn(FrontLayer());
  normal.ShowOn(BackLayer());
  FrontLayer()->SetDrawImage(true);
  BackLayer()->SetDrawImage(false);
}

void CFadeImageButton::UpdateVisualState() {
  const WidgetPicture& normal = Style().image.normal;
  if (GetState() != WIDGET_STATE::Grayed && !IsHovered() && normal.id != PictureId{}) {
    normal.Sibling(normal.id).ShowOn(FrontLayer());
  }
}

void CFadeImageButton::OnClick(const PointerEvent& /*event*/) {
  if (IsNormal() && IsBound()) Report(WIDGET_EVENT::Activate);
}

void CFadeImageButton::OnProgress(uint32_t /*argument*/, double progress) {
  const double level = motion_.startLevel + (motion_.endLevel - motion_.startLevel) * progress;
  const auto faded = static_cast<uint8_t>(std::clamp(static_cast<int>(level), 0, 255));
  FrontLayer()->SetAlpha(kOpaque);
  BackLayer()->SetAlpha(kOpaque - faded);
  if (!motion_.widen)
    return FrontLayer()->SetPosition(Interpolate(motion_.start, motion_.end, progress));
  BackLayer()->SetAlpha(0);
  FrontLayer()->SetWidth(static_cast<int>(motion_.targetWidth * progress));
}

void CFadeImageButton::OnEnd(uint32_t /*argument*/) {
  FrontLayer()->SetAlpha(kOpaque);
  BackLayer()->SetAlpha(0);
  running_ = false;
  FrontLayer()->SetDrawImage(true);
  BackLayer()->SetDrawImage(false);
  if (motion_.widen) return FrontLayer()->SetWidth(motion_.targetWidth);
  FrontLayer()->SetPosition(motion_.final);
}

}  // namespace qx
