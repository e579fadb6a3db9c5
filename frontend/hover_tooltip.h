// The hint that a hover handler shows: the compositor's one tooltip, just below the pointer.
//
// Every hover handler shares the one tooltip element, so whoever shows it also takes it down
// when the pointer leaves.
#pragma once

#include <cstdint>

#include "resources/string_ids.h"
#include "toolkit/base/geometry.h"

namespace qx {

// What a hover-and-click button passes for the pointer entering; anything else means it left.
constexpr uint64_t kPointerEntered = 0;

enum class TooltipFit : uint8_t {
  WhereItFits,  // nothing is shown where the tooltip would leave the screen
  KeepInside,   // near the right edge it ends a little short of the edge
};

// Shows the text in the tooltip, `size` large, 32 pixels below the pointer.
void ShowHoverTooltip(StringId text, Size size, TooltipFit fit = TooltipFit::WhereItFits);
void HideHoverTooltip();
// Shows it for kPointerEntered and hides it for any other hover code.
void HoverTooltip(uint64_t hover, StringId text, Size size,
                  TooltipFit fit = TooltipFit::WhereItFits);

}  // namespace qx
