// The page of a pop-up: the arrows and Tab cycle through its items and never leave it.
#pragma once

#include "toolkit/widgets/containers/page_container.h"

namespace qx {

class CAnimatedPageContainer final : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;

  void ApplyProperties(const PropertyList& properties) override;
  void OnNotify(Notify code) override;

 private:
  // It runs beside the page's own timer; the pop-ups are paced by two ticks in each period.
  CCallbackTimer secondTimer_{[this] { OnTimerTick(); }};
};

}  // namespace qx
