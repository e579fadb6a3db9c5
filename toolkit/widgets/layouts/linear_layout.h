// Places the visible children one after another, from a start offset and with a gap between them.
#pragma once

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/widgets/axis.h"
#include "toolkit/widgets/layouts/item_layout.h"

namespace qx {

class CLinearLayout : public CItemLayout {
 public:
  explicit CLinearLayout(Orientation orientation) : axis_(orientation) {}

  void SetOrientation(Orientation orientation) { axis_ = orientation; }
  void SetStartOffset(int offset) { startOffset_ = offset; }
  void SetGap(int gap) { gap_ = gap; }

 protected:
  void PlaceItems(CViewElement* container) override;

  Axis GetAxis() const { return axis_; }

 private:
  Axis axis_;
  int startOffset_ = 0;
  int gap_ = 0;
};

// For long lists, where moving every later row at each change of one would take quadratic time.
// It places the children once, when the deferred updates run, and gives the container their length
// itself, so the container needs no fit flag.
class CDeferredLinearLayout final : public CLinearLayout {
 public:
  using CLinearLayout::CLinearLayout;

  void Relayout(CViewElement* container) override;

 private:
  void PlaceItems(CViewElement* container) override;

  Weak<CViewElement> container_;
  CListenerNode stale_{[this] {
    if (container_) CLinearLayout::Relayout(container_);
  }};
};

}  // namespace qx
