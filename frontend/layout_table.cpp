#include "frontend/layout_table.h"

#include <algorithm>
#include <vector>

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"

namespace qx {
namespace {

// The nodes of every block that lives. A block that is moved keeps its nodes where they are. The
// list outlasts the blocks that are globals.
std::vector<std::span<UI_NODE>>& LiveBlocks() {
  static auto* const blocks = new std::vector<std::span<UI_NODE>>;
  return *blocks;
}

void ForgetWidgets(UI_NODE& node) {
  node.widget = nullptr;
  node.element = nullptr;
  node.bareElement = {};
}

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

UiNodeBlock::UiNodeBlock(size_t count) : nodes_(count) {
  if (!nodes_.empty()) LiveBlocks().push_back(nodes_);
}

UiNodeBlock& UiNodeBlock::operator=(UiNodeBlock&& other) noexcept {
  if (this != &other) {
    Free();
    nodes_ = std::move(other.nodes_);
  }
  return *this;
}

void UiNodeBlock::Free() {
  if (nodes_.empty()) return;
  // A tree built again in its place must not leave the old one among the standing pages.
  RemoveStandingPage(Root());
  std::erase_if(LiveBlocks(),
                [&](std::span<UI_NODE> live) { return live.data() == nodes_.data(); });
  FreeUiNodeTree(Root());
  nodes_.clear();
}

void ForgetAllUiNodeWidgets() {
  // Rows that a page added below a root live outside its block.
  for (const std::span<UI_NODE> block : LiveBlocks()) {
    for (UI_NODE& node : block) ForEachUiNode(node, ForgetWidgets);
  }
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
