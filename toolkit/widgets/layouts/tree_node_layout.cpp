/*
 * Stacks visible items downwards from the top spacing, hidden ones taking no room, and measures
 * them once all are placed.
 */
#include "toolkit/widgets/layouts/tree_node_layout.h"

namespace qx {

void CTreeNodeLayout::PlaceItems(CViewElement* /*container*/) {
  int y = Spacing().top;
  for (CViewElement* item : GetItems()) {
    if (!item->IsVisible()) continue;
    item->SetPosition({Spacing().left + kIndent, y});
    y += item->GetHeight() + Spacing().verticalGap;
  }
  Measure(GetItems());
}

}  // namespace qx
