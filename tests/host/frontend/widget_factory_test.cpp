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

TEST_F(FactoryTest, TypesWithoutAClassMakeNothing) {
  const std::pair<WIDGET_TYPE, bool> cases[] = {
      {WIDGET_TYPE::Label, true},
      {WIDGET_TYPE::TelvSetupPageContainer, true},
      {WIDGET_TYPE::None, false},
      {static_cast<WIDGET_TYPE>(1014), false},
      {static_cast<WIDGET_TYPE>(999), false},
      {static_cast<WIDGET_TYPE>(3000), false},
  };
  CViewElement* content = CRootController::GetInstance().GetContentElement();
  for (const auto& [type, made] : cases) {
    UI_NODE node{.widgetType = type};
    EXPECT_EQ(WidgetFactory(node, content), made) << static_cast<int>(type);
    EXPECT_EQ(node.widget != nullptr, made) << static_cast<int>(type);
    if (made) {
      EXPECT_EQ(node.element->GetParent(), content);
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
