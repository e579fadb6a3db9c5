// Layout tables and style tables: how a page or popup of the front end is written as data.
//
// A page is a constexpr array of LAYOUT_TABLE_ROWs, one a widget, each naming its parent row by
// table id, and a style table that gives node ids their properties:
//
//   constexpr LAYOUT_TABLE_ROW kRows[] = {
//       {.widget = WIDGET_TYPE::FrameContainer, .own = 1, .node = kRootNode},
//       {.text = StringId::Title, .valueKind = VALUE_KIND::Text, .widget = WIDGET_TYPE::Label,
//        .parent = 1, .own = 2, .node = kTitleNode},
//       {.activate = OnOk, .text = StringId::Ok, .widget = WIDGET_TYPE::PushButton, .parent = 1,
//        .own = 3, .node = kOkNode, .role = UI_ROLE::MyPageOk}};
//   constexpr PROPERTY_RECORD kTitleStyle[] = {{Property::X, 24}, {Property::TextColor, ...}};
//   constexpr STYLE_RUN kStyles[] = {{kTitleNode, kTitleStyle}, ...};
//
//   gMyPage = BuildLayoutTree(kRows, kStyles);
//
// Lengths in styles are for a 1024 x 768 screen and are scaled as their property says.
#pragma once

#include <span>

#include "frontend/ui_node.h"
#include "resources/string_ids.h"

namespace qx {

struct LAYOUT_TABLE_ROW {
  ItemCallback activate = nullptr;  // Also sets `reportsEvents`.
  StringId text{};                  // Of the item record; none when zero.
  VALUE_KIND valueKind = VALUE_KIND::None;
  WIDGET_TYPE widget = WIDGET_TYPE::None;
  UiTableId parent = 0;  // 0: a root.
  UiTableId own = 0;
  UiNodeId node = 0;
  UI_ROLE role = UI_ROLE::None;
  VALUE_RECORD_KIND record = VALUE_RECORD_KIND::None;
  bool reportsEvents = false;  // For rows without a callback that report all the same.
};

// Makers for the rows that most tables have, so that a table reads as a list of its widgets.
constexpr LAYOUT_TABLE_ROW ImageRow(UiTableId parent, UiTableId own, UiNodeId node) {
  return {.widget = WIDGET_TYPE::StateImage, .parent = parent, .own = own, .node = node};
}

constexpr LAYOUT_TABLE_ROW LabelRow(UiTableId parent, UiTableId own, UiNodeId node, UI_ROLE role,
                                    StringId text = {}) {
  return {.text = text,
          .valueKind = VALUE_KIND::Text,
          .widget = WIDGET_TYPE::Label,
          .parent = parent,
          .own = own,
          .node = node,
          .role = role};
}

constexpr LAYOUT_TABLE_ROW ButtonRow(UiTableId parent, UiTableId own, UiNodeId node, UI_ROLE role,
                                     ItemCallback activate, StringId text) {
  return {.activate = activate,
          .text = text,
          .valueKind = VALUE_KIND::Text,
          .widget = WIDGET_TYPE::PushButton,
          .parent = parent,
          .own = own,
          .node = node,
          .role = role};
}

// A list box whose rows come from its role's record builder, and that reports its choice.
constexpr LAYOUT_TABLE_ROW ChoiceListRow(UiTableId parent, UiTableId own, UiNodeId node,
                                         UI_ROLE role) {
  return {.valueKind = VALUE_KIND::Choice,
          .widget = WIDGET_TYPE::ListBox,
          .parent = parent,
          .own = own,
          .node = node,
          .role = role,
          .record = VALUE_RECORD_KIND::Options,
          .reportsEvents = true};
}

// The properties of the nodes with one id.
struct STYLE_RUN {
  UiNodeId node;
  std::span<const PROPERTY_RECORD> properties;
};
using StyleTable = std::span<const STYLE_RUN>;

// Makes a page's own item record for a row; the default is a plain UI_ITEM_DATA.
using ItemRecordMaker = std::unique_ptr<UI_ITEM_DATA> (*)(const LAYOUT_TABLE_ROW& row);

// The nodes of one layout table, in row order, which live as long as it does. The first row is the
// root. Destroying it frees what the nodes own (FreeUiNodeTree); their widgets stay with the
// element tree.
class UiNodeBlock {
 public:
  UiNodeBlock() = default;
  explicit UiNodeBlock(size_t count);
  UiNodeBlock(UiNodeBlock&&) = default;
  UiNodeBlock& operator=(UiNodeBlock&& other) noexcept;
  ~UiNodeBlock() { Free(); }

  explicit operator bool() const { return !nodes_.empty(); }
  UI_NODE& Root() { return nodes_.front(); }
  UI_NODE& operator[](size_t row) { return nodes_[row]; }
  size_t size() const { return nodes_.size(); }

 private:
  void Free();

  std::vector<UI_NODE> nodes_;
};

// Setup entered again builds a new screen, and the widgets of the earlier one go with it: every
// tree that a layout table built, and whatever hangs below its root, forgets its widgets first, so
// that the next ShowUiPage makes them anew.
void ForgetAllUiNodeWidgets();

// The builder procedure of every page: a node and an item binding for each row, linked to their
// parents in row order, styled by `styles`, all at dirty level 4.
UiNodeBlock BuildLayoutTree(std::span<const LAYOUT_TABLE_ROW> rows, StyleTable styles,
                            ItemRecordMaker makeItem = nullptr);

// For the root and every node below it: dirty level 4, and the first run for its id, when there is
// one, as its style.
void ApplyStyleTable(UI_NODE& root, StyleTable styles);

}  // namespace qx
