#include "toolkit/widgets/controls/click_handler.h"

namespace qx {

void CClickHandler::OnClick(uint32_t argument) {
  CWidget* owner = owner_;
  if (!owner) return;
  const Ref keepSelf(this);
  const Ref keepOwner(owner);
  target_(*owner, argument);
}

void CClickHandler::ActivateOwner(CWidget& owner, uint32_t /*argument*/) {
  owner.FireActivate();
}

}  // namespace qx
