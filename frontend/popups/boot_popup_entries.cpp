#include "frontend/popups/boot_popup_entries.h"

#include "frontend/ui_passes.h"

namespace qx {

void AddBootPopupEntry(std::deque<UI_NODE>& nodes, UI_NODE& list, UiNodeId id, UI_ROLE role,
                       std::unique_ptr<UI_ITEM_DATA> record) {
  UI_NODE& node = nodes.emplace_back();
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = role;
  binding->item = std::move(record);
  node.binding.Own(std::move(binding));
  node.widgetType = WIDGET_TYPE::PushButton;
  node.valueKind = VALUE_KIND::Text;
  node.id = id;
  node.reportsEvents = true;
  node.dirty = UI_DIRTY_LEVEL::Display;
  AppendUiNodeChild(list, node);
}

void DropBootPopupEntries(std::deque<UI_NODE>& nodes, UI_NODE& list) {
  while (list.firstChild) {
    UI_NODE& child = *list.firstChild;
    DetachUiNodeWidgets(child);
    RemoveUiNodeChild(list, child);
    FreeUiNodeTree(child);
  }
  nodes.clear();
}

}  // namespace qx
