// Which types make widgets, where they are attached, and which widgets report to the front end.
#include "frontend/widget_factory.h"

#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/widgets/properties.h"

namespace qx {
namespace {

using namespace Property;

using FactoryTest = FrontEndTest;

// Every control and container code has its class; 1014 and codes outside both ranges make none.
TEST_F(FactoryTest, EveryTypeHasItsClass) {
  constexpr std::pair<int, int> kRanges[] = {{1001, 1022}, {2001, 2011}};
  constexpr int kNoWidget = 1014;
  std::vector<std::pair<int, bool>> cases = {
      {0, false}, {999, false}, {1023, false}, {3000, false}};
  for (const auto& [first, last] : kRanges) {
    for (int code = first; code <= last; ++code) {
      if (code != static_cast<int>(WIDGET_TYPE::BareElement))
        cases.emplace_back(code, code != kNoWidget);
    }
  }
  CViewElement* content = CRootController::GetInstance().GetContentElement();
  for (const auto& [code, made] : cases) {
    UI_NODE node{.widgetType = static_cast<WIDGET_TYPE>(code)};
    EXPECT_EQ(WidgetFactory(node, content), made) << code;
    EXPECT_EQ(node.widget != nullptr, made) << code;
    if (made) {
      EXPECT_EQ(node.element->GetParent(), content) << code;
    }
  }
}

TEST_F(FactoryTest, ABareElementFillsTheScreenAndHostsItsChildren) {
  SetUiScreenSize(1280, 800);
  NodeStore store;
  UI_NODE& bare = store.Add(WIDGET_TYPE::BareElement, 1);
  UI_NODE& label = store.Add(WIDGET_TYPE::Label, 2, &bare);
  CreateUiNodeWidgets(bare);
  ASSERT_NE(bare.element, nullptr);
  EXPECT_EQ(bare.widget, nullptr);
  EXPECT_EQ(bare.element->GetParent(), nullptr);
  EXPECT_EQ(bare.element->GetWidth(), 1280);
  EXPECT_EQ(bare.element->GetHeight(), 800);
  ASSERT_NE(label.widget, nullptr);
  EXPECT_EQ(label.element->GetParent(), bare.element);
}

// Counts what reaches the front end's callback for the test's own role.
constexpr auto kCountedRole = static_cast<UI_ROLE>(0x7F000);
int gReports = 0;
bool CountReport(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT /*event*/, WidgetValue& /*value*/) {
  ++gReports;
  return true;
}
constexpr ROLE_HANDLERS kCountedRoles[] = {
    {kCountedRole, kCountedRole, nullptr, nullptr, CountReport}};

// Every label of an engine control reports; a label of an item only when its node says so.
TEST_F(FactoryTest, LabelsOfControlsAlwaysReport) {
  RegisterRoleHandlers(kCountedRoles);
  SETUP_CONTROL control{.type = CONTROL_TYPE::Text};
  constexpr PROPERTY_RECORD kCell[] = {{Width, 200}, {Height, 30}};
  struct CASE {
    const char* name;
    bool control;
    bool reportsEvents;
    int reports;
  };
  const CASE cases[] = {{"control label", true, false, 1},
                        {"item label", false, false, 0},
                        {"item label that reports", false, true, 1}};
  for (const CASE& test : cases) {
    gReports = 0;
    NodeStore store;
    UI_NODE& label = test.control ? store.AddBound(WIDGET_TYPE::Label, 1, nullptr,
                                                   BoundControl::OfEngine(control), kCountedRole)
                                  : store.AddItem(WIDGET_TYPE::Label, 1, nullptr, kCountedRole);
    label.reportsEvents = test.reportsEvents;
    label.style = BuildPropertyList(kCell);
    CreateUiNodeWidgets(label);
    RunUiNodeTreePass(label, UiPass::Properties);
    Settle();
    Click(label.element);
    EXPECT_EQ(gReports, test.reports) << test.name;
    DetachUiNodeWidgets(label);
  }
}

}  // namespace
}  // namespace qx
