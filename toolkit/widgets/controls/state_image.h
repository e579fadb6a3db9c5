// A picture of the normal or grayed look, with the hover picture on a layer over it.
#pragma once

#include "toolkit/widgets/controls/layered_image.h"

namespace qx {

class CStateImage : public CLayeredImage {
 public:
  using CLayeredImage::CLayeredImage;

  void ApplyProperties(const PropertyList& properties) override {
    ApplyLayerProperties(properties);
  }
  void UpdateVisualState() override;
};

}  // namespace qx
