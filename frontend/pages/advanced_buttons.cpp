#include "frontend/pages/advanced_buttons.h"

#include "core/strings/hii_strings.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/language_popup.h"
#include "frontend/popups/change_list_popup.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/text_control.h"
#include "toolkit/text/text_view.h"

namespace qx {
namespace {

using namespace advanced_node;

constexpr Size kTooltipSize{250, 25};
constexpr int kTooltipDrop = 32;
constexpr int kTooltipRoomBelow = kTooltipDrop + kTooltipSize.height;
constexpr int kTooltipEdge = 10;
constexpr uint64_t kPointerEntered = 0;
constexpr int kPopupDrop = 3;

UI_NODE* gFaqBox = nullptr;

void ShowFaqBox(bool shown) {
  if (gFaqBox && gFaqBox->element) {
    gFaqBox->element->SetVisible(shown);
    if (shown) gFaqBox->element->BringToFront();
  }
}

}  // namespace

void ShowButtonTooltip(uint64_t hover, StringId text, bool keepInside) {
  CTextControl* tooltip = CRootController::GetInstance().GetTooltip();
  if (!tooltip) return;
  CViewElement* hint = tooltip->GetElement();
  if (hover != kPointerEntered) {
    hint->SetVisible(false);
    hint->SendToBack();
    hint->MarkDirty();
    return;
  }
  // Where the pointer is now; the cursor's picture may not have followed it yet.
  const Point at = CDesktop::GetInstance().GetPointerPosition();
  const bool fits =
      at.x + kTooltipSize.width < gScreenWidth && at.y + kTooltipRoomBelow < gScreenHeight;
  if (fits || keepInside) {
    const int x = fits ? at.x : gScreenWidth - kTooltipSize.width - kTooltipEdge;
    hint->SetPosition({x, at.y + kTooltipDrop});
    hint->SetSize(kTooltipSize);
    hint->SetBackgroundColor(theme::kAccent);
    tooltip->GetTextView()->GetElement()->SetForegroundColor(theme::kOnAccent);
    hint->SetVisible(true);
    tooltip->SetText(OwnText(text));
  }
  hint->BringToFront();
}

void HotKeysButtonHandler(UI_NODE_BINDING& /*binding*/, const uint64_t* hover) {
  if (hover) return ShowButtonTooltip(*hover, StringId::HotKeysHint, true);
  if (gPageServices.showHotKeysHelp) gPageServices.showHotKeysHelp();
}

void LanguageButtonHandler(UI_NODE_BINDING& binding, const uint64_t* hover) {
  // The hint would cover the list that the button opened.
  if (hover)
    return ShowButtonTooltip(IsLanguagePopupOpen() ? uint64_t{1} : *hover, StringId::LanguageHint,
                             false);
  gFocusBinding = &binding;
  UI_NODE* button = gShownPage ? FindUiNodeByBinding(&binding, *gShownPage) : nullptr;
  OpenLanguagePopup();
  ShowButtonTooltip(1, StringId::LanguageHint, false);
  if (button && button->element) {
    const CViewElement& place = *button->element;
    PlaceLanguagePopup(
        {place.GetAbsoluteX(), place.GetAbsoluteY() + place.GetHeight() + kPopupDrop});
  }
}

void BuildAdvancedFaqBox(UI_NODE& root) {
  UI_NODE& box = NewMenuNode(root, WIDGET_TYPE::PageContainer, kFaqBox);
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = UI_ROLE::AdvancedLabel;
  binding->item = std::make_unique<UI_ITEM_DATA>();
  box.binding.Own(std::move(binding));
  UI_NODE& text = NewMenuNode(box, WIDGET_TYPE::Label, kFaqText);
  text.valueKind = VALUE_KIND::Text;
  auto textBinding = std::make_unique<UI_NODE_BINDING>();
  textBinding->role = UI_ROLE::AdvancedLabel;
  textBinding->item = std::make_unique<UI_ITEM_DATA>();
  textBinding->item->text = IdOf(StringId::FaqBoxText);
  text.binding.Own(std::move(textBinding));
  ApplyStyleTable(box, AdvancedStyles());
  gFaqBox = &box;
}

void HideAdvancedFaqBox() {
  ShowFaqBox(false);
}

void AdvancedFaqButtonCallback(UI_NODE_BINDING& binding, const uint64_t* hover) {
  if (hover) return ShowFaqBox(*hover == kPointerEntered);
  ShowFaqBox(false);
  gFocusBinding = &binding;
  if (gAdvancedPage) ShowUiPage(gAdvancedPage, &binding);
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
