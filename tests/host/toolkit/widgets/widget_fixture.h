// The desktop fixture, with widgets set up as the front end does it and their reports recorded.
#pragma once

#include "tests/host/desktop/desktop_fixture.h"
#include "toolkit/widgets/control.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

// The least that can take the focus.
class TestItem : public CControl {
 public:
  explicit TestItem(CViewElement* parent) : CControl(parent) { SetInputEnabled(true); }

  bool OnKeyAction(KEY_ACTION action) override {
    if (action != KEY_ACTION::Enter) return CControl::OnKeyAction(action);
    ++activations;
    return true;
  }

  int activations = 0;
};

struct WidgetReport {
  WIDGET_EVENT event;
  WidgetValue value;

  bool operator==(const WidgetReport&) const = default;
};
using Reports = std::vector<WidgetReport>;

inline void PrintTo(const WidgetReport& report, std::ostream* out) {
  *out << "event " << static_cast<int>(report.event) << " with " << report.value.Number() << ' '
       << testing::PrintToString(
              TileOrder(report.value.Order().begin(), report.value.Order().end()));
}

class WidgetTest : public DesktopTest {
 protected:
  template <typename Widget>
  static Widget* Add(CViewElement* parent, const PropertyList& properties = {}) {
    Widget* widget = CreateController<Widget>(parent);
    widget->ApplyProperties(properties);
    widget->SetState(WIDGET_STATE::Normal);
    widget->RegisterFocusItem();
    return widget;
  }

  template <typename Widget>
  static Widget* Add(CWidget* parent, const PropertyList& properties = {}) {
    return Add<Widget>(parent->GetChildHost(), properties);
  }

  static std::vector<TestItem*> AddItems(CWidget* parent, int count, Size size = {10, 10}) {
    std::vector<TestItem*> items;
    for (int i = 0; i < count; ++i) {
      items.push_back(
          Add<TestItem>(parent, {{Property::Width, size.width}, {Property::Height, size.height}}));
    }
    return items;
  }

  // Binds the widget so that what it reports can be taken.
  void Listen(CWidget* widget) {
    widget->BindControl(&reports_);
    widget->SetCallback([](void* reports, WIDGET_EVENT event, WidgetValue& value) {
      static_cast<Reports*>(reports)->push_back({event, value});
    });
  }
  Reports TakeReports() { return std::exchange(reports_, {}); }

  // Binds the widget to a callback that destroys it, as one that rebuilds the page does.
  static void DestroyOnReport(CWidget* widget) {
    widget->BindControl(widget->GetElement());
    widget->SetCallback([](void* record, WIDGET_EVENT, WidgetValue&) {
      auto* element = static_cast<CViewElement*>(record);
      if (element->GetParent()) element->GetParent()->RemoveChild(element);
    });
  }

  static void Focus(CWidget* widget) { Desktop().SetFocus(widget->GetElement()); }

  // -1 when none of them has the focus.
  template <typename Widget>
  static int FocusedIndex(const std::vector<Widget*>& widgets) {
    const auto focused = std::find_if(widgets.begin(), widgets.end(),
                                      [](const CWidget* widget) { return widget->IsFocused(); });
    return focused == widgets.end() ? -1 : focused - widgets.begin();
  }

  // Which of the widgets has the focus after each key.
  template <typename Widget>
  std::vector<int> Walk(const std::vector<Widget*>& widgets,
                        std::initializer_list<KEY_ACTION> keys) {
    std::vector<int> path;
    for (const KEY_ACTION key : keys) {
      Press(key);
      path.push_back(FocusedIndex(widgets));
    }
    return path;
  }

  // In one move, which is too little for a fling.
  void DragAtOnce(Point from, Point to) { Drag(from, to, 1); }

  Color SettledAt(Point position) {
    Settle();
    return ScreenAt(position);
  }

  UiScale GetUiScale() const override { return scale_; }

  UiScale scale_;

 private:
  Reports reports_;
};

}  // namespace qx
