#include "frontend/layout_table.h"

#include "core/strings/hii_strings.h"

namespace qx {
namespace {

std::unique_ptr<UI_NODE_BINDING> MakeItemBinding(const LAYOUT_TABLE_ROW& row,
                                                 ItemRecordMaker makeItem) {
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->kind = UI_BINDING_KIND::Item;
  binding->role = row.role;
  binding->item = makeItem ? makeItem(row) : std::make_unique<UI_ITEM_DATA>();
  binding->item->text = IdOf(row.text);
  binding->item->activate = row.activate;
  return binding;
}

UI_NODE* FindByTableId(UiNodeBlock& block, UiTableId id) {
  for (size_t i = 0; i < block.size(); ++i) {
    if (block[i].tableId == id) return &block[i];
  }
  return nullptr;
}

}  // namespace

UiNodeBlock& UiNodeBlock::operator=(UiNodeBlock&& other) noexcept {
  if (this != &other) {
    Free();
    nodes_ = std::move(other.nodes_);
  }
  return *this;
}

void UiNodeBlock::Free() {
  if (!nodes_.empty()) FreeUiNodeTree(Root());
  nodes_.clear();
}

UiNodeBlock BuildLayoutTree(std::span<const LAYOUT_TABLE_ROW> rows, StyleTable styles,
                            ItemRecordMaker makeItem) {
  UiNodeBlock block(rows.size());
  if (!block) return block;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LAYOUT_TABLE_ROW& row = rows[i];
    UI_NODE& node = block[i];
    node.binding.Own(MakeItemBinding(row, makeItem));
    node.valueKind = row.valueKind;
    node.valueRecordKind = row.record;
    node.widgetType = row.widget;
    node.id = row.node;
    node.tableId = row.own;
    node.dirty = UI_DIRTY_LEVEL::Display;
    node.reportsEvents = row.activate != nullptr || row.reportsEvents;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].parent == 0) continue;
    if (UI_NODE* parent = FindByTableId(block, rows[i].parent))
      AppendUiNodeChild(*parent, block[i]);
  }
  ApplyStyleTable(block.Root(), styles);
  return block;
}

void ApplyStyleTable(UI_NODE& root, StyleTable styles) {
  ForEachUiNode(root, [styles](UI_NODE& node) {
    node.dirty = UI_DIRTY_LEVEL::Display;
    for (const STYLE_RUN& run : styles) {
      if (run.node != node.id) continue;
      node.style = BuildPropertyList(run.properties);
      break;
    }
  });
}

}  // namespace qx
