#include "toolkit/widgets/containers/setup_page_container.h"

#include "toolkit/widgets/containers/horizontal_list_container.h"

namespace qx {

CTelvSetupPageContainer::CTelvSetupPageContainer(CViewElement* parent) : CPageContainer(parent) {
  SetDescriptor(kClassTag);
}

void CTelvSetupPageContainer::OnNotify(Notify code) {
  CViewElement* element = GetElement();
  if (!element->GetParent()) return;
  switch (code) {
    case Notify::Left: return StepTabs(KEY_ACTION::Left);
    case Notify::Right: return StepTabs(KEY_ACTION::Right);
    case Notify::Tab: return element->SendMessage(code);
    case Notify::FocusGained:
      RememberFocusedChild(element);
      element->UpdateHighlight();
      return ReportFocusedItem();
    default: return;
  }
}

void CTelvSetupPageContainer::StepTabs(KEY_ACTION action) {
  // A row that does not wrap answers Left on its first tab by sending it back here.
  if (steppingTabs_) return;
  CViewElement* row = GetElement()->GetFirstChild();
  while (row && !OwnerAs<CHorizontalListContainer>(row)) row = row->GetNextSibling();
  if (!row) return;

  steppingTabs_ = true;
  row->OnKey(action);
  steppingTabs_ = false;
}

void CTelvSetupPageContainer::ReportFocusedItem() {
  const CViewElement* item = GetElement()->GetRememberedChild();
  if (!OwnerAs<CPageContainer>(item)) return;
  while (item->GetRememberedChild()) item = item->GetRememberedChild();

  // Only widgets report the focus, so only their elements are ever remembered.
  if (const auto* widget = static_cast<const CWidget*>(item->GetOwner())) {
    Report(WIDGET_EVENT::FocusedItemChanged, WidgetValue::OfRecord(widget->GetBoundControl()));
  }
}

}  // namespace qx
