// What the picture widgets share: two layers of the content's size, one over the other, that show
// the pictures of the looks. Child widgets go under the lower one.
#pragma once

#include "toolkit/widgets/control.h"

namespace qx {

class CLayeredImage : public CControl {
 public:
  explicit CLayeredImage(CViewElement* parent);

  CViewElement* GetChildHost() const override { return lower_; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  CViewElement* LowerLayer() const { return lower_; }
  CViewElement* UpperLayer() const { return upper_; }

 protected:
  // The state image and the image button: without a hover picture the upper layer stays
  // invisible, and the normal background goes to the lower layer.
  void ApplyLayerProperties(const PropertyList& properties);

 private:
  CViewElement* const lower_;
  CViewElement* const upper_;
};

}  // namespace qx
