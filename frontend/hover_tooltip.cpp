#include "frontend/hover_tooltip.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/text_control.h"
#include "toolkit/text/text_view.h"

namespace qx {
namespace {

constexpr int kTooltipDrop = 32;
// How far a tooltip kept inside stays from the right edge.
constexpr int kTooltipEdge = 10;

}  // namespace

void ShowHoverTooltip(StringId text, Size size, TooltipFit fit) {
  CTextControl* tooltip = CRootController::GetInstance().GetTooltip();
  if (!tooltip) return;
  // Where the pointer is now: a hover event comes before the cursor's picture follows it.
  const Point at = CDesktop::GetInstance().GetPointerPosition();
  const Point place{at.x, at.y + kTooltipDrop};
  if (place.y + size.height >= gScreenHeight) return;
  int x = place.x;
  if (x + size.width >= gScreenWidth) {
    if (fit == TooltipFit::WhereItFits) return;
    x = std::max(0, gScreenWidth - size.width - kTooltipEdge);
  }
  CViewElement* hint = tooltip->GetElement();
  hint->SetPosition({x, place.y});
  hint->SetSize(size);
  hint->SetBackgroundColor(theme::kAccent);
  tooltip->GetTextView()->GetElement()->SetForegroundColor(theme::kOnAccent);
  hint->SetVisible(true);
  tooltip->SetText(OwnText(text));
  hint->BringToFront();
}

void HideHoverTooltip() {
  CTextControl* tooltip = CRootController::GetInstance().GetTooltip();
  if (!tooltip) return;
  CViewElement* hint = tooltip->GetElement();
  hint->SetVisible(false);
  hint->SendToBack();
  hint->MarkDirty();
}

void HoverTooltip(uint64_t hover, StringId text, Size size, TooltipFit fit) {
  if (hover == kPointerEntered) return ShowHoverTooltip(text, size, fit);
  HideHoverTooltip();
}

}  // namespace qx
