/*
 * Builds the box as a small subtree of the page, with the sign and the text as its children, and
 * switches its visibility later through the displayed element.
 */
#include "frontend/pages/faq_box.h"

#include "core/strings/hii_strings.h"
#include "frontend/ui_passes.h"

namespace qx {

namespace {

// The default StringId stands for no text, as for the sign; the node takes ownership of the
// binding.
void Bind(UI_NODE& node, UI_ROLE role, StringId text = {}) {
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = role;
  binding->item = std::make_unique<UI_ITEM_DATA>();
  if (text != StringId{}) binding->item->text = IdOf(text);
  node.binding.Own(std::move(binding));
}

}  // namespace

UI_NODE& BuildFaqBox(UI_NODE& root, const FAQ_BOX_NODES& nodes, StyleTable styles) {
  UI_NODE& box = nodes.make(root, WIDGET_TYPE::PageContainer, nodes.box);
  Bind(box, nodes.role);
  Bind(nodes.make(box, WIDGET_TYPE::StateImage, nodes.sign), nodes.signRole);
  UI_NODE& text = nodes.make(box, WIDGET_TYPE::Label, nodes.text);
  text.valueKind = VALUE_KIND::Text;
  Bind(text, nodes.role, StringId::FaqBoxText);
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
