#include "frontend/pages/faq_box.h"

#include "core/strings/hii_strings.h"
#include "frontend/ui_passes.h"

namespace qx {

UI_NODE& BuildFaqBox(UI_NODE& root, const FAQ_BOX_NODES& nodes, StyleTable styles) {
  UI_NODE& box = nodes.make(root, WIDGET_TYPE::PageContainer, nodes.box);
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = nodes.role;
  binding->item = std::make_unique<UI_ITEM_DATA>();
  box.binding.Own(std::move(binding));
  UI_NODE& text = nodes.make(box, WIDGET_TYPE::Label, nodes.text);
  text.valueKind = VALUE_KIND::Text;
  auto textBinding = std::make_unique<UI_NODE_BINDING>();
  textBinding->role = nodes.role;
  textBinding->item = std::make_unique<UI_ITEM_DATA>();
  textBinding->item->text = IdOf(StringId::FaqBoxText);
  text.binding.Own(std::move(textBinding));
  ApplyStyleTable(box, styles);
  return box;
}

void ShowFaqBox(UI_NODE* box, bool shown) {
  if (box && box->element) {
    box->element->SetVisible(shown);
    if (shown) box->element->BringToFront();
  }
}

}  // namespace qx
