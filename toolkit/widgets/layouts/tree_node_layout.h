// Stacks a tree node's title and its visible rows, all indented past the node's arrow.
#pragma once

#include "toolkit/widgets/layouts/item_layout.h"

namespace qx {

class CTreeNodeLayout final : public CMeasuringLayout {
 public:
  static constexpr int kIndent = 20;

 private:
  void PlaceItems(CViewElement* container) override;
};

}  // namespace qx
