// A scrolling line of tiles that the user reorders by dragging. Its value is a TileOrder, which
// gives the tiles their ids; every release of the pointer reports Activate with those ids in their
// order of the moment.
#pragma once

#include "toolkit/widgets/containers/scrolling_container.h"
#include "toolkit/widgets/layouts/stack_layout.h"

namespace qx {

class CStackContainer final : public CScrollingContainer {
 public:
  explicit CStackContainer(CViewElement* parent);

  void ResetScroll();

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void OnLeftUp(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;

 private:
  bool HandlesKey(KEY_ACTION action) const;

  const Ref<CStackLayout> layout_ = MakeRef<CStackLayout>();
};

}  // namespace qx
