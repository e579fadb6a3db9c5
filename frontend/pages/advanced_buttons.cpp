#include "frontend/pages/advanced_buttons.h"

#include "core/strings/hii_strings.h"
#include "frontend/hover_tooltip.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/faq_box.h"
#include "frontend/pages/language_popup.h"
#include "frontend/popups/change_list_popup.h"
#include "frontend/ui_passes.h"

namespace qx {
namespace {

using namespace advanced_node;

constexpr Size kTooltipSize{250, 25};
constexpr int kPopupDrop = 3;

UI_NODE* gFaqBox = nullptr;

}  // namespace

void HotKeysButtonHandler(UI_NODE_BINDING& /*binding*/, const uint64_t* hover) {
  if (hover)
    return HoverTooltip(*hover, StringId::HotKeysHint, kTooltipSize, TooltipFit::KeepInside);
  if (gPageServices.showHotKeysHelp) gPageServices.showHotKeysHelp();
}

void LanguageButtonHandler(UI_NODE_BINDING& binding, const uint64_t* hover) {
  // The hint would cover the list that the button opened.
  if (hover && IsLanguagePopupOpen()) return HideHoverTooltip();
  if (hover) return HoverTooltip(*hover, StringId::LanguageHint, kTooltipSize);
  gFocusBinding = &binding;
  UI_NODE* button = gShownPage ? FindUiNodeByBinding(&binding, *gShownPage) : nullptr;
  OpenLanguagePopup();
  HideHoverTooltip();
  if (button && button->element) {
    const CViewElement& place = *button->element;
    PlaceLanguagePopup(
        {place.GetAbsoluteX(), place.GetAbsoluteY() + place.GetHeight() + kPopupDrop});
  }
}

void BuildAdvancedFaqBox(UI_NODE& root) {
  gFaqBox = &BuildFaqBox(
      root,
      {NewMenuNode, kFaqBox, kFaqText, kFaqSign, UI_ROLE::AdvancedLabel, UI_ROLE::AdvancedLabel},
      AdvancedStyles());
}

void HideAdvancedFaqBox() {
  ShowFaqBox(gFaqBox, false);
}

void AdvancedFaqButtonCallback(UI_NODE_BINDING& binding, const uint64_t* hover) {
  if (hover) return ShowFaqBox(gFaqBox, *hover == kPointerEntered);
  // A click answers as on QX Mode: the page again with the button focused, the box over it.
  gFocusBinding = &binding;
  if (gAdvancedPage) ShowUiPage(gAdvancedPage, &binding);
  ShowFaqBox(gFaqBox, true);
}

int OpenLastModifiedPopup() {
  UI_NODE& popup = BuildLastModifiedPopup();
  ShowUiPage(&popup, ChangeListPopupFocus(popup));
  return 0;
}

int QxModeButton() {
  gAdvancedPageFocus = gFocusBinding;
  if (gPageServices.enterQxModePage) gPageServices.enterQxModePage(0);
  return 0;
}

}  // namespace qx
