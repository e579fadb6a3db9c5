// Tiles in wrapping rows that the user rearranges by dragging. The focus order follows them.
#pragma once

#include "toolkit/widgets/layouts/frame_layout.h"
#include "toolkit/widgets/widget.h"

namespace qx {

class CFrameContainer final : public CWidget {
 public:
  explicit CFrameContainer(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return tiles_; }
  void OnLeftUp(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CViewElement* const tiles_;
  const Ref<CFrameLayout> layout_ = MakeRef<CFrameLayout>();
};

}  // namespace qx
