// The small shared object through which a row, a button, a switch or an image button reports a
// click to the widget that owns it. A list box gives each of its rows one that names the list box,
// so the row need not know who listens.
#pragma once

#include "toolkit/base/ref.h"
#include "toolkit/widgets/widget.h"

namespace qx {

class CClickHandler final : public CRefCounted {
 public:
  // A plain function, one per kind of owner, that forwards the click to the owner's own handling.
  using Target = void (*)(CWidget& owner, uint32_t argument);

  // The handler only watches its owner, which usually holds the handler itself.
  CClickHandler(CWidget* owner, Target target) : owner_(owner), target_(target) {}

  // Owner and handler both stay alive until the target has returned, even when the owner's
  // callback destroys the owner. Nothing happens once the owner is gone.
  void OnClick(uint32_t argument);

  // The target of the owners that report a click as a plain Activate.
  static void ActivateOwner(CWidget& owner, uint32_t argument);

 private:
  Weak<CWidget> owner_;
  Target target_;
};

}  // namespace qx
