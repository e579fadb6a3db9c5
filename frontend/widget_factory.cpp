#include "frontend/widget_factory.h"

#include "frontend/bound_events.h"
#include "frontend/screen.h"
#include "toolkit/widgets/containers/animated_page_container.h"
#include "toolkit/widgets/containers/flow_container.h"
#include "toolkit/widgets/containers/frame_container.h"
#include "toolkit/widgets/containers/horizontal_list_container.h"
#include "toolkit/widgets/containers/linear_container.h"
#include "toolkit/widgets/containers/page_container.h"
#include "toolkit/widgets/containers/setup_page_container.h"
#include "toolkit/widgets/containers/stack_container.h"
#include "toolkit/widgets/containers/tree_node_container.h"
#include "toolkit/widgets/containers/vertical_list_container.h"
#include "toolkit/widgets/controls/animated_image.h"
#include "toolkit/widgets/controls/chart.h"
#include "toolkit/widgets/controls/clock_display.h"
#include "toolkit/widgets/controls/date_editor.h"
#include "toolkit/widgets/controls/divider_line.h"
#include "toolkit/widgets/controls/drop_down.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/controls/fade_image_button.h"
#include "toolkit/widgets/controls/fan_curve_graph.h"
#include "toolkit/widgets/controls/image_button.h"
#include "toolkit/widgets/controls/label.h"
#include "toolkit/widgets/controls/labelled_image.h"
#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/controls/scale_dial.h"
#include "toolkit/widgets/controls/selectable_list_item.h"
#include "toolkit/widgets/controls/setting_row.h"
#include "toolkit/widgets/controls/state_image.h"
#include "toolkit/widgets/controls/time_editor.h"
#include "toolkit/widgets/controls/toggle_switch.h"
#include "toolkit/widgets/controls/value_bar.h"

namespace qx {
namespace {

using WidgetMaker = CWidget* (*)(CViewElement* parent);

template <typename Widget>
CWidget* Make(CViewElement* parent) {
  return CreateController<Widget>(parent);
}

struct FACTORY_ROW {
  WIDGET_TYPE type;
  WidgetMaker make;
};

// One row a type. The bare element and None have no class.
constexpr FACTORY_ROW kFactoryRows[] = {
    {WIDGET_TYPE::Label, Make<CLabel>},
    {WIDGET_TYPE::PushButton, Make<CPushButton>},
    {WIDGET_TYPE::ToggleSwitch, Make<CToggleSwitch>},
    {WIDGET_TYPE::ListBox, Make<CListBox>},
    {WIDGET_TYPE::StateImage, Make<CStateImage>},
    {WIDGET_TYPE::EditBox, Make<CEditBox>},
    {WIDGET_TYPE::DropDown, Make<CDropDown>},
    {WIDGET_TYPE::ScaleDial, Make<CScaleDial>},
    {WIDGET_TYPE::DateEditor, Make<CDateEditor>},
    {WIDGET_TYPE::TimeEditor, Make<CTimeEditor>},
    {WIDGET_TYPE::ValueBar, Make<CValueBar>},
    {WIDGET_TYPE::SelectableListItem, Make<CSelectableListItem>},
    {WIDGET_TYPE::ClockDisplay, Make<CClockDisplay>},
    {WIDGET_TYPE::Chart, Make<CChart>},
    {WIDGET_TYPE::LabelledImage, Make<CLabelledImage>},
    {WIDGET_TYPE::DividerLine, Make<CDividerLine>},
    {WIDGET_TYPE::AnimatedImage, Make<CAnimatedImage>},
    {WIDGET_TYPE::FadeImageButton, Make<CFadeImageButton>},
    {WIDGET_TYPE::ImageButton, Make<CImageButton>},
    {WIDGET_TYPE::SettingRow, Make<CSettingRow>},
    {WIDGET_TYPE::PageContainer, Make<CPageContainer>},
    {WIDGET_TYPE::VerticalListContainer, Make<CVerticalListContainer>},
    {WIDGET_TYPE::HorizontalListContainer, Make<CHorizontalListContainer>},
    {WIDGET_TYPE::FlowContainer, Make<CFlowContainer>},
    {WIDGET_TYPE::LinearContainer, Make<CLinearContainer>},
    {WIDGET_TYPE::FrameContainer, Make<CFrameContainer>},
    {WIDGET_TYPE::StackContainer, Make<CStackContainer>},
    {WIDGET_TYPE::TreeNodeContainer, Make<CTreeNodeContainer>},
    {WIDGET_TYPE::FanCurveGraph, Make<CFanCurveGraph>},
    {WIDGET_TYPE::AnimatedPageContainer, Make<CAnimatedPageContainer>},
    {WIDGET_TYPE::TelvSetupPageContainer, Make<CTelvSetupPageContainer>},
};

WidgetMaker FindMaker(WIDGET_TYPE type) {
  for (const FACTORY_ROW& row : kFactoryRows) {
    if (row.type == type) return row.make;
  }
  return nullptr;
}

}  // namespace

bool WidgetFactory(UI_NODE& node, CViewElement* parent) {
  if (node.widgetType == WIDGET_TYPE::BareElement) {
    node.bareElement = CViewElement::CreateRoot();
    node.bareElement->SetSize({gScreenWidth, gScreenHeight});
    node.element = node.bareElement;
    return true;
  }
  const WidgetMaker make = FindMaker(node.widgetType);
  if (!make || !parent) return false;
  node.widget = make(parent);
  node.element = node.widget->GetElement();
  return true;
}

void ApplyUiNodeProperties(UI_NODE& node) {
  CWidget* widget = node.widget;
  if (!widget) return;
  UI_NODE_BINDING* binding = node.Binding();
  widget->BindControl(binding);
  if (node.style) widget->ApplyProperties(*node.style);
  const bool labelOfControl =
      binding && binding->IsControl() && node.widgetType == WIDGET_TYPE::Label;
  if (node.reportsEvents || labelOfControl) widget->SetCallback(HandleBoundWidgetEvent);
}

}  // namespace qx
