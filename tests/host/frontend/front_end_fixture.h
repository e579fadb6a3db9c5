// The desktop fixture with the front end's screen scale, and engine control rows made by hand the
// way an engine page's rows are made: a row container, its prompt and its value widget.
#pragma once

#include <deque>

#include "frontend/layout_table.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_node.h"
#include "tests/host/desktop/desktop_fixture.h"

namespace qx {

class FrontEndTest : public DesktopTest {
 protected:
  UiScale GetUiScale() const override { return FrontEndUiScale(); }
};

// A bare full-screen page, to stand as the current page under the pages and popups that a test
// shows over it.
inline UiNodeBlock BuildBackdropPage() {
  static constexpr LAYOUT_TABLE_ROW kRows[] = {
      {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = 1},
  };
  static constexpr auto kStyle =
      theme::Join(theme::look::kPage,
                  theme::Style(PROPERTY_RECORD{Property::X, 0}, PROPERTY_RECORD{Property::Y, 0},
                               PROPERTY_RECORD{Property::Width, kLayoutWidth},
                               PROPERTY_RECORD{Property::Height, kLayoutHeight}));
  static constexpr STYLE_RUN kStyles[] = {{1, kStyle}};
  return BuildLayoutTree(kRows, kStyles);
}

// Nodes that stay where they are, owned by the test.
class NodeStore {
 public:
  UI_NODE& Add(WIDGET_TYPE type, UiNodeId id, UI_NODE* parent = nullptr) {
    UI_NODE& node = nodes_.emplace_back();
    node.widgetType = type;
    node.id = id;
    node.dirty = UI_DIRTY_LEVEL::Display;
    if (parent) AppendUiNodeChild(*parent, node);
    return node;
  }

  UI_NODE& AddItem(WIDGET_TYPE type, UiNodeId id, UI_NODE* parent, UI_ROLE role = UI_ROLE::None) {
    UI_NODE& node = Add(type, id, parent);
    auto binding = std::make_unique<UI_NODE_BINDING>();
    binding->role = role;
    binding->item = std::make_unique<UI_ITEM_DATA>();
    node.binding.Own(std::move(binding));
    return node;
  }

  UI_NODE& AddBound(WIDGET_TYPE type, UiNodeId id, UI_NODE* parent, const BoundControl& control,
                    UI_ROLE role) {
    UI_NODE& node = Add(type, id, parent);
    node.binding.Own(NewControlBinding(control, role));
    return node;
  }

  struct ROW {
    UI_NODE& row;
    UI_NODE& prompt;
    UI_NODE& value;
  };

  // The value widget reports its commits.
  ROW AddRow(UI_NODE& list, const BoundControl& control, WIDGET_TYPE valueType, VALUE_KIND kind,
             UiNodeId valueId, VALUE_RECORD_KIND record = VALUE_RECORD_KIND::None) {
    UI_NODE& row =
        AddBound(WIDGET_TYPE::FlowContainer, kRowId, &list, control, UI_ROLE::ControlRow);
    UI_NODE& prompt = AddBound(WIDGET_TYPE::Label, kPromptId, &row, control, UI_ROLE::Prompt);
    prompt.valueKind = VALUE_KIND::Text;
    UI_NODE& value = AddBound(valueType, valueId, &row, control, UI_ROLE::Value);
    value.valueKind = kind;
    value.valueRecordKind = record;
    value.reportsEvents = true;
    return {row, prompt, value};
  }

  static constexpr UiNodeId kRowId = 0x10100;
  static constexpr UiNodeId kPromptId = 0x10101;

 private:
  std::deque<UI_NODE> nodes_;
};

}  // namespace qx
