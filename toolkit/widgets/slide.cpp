#include "toolkit/widgets/slide.h"

namespace qx {

void CSlide::Start(CViewElement* element, Point destination) {
  element_ = element;
  from_ = {element->GetX(), element->GetY()};
  to_ = destination;
  animator_.Start();
}

void CSlide::Finish() {
  if (!animator_.IsRunning()) return;
  animator_.Stop();
  if (element_) element_->SetPosition(to_);
}

void CSlide::OnProgress(uint32_t /*argument*/, double progress) {
  if (element_) element_->SetPosition(Interpolate(from_, to_, progress));
}

}  // namespace qx
