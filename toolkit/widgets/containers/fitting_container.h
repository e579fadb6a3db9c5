// The base of the containers that, with Property::FitHeight, grow and shrink with the height that
// their layout measures. They follow it when the deferred updates run.
#pragma once

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/widgets/layouts/item_layout.h"
#include "toolkit/widgets/widget.h"

namespace qx {

class CFittingContainer : public CWidget {
 public:
  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const final { return host_; }
  void OnHeightChanged() override;

 protected:
  CFittingContainer(CViewElement* parent, Ref<CMeasuringLayout> layout);

  CMeasuringLayout& Layout() const { return *layout_; }

  // A part of the container's own look, drawn beneath the children.
  CViewElement* CreateBackdrop();

 private:
  CViewElement* const host_;
  const Ref<CMeasuringLayout> layout_;
  CListenerNode laidOut_{[this] {
    if (GetElement()->FitsHeight()) OnHeightChanged();
  }};
};

}  // namespace qx
