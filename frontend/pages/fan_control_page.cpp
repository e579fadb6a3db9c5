/*
 * Builds and runs the fan control page: a fixed layout from a table, plus a button and a curve
 * graph for each fan that the board has. OpenFanControlPage remembers the page it came from, loads
 * the fan model, builds the nodes and shows them; LeaveFanControlPage goes back. The handlers
 * share one state block, gPage, and act on its selected graph, so they return early while no fan
 * is selected. A change travels from a button or handle into the graph widget, and
 * ApplySelectedFan sends the graph's curve, profile, drive and stop flag on. The graph's record
 * holds the curve that Undo returns to. GraphOf needs a widget, so the graph handlers work only
 * after the page was shown.
 */
#include "frontend/pages/fan_control_page.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "core/strings/hii_strings.h"
#include "frontend/binding_value.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/fan_model.h"
#include "frontend/bound_events.h"
#include "frontend/hover_tooltip.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/fan_control_roles.h"
#include "frontend/pages/fan_control_styles.h"
#include "frontend/pages/fan_graph_scale.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "runtime/event.h"
#include "toolkit/desktop/desktop.h"
#include "uefi/board/fan_calibration.h"

namespace qx {
namespace {

using namespace fan_page;

constexpr uint16_t kSwitchLeft = 1;  // PWM, or the fan stopping.

// The hint of the fan-control buttons, below the pointer where it fits.
constexpr Size kHintSize{115, 25};
constexpr uint64_t kFocusGained = 1;

// A fan the page can offer. With mayStop 0 the fan-off switch and its label are hidden while that
// fan is shown, as for the CPU fan.
struct FAN_ROW {
  int32_t fanCode;
  StringId name;
  uint32_t mayStop;
};
// Keep the rows in ascending code order without gaps. AddGraph reads the model by row position,
// while ReloadGraph, OnProfile and OnDrive find the same entry with FanOf, from the distance
// between the code and the first one.
constexpr FAN_ROW kFans[] = {
    {14, StringId::FanNameCpu, 0},
    {15, StringId::FanNameChassis1, 1},
    {16, StringId::FanNameChassis2, 1},
};

// Pairs a button's node with the profile it chooses. BuildPage copies the profile into the
// button's item for OnProfile, ProfileButton searches the other way, and the lock and unlock steps
// walk the table, so a new profile needs a row here as well as in kRows.
struct PROFILE_BUTTON {
  UiNodeId node;
  int32_t profile;
};
constexpr PROFILE_BUTTON kProfileButtons[] = {
    {kStandard, kProfileStandard}, {kSilent, kProfileSilent},       {kTurbo, kProfileTurbo},
    {kManual, kProfileManual},     {kFullSpeed, kProfileFullSpeed},
};

void OnOptimizeAll(UI_NODE_BINDING& binding);
void OnDrive(UI_NODE_BINDING& binding);
void OnProfile(UI_NODE_BINDING& binding);
void OnFanOff(UI_NODE_BINDING& binding);
void OnUndo(UI_NODE_BINDING& binding);
void OnApply(UI_NODE_BINDING& binding);
void OnExit(UI_NODE_BINDING& binding);
void OnFanButton(UI_NODE_BINDING& binding);
void OnFanButtonFocus(UI_NODE_BINDING& binding, WidgetValue& value);
void OnGraphChanged(UI_NODE_BINDING& binding);

constexpr auto kText = VALUE_KIND::Text;
constexpr auto kButtonRole = UI_ROLE::FanPageButton;

// The page's rows, by their table ids.
namespace fan_row {
// These ids link the rows of kRows to their parents within the table. The handlers look nodes up
// by the other id, the one in a row's node field, so the two sets must not be mixed although many
// names are the same.
enum : UiTableId {
  kRoot = 40960,
  kBackdrop = 40961,
  kDetailsFrame = 40963,
  kLockedDetailsFrame = 40964,
  kFanPanel = 40965,
  kFanList = 40966,
  kOptimize = 40967,
  kFanDivider = 40968,
  kFanPanelImage = 40970,
  kDriveHolder = 40971,
  kDrive = 40972,
  kGraphHolder = 40973,
  kBottomPanel = 40974,
  kProfiles = 40975,
  kProfilesImage = 40976,
  kStandard = 40977,
  kSilent = 40978,
  kTurbo = 40979,
  kFullSpeed = 40980,
  kManual = 40981,
  kFanOff = 40982,
  kFanOffLabel = 40983,
  kButtons = 40984,
  kUndo = 40985,
  kApply = 40986,
  kExit = 40988,
  kTitle = 40989,
  kHelp = 40990,
};
}  // namespace fan_row

// A row stands after the row that it names as its parent. The two backdrop images share one table
// id and differ in their node id. The fan buttons, graphs and curve points are not listed, since
// their number depends on the board; BuildPage adds them.
constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = fan_row::kRoot,
     .node = kRoot,
     .role = UI_ROLE::FanPageRoot,
     .reportsEvents = true},
    ImageRow(fan_row::kRoot, fan_row::kBackdrop, kBackdropImage),
    ImageRow(fan_row::kRoot, fan_row::kBackdrop, kBackdropShade),
    ImageRow(fan_row::kRoot, fan_row::kDetailsFrame, kDetailsFrame),
    ImageRow(fan_row::kRoot, fan_row::kLockedDetailsFrame, kLockedDetailsFrame),
    {.text = StringId::FanPageTitle,
     .valueKind = kText,
     .widget = WIDGET_TYPE::Label,
     .parent = fan_row::kRoot,
     .own = fan_row::kTitle,
     .node = kTitle,
     .role = UI_ROLE::FanPageText},
    {.text = StringId::FanPageHelp,
     .valueKind = kText,
     .widget = WIDGET_TYPE::Label,
     .parent = fan_row::kRoot,
     .own = fan_row::kHelp,
     .node = kHelp,
     .role = UI_ROLE::FanPageText},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = fan_row::kRoot,
     .own = fan_row::kFanPanel,
     .node = kFanPanel},
    {.activate = OnOptimizeAll,
     .text = StringId::FanOptimizeAll,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kFanPanel,
     .own = fan_row::kOptimize,
     .node = kOptimize,
     .role = kButtonRole},
    {.widget = WIDGET_TYPE::DividerLine,
     .parent = fan_row::kFanPanel,
     .own = fan_row::kFanDivider,
     .node = kFanDivider},
    ImageRow(fan_row::kRoot, fan_row::kFanPanelImage, kFanPanelImage),
    {.widget = WIDGET_TYPE::VerticalListContainer,
     .parent = fan_row::kFanPanel,
     .own = fan_row::kFanList,
     .node = kFanList},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = fan_row::kRoot,
     .own = fan_row::kDriveHolder,
     .node = kDriveHolder},
    {.activate = OnDrive,
     .valueKind = VALUE_KIND::Unsigned16,
     .widget = WIDGET_TYPE::ToggleSwitch,
     .parent = fan_row::kDriveHolder,
     .own = fan_row::kDrive,
     .node = kDrive,
     .role = UI_ROLE::FanPageSwitch},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = fan_row::kRoot,
     .own = fan_row::kGraphHolder,
     .node = kGraphHolder},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = fan_row::kRoot,
     .own = fan_row::kBottomPanel,
     .node = kBottomPanel},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = fan_row::kBottomPanel,
     .own = fan_row::kProfiles,
     .node = kProfiles},
    ImageRow(fan_row::kProfiles, fan_row::kProfilesImage, kProfilesImage),
    {.activate = OnProfile,
     .text = StringId::FanProfileStandard,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kProfiles,
     .own = fan_row::kStandard,
     .node = kStandard,
     .role = kButtonRole},
    {.activate = OnProfile,
     .text = StringId::FanProfileSilent,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kProfiles,
     .own = fan_row::kSilent,
     .node = kSilent,
     .role = kButtonRole},
    {.activate = OnProfile,
     .text = StringId::FanProfileTurbo,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kProfiles,
     .own = fan_row::kTurbo,
     .node = kTurbo,
     .role = kButtonRole},
    {.activate = OnProfile,
     .text = StringId::FanProfileFullSpeed,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kProfiles,
     .own = fan_row::kFullSpeed,
     .node = kFullSpeed,
     .role = kButtonRole},
    {.activate = OnProfile,
     .text = StringId::FanProfileManual,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kProfiles,
     .own = fan_row::kManual,
     .node = kManual,
     .role = kButtonRole},
    // The fan-off switch is drawn as a switch, its left side meaning that the fan may stop.
    {.activate = OnFanOff,
     .valueKind = VALUE_KIND::Unsigned16,
     .widget = WIDGET_TYPE::ToggleSwitch,
     .parent = fan_row::kProfiles,
     .own = fan_row::kFanOff,
     .node = kFanOff,
     .role = UI_ROLE::FanPageSwitch},
    {.text = StringId::FanOff,
     .valueKind = kText,
     .widget = WIDGET_TYPE::Label,
     .parent = fan_row::kProfiles,
     .own = fan_row::kFanOffLabel,
     .node = kFanOffLabel,
     .role = UI_ROLE::FanPageText},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = fan_row::kBottomPanel,
     .own = fan_row::kButtons,
     .node = kButtons},
    {.activate = OnUndo,
     .text = StringId::FanUndo,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kButtons,
     .own = fan_row::kUndo,
     .node = kUndo,
     .role = kButtonRole},
    {.activate = OnApply,
     .text = StringId::FanApply,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kButtons,
     .own = fan_row::kApply,
     .node = kApply,
     .role = kButtonRole},
    {.activate = OnExit,
     .text = StringId::FanExit,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = fan_row::kButtons,
     .own = fan_row::kExit,
     .node = kExit,
     .role = kButtonRole},
};

// Gives the table's rows the page's own item type, which ItemOf and the handlers cast to. Nodes
// added later get the same type in AddItemNode.
std::unique_ptr<UI_ITEM_DATA> MakeItem(const LAYOUT_TABLE_ROW& /*row*/) {
  return std::make_unique<FAN_PAGE_ITEM>();
}

// What lives from one opening of the page to the next.
struct FAN_PAGE {
  // A deque, because the tree links these nodes by address and growing a deque at its end does not
  // move its elements. It is declared before the block and so destroyed after it, as the block
  // still reaches these nodes when it frees what they own.
  std::deque<UI_NODE> extra;  // Fan buttons, graphs and their points; freed with the block.
  UiNodeBlock block;
  // The graphs' styles point into this array, so a record has to stay at its address for as long
  // as its graph exists.
  std::array<FAN_CURVE_RECORD, kFanCount> records{};
  // Indexed like kFans. An entry stays null for a fan that the board lacks, so loops over it check
  // for null.
  std::array<UI_NODE*, kFanCount> graphs{};
  UI_NODE* selected = nullptr;
  UI_NODE* previous = nullptr;
  UI_NODE_BINDING* previousFocus = nullptr;  // Of the previous page, as it was at the opening.
  UI_NODE* lockedGraph = nullptr;            // Whose handles a focused fan button locked.
};
FAN_PAGE gPage;

// The node must have a binding, and its item must be a FAN_PAGE_ITEM; neither is checked here.
FAN_PAGE_ITEM& ItemOf(const UI_NODE& node) {
  return *node.Binding()->ItemAs<FAN_PAGE_ITEM>();
}

// For ids that are sure to be in the built page: a missing id would dereference null. Code that
// may meet a missing node calls FindUiNodeById itself.
UI_NODE& Node(UiNodeId id) {
  return *FindUiNodeById(gPage.block.Root(), id);
}

// Valid for a graph node whose widget exists already, that is after ShowUiPage and before
// ForgetFanControlPage.
CFanCurveGraph& GraphOf(const UI_NODE& node) {
  return *static_cast<CFanCurveGraph*>(node.widget);
}

// Turns a fan code into an index of the model. A code below the first one would wrap to a huge
// index, so pass only codes that come from kFans.
size_t FanOf(int32_t fanCode) {
  return static_cast<size_t>(fanCode - kFirstFanCode);
}

// A node's widget state and input, set here rather than by the passes.
void SetItemState(UI_NODE& node, WIDGET_STATE state) {
  // The binding keeps the state even when there is no widget yet. With a widget, input follows the
  // state: grayed and hidden both turn it off.
  if (node.Binding()) node.Binding()->state = state;
  if (!node.widget) return;
  node.widget->SetState(state);
  node.widget->SetInputEnabled(state == WIDGET_STATE::Normal);
}

// Writes the value to the item as well as to the widget, because OnDrive and OnFanOff read it back
// from the item.
void ShowSwitchValue(UI_NODE& node, uint16_t value) {
  ItemOf(node).switchValue = value;
  if (!node.widget) return;
  node.widget->SetValueData(WidgetValue(value));
  node.widget->UpdateVisualState();
}

void Focus(UI_NODE& node) {
  if (node.widget) CDesktop::GetInstance().SetFocus(node.widget->GetElement());
}

void Redraw(UI_NODE& node) {
  if (node.element) node.element->MarkDirty();
}

// The model record in graph coordinates; the two layouts are one.
FAN_CURVE_RECORD RecordOf(const FAN_CURVE_TABLE& table) {
  // Watch the pairing of the fixed curves, which is not in the order of the lines: fixed1 is the
  // silent curve and fixed2 the turbo curve. The curves are converted to graph coordinates, while
  // the fan code, profile, drive and stop flag are taken over as they are.
  FAN_CURVE_RECORD record{};
  record.recordKey = table.fanCode;
  record.chartCurve = table.profile;
  record.recordWord = table.curveKind;
  record.startOnZero = table.stopBelowFirst;
  record.fixed0 = FanGraphCurve(table.curves[kStandardCurve]);
  record.fixed2 = FanGraphCurve(table.curves[kTurboCurve]);
  record.fixed1 = FanGraphCurve(table.curves[kSilentCurve]);
  record.fixed4 = FanGraphCurve(table.curves[kFullSpeedCurve]);
  record.custom = FanGraphCurve(table.curves[kManualCurve]);
  return record;
}

// The manual curve raised to the fan's lowest temperature and duty, as the drive switch and a
// calibration show it.
FAN_CURVE_TABLE RaisedTable(const FAN_CURVE_TABLE& model) {
  // Works on a copy, so the model keeps the curve as it was loaded.
  FAN_CURVE_TABLE table = model;
  FAN_CURVE_POINTS& manual = table.curves[kManualCurve];
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    // Raises each point by itself. With a minimum duty of 40, the duties 20, 30, 50, 70, 90 become
    // 40, 40, 50, 70, 90, and the line after the loop then sets the last one to kFullDuty.
    manual.temperatures[i] = std::max(manual.temperatures[i], table.lowestTemperature);
    manual.duties[i] = std::max(manual.duties[i], table.minimumDuty);
  }
  manual.duties[kFanCurvePoints - 1] = kFullDuty;
  return table;
}

// Five temperatures, then five duties.
std::array<uint32_t, 2 * kCurvePointCount> CurveValues(const std::array<int32_t, 10>& points) {
  // Turns graph coordinates back into temperatures and duties. Both arrays have the same order, so
  // for the third point the x at index 2 gives the temperature at index 2, and the y at index 7
  // gives the duty at index 7.
  std::array<uint32_t, 2 * kCurvePointCount> values{};
  for (size_t i = 0; i < kCurvePointCount; ++i) {
    values[i] = FanGraphTemperature(points[i]);
    values[kCurvePointCount + i] = FanGraphDuty(points[kCurvePointCount + i]);
  }
  return values;
}

// Compares the shown points with the record's manual curve after both were converted, so a move
// counts only if it changes a temperature or a duty. The drive and the stop flag are not compared.
// The cast is there to call Record(); nothing is written through it.
bool CurveChanged(const CFanCurveGraph& graph) {
  std::array<int32_t, 10> saved{};
  auto& record = const_cast<CFanCurveGraph&>(graph).Record();
  std::ranges::copy(record.custom.x, saved.begin());
  std::ranges::copy(record.custom.y, saved.begin() + kCurvePointCount);
  return CurveValues(saved) != CurveValues(graph.GetPoints());
}

void SetUndoApply(bool normal) {
  const auto state = normal ? WIDGET_STATE::Normal : WIDGET_STATE::Grayed;
  SetItemState(Node(kUndo), state);
  SetItemState(Node(kApply), state);
}

// A profile without a button falls back to the standard one, so that the focus has somewhere to
// go.
UI_NODE& ProfileButton(int32_t profile) {
  for (const auto& button : kProfileButtons) {
    if (button.profile == profile) return Node(button.node);
  }
  return Node(kStandard);
}

void FocusProfileOfSelected() {
  if (gPage.selected)
    Focus(ProfileButton(static_cast<int32_t>(GraphOf(*gPage.selected).GetMode())));
}

// Brings the switch in line with the graph. The value is set first, even for a fan whose switch is
// then hidden. For a fan that may stop, the switch can be used under the manual profile and is
// grayed under the others.
void ShowFanOffSwitch(const UI_NODE& graphNode) {
  const CFanCurveGraph& graph = GraphOf(graphNode);
  UI_NODE& fanOff = Node(kFanOff);
  UI_NODE& label = Node(kFanOffLabel);
  ShowSwitchValue(fanOff, graph.startOnZero ? kSwitchLeft : 0);
  if (!ItemOf(graphNode).mayStop) {
    SetItemState(fanOff, WIDGET_STATE::Hidden);
    SetItemState(label, WIDGET_STATE::Hidden);
    return;
  }
  const bool manual = graph.GetMode() == CurveMode::Custom;
  SetItemState(fanOff, manual ? WIDGET_STATE::Normal : WIDGET_STATE::Grayed);
  SetItemState(label, manual ? WIDGET_STATE::Normal : WIDGET_STATE::Grayed);
}

// A fan with a fixed drive has nothing to choose, so the switch and its holder disappear.
// Otherwise the holder must be made visible again, since the fan shown before may have hidden it.
// Left, value 1, means PWM; 0 means DC.
void ShowDriveSwitch(const UI_NODE& graphNode) {
  const CFanCurveGraph& graph = GraphOf(graphNode);
  UI_NODE& holder = Node(kDriveHolder);
  UI_NODE& drive = Node(kDrive);
  if (graph.recordWord == kDriveFixed) {
    SetItemState(drive, WIDGET_STATE::Hidden);
    if (holder.element) holder.element->SetVisible(false);
    return;
  }
  if (holder.element) holder.element->SetVisible(true);
  SetItemState(drive, WIDGET_STATE::Normal);
  ShowSwitchValue(drive, graph.recordWord == kDrivePwm ? kSwitchLeft : 0);
  Redraw(drive);
}

constexpr size_t kFirstInnerPoint = 1;
constexpr size_t kLastInnerPoint = 3;

// Only the inner handles of the manual curve can be moved.
void SetInnerPointsState(UI_NODE& graphNode, WIDGET_STATE state) {
  // Under another profile the handles are left as they are. Of the points 0 to 4 this touches 1, 2
  // and 3; the two end points stay out of it.
  if (GraphOf(graphNode).GetMode() != CurveMode::Custom) return;
  for (size_t i = kFirstInnerPoint; i <= kLastInnerPoint; ++i) {
    if (UI_NODE* point = FindUiNodeById(graphNode, kFirstPoint + static_cast<UiNodeId>(i)))
      SetItemState(*point, state);
  }
}

// While a fan button has the focus, the details of the shown fan are greyed and take no input.
// What stays hidden for the shown fan (its fixed drive, a fan-off switch that it lacks) stays so.
void LockDetails() {
  SetItemState(Node(kLockedDetailsFrame), WIDGET_STATE::Normal);
  SetItemState(Node(kDetailsFrame), WIDGET_STATE::Hidden);
  for (const auto& button : kProfileButtons) SetItemState(Node(button.node), WIDGET_STATE::Grayed);
  SetItemState(Node(kUndo), WIDGET_STATE::Grayed);
  SetItemState(Node(kApply), WIDGET_STATE::Grayed);
  UI_NODE* graphNode = gPage.selected;
  // During the opening a fan button gets the focus before any graph is selected, so there may be
  // no fan whose details could be locked.
  if (!graphNode) return;
  // Remembered on its own because a click on another fan changes the selection before the focus
  // leaves the button. UnlockDetails must then free the handles of this graph, not those of the
  // new one.
  gPage.lockedGraph = graphNode;
  SetInnerPointsState(*graphNode, WIDGET_STATE::Grayed);
  if (GraphOf(*graphNode).recordWord != kDriveFixed)
    SetItemState(Node(kDrive), WIDGET_STATE::Grayed);
  if (ItemOf(*graphNode).mayStop) {
    SetItemState(Node(kFanOff), WIDGET_STATE::Grayed);
    SetItemState(Node(kFanOffLabel), WIDGET_STATE::Grayed);
  }
}

// The details come back free to use, "Undo" and "Apply" too, whatever the curve; the drive and
// fan-off switches as the shown fan's own rules have them.
void UnlockDetails() {
  SetItemState(Node(kDetailsFrame), WIDGET_STATE::Normal);
  SetItemState(Node(kLockedDetailsFrame), WIDGET_STATE::Hidden);
  for (const auto& button : kProfileButtons) SetItemState(Node(button.node), WIDGET_STATE::Normal);
  // The exchange clears the memory, so an unlock without a lock before it leaves the handles
  // alone.
  if (UI_NODE* locked = std::exchange(gPage.lockedGraph, nullptr))
    SetInnerPointsState(*locked, WIDGET_STATE::Normal);
  SetUndoApply(true);
  if (!gPage.selected) return;
  ShowDriveSwitch(*gPage.selected);
  ShowFanOffSwitch(*gPage.selected);
}

// The fan whose graph is shown keeps its name in the accent colour, wherever the focus goes.
void MarkSelectedFan(int32_t fanCode) {
  // The fan buttons share one node id and are siblings, so the search finds the first and the loop
  // follows the links to the rest. On a board without fans it finds none and the loop does not
  // run.
  for (UI_NODE* button = FindUiNodeById(Node(kFanList), kFanButton); button;
       button = button->next) {
    const Color color = ItemOf(*button).fanCode == fanCode ? theme::kAccent : theme::kText;
    // The colour goes into the style too, so that a button without a widget keeps it.
    if (button->style) button->style->Set(Property::TextColor, color);
    if (!button->widget) continue;
    button->widget->ApplyProperties(PropertyList{{Property::TextColor, color}});
    button->widget->UpdateVisualState();
  }
}

// The graphs share one holder, so the others are hidden before this one is shown and brought to
// the front. The node's element must exist, which is the case once the page has been shown.
void SelectGraph(UI_NODE& graphNode) {
  for (UI_NODE* graph : gPage.graphs) {
    if (graph && graph->widget) graph->element->SetVisible(false);
  }
  gPage.selected = &graphNode;
  graphNode.element->SetVisible(true);
  graphNode.element->BringToFront();
  MarkSelectedFan(ItemOf(graphNode).fanCode);
}

// Sends what the graph shows now, not the saved record. OnApply therefore saves the points itself,
// and OnProfile can send a profile without saving anything. The refresh hook is optional.
void ApplySelectedFan() {
  if (!gPage.selected) return;
  const CFanCurveGraph& graph = GraphOf(*gPage.selected);
  const auto values = CurveValues(graph.GetPoints());
  ApplyFanCurve(ItemOf(*gPage.selected).fanCode, static_cast<int32_t>(graph.GetMode()),
                values.data(), graph.recordWord, graph.startOnZero ? 1 : 0);
  if (gPageServices.refreshFanPanel) gPageServices.refreshFanPanel();
}

void MovePointsTo(UI_NODE& graphNode, const FAN_CURVE& curve) {
  CFanCurvePointLayout& layout = GraphOf(graphNode).Layout();
  // The smaller of the two counts is used, so a layout with fewer points is not read past its end.
  for (size_t i = 0; i < std::min(layout.GetPointCount(), kCurvePointCount); ++i) {
    if (CViewElement* point = layout.GetPoint(i)) point->SetPosition({curve.x[i], curve.y[i]});
  }
}

// Gives a graph its fan's record anew, the manual curve raised, and puts its points there.
void ReloadGraph(UI_NODE& graphNode) {
  // The order matters: the record is replaced first, then the points are placed from that record,
  // then they are saved. The saved curve and the shown one thus start out equal.
  const size_t fan = FanOf(ItemOf(graphNode).fanCode);
  const FAN_CURVE_TABLE& model = gFanModel.fans[fan];
  CFanCurveGraph& graph = GraphOf(graphNode);
  graph.Record() = RecordOf(RaisedTable(model));
  graph.SetMode(static_cast<CurveMode>(model.profile));
  graph.startOnZero = model.stopBelowFirst != 0;
  graph.recordWord = model.curveKind;
  graph.RestorePoints();
  MovePointsTo(graphNode, graph.Record().custom);
  graph.SavePoints();
  Redraw(graphNode);
}

// Choosing a profile takes effect at once, without "Apply". For the manual profile the points are
// placed anew from the model before the curve is sent.
void OnProfile(UI_NODE_BINDING& binding) {
  if (!gPage.selected) return;
  const int32_t profile = binding.ItemAs<FAN_PAGE_ITEM>()->profile;
  UI_NODE& graphNode = *gPage.selected;
  CFanCurveGraph& graph = GraphOf(graphNode);
  const int32_t fanCode = ItemOf(graphNode).fanCode;
  if (profile == kProfileManual) {
    // The table is selected by drive, 1 for DC and 0 otherwise, before the model's manual curve is
    // read in the next line.
    SelectFanCurveTable(fanCode, graph.recordWord == kDriveDc ? 1 : 0);
    MovePointsTo(graphNode, FanGraphCurve(gFanModel.fans[FanOf(fanCode)].curves[kManualCurve]));
  }
  graph.SetMode(static_cast<CurveMode>(profile));
  Redraw(graphNode);
  ShowFanOffSwitch(graphNode);
  // Undo and Apply are offered only for a manual curve that was touched and really differs from
  // the record. The other profiles have nothing left to apply.
  SetUndoApply(profile == kProfileManual && graph.modified && CurveChanged(graph));
  ApplySelectedFan();
}

// Changes the fan between PWM and DC and applies that at once. For value 1 the drive becomes PWM,
// the stop flag is cleared and table 0 is selected; for value 0 it becomes DC with table 1, and
// the stop flag stays as it was.
void OnDrive(UI_NODE_BINDING& binding) {
  if (!gPage.selected) return;
  UI_NODE& graphNode = *gPage.selected;
  CFanCurveGraph& graph = GraphOf(graphNode);
  const uint16_t value = binding.ItemAs<FAN_PAGE_ITEM>()->switchValue;
  ShowSwitchValue(Node(kDrive), value);
  const bool dc = value == 0;
  if (!dc) graph.startOnZero = false;
  const int32_t fanCode = ItemOf(graphNode).fanCode;
  // Must come before the model is read below, so that the curves are those of the newly chosen
  // drive.
  SelectFanCurveTable(fanCode, dc ? 1 : 0);
  graph.recordWord = dc ? kDriveDc : kDrivePwm;
  const FAN_CURVE_RECORD record = RecordOf(RaisedTable(gFanModel.fans[FanOf(fanCode)]));
  FAN_CURVE_RECORD& own = graph.Record();
  const uint32_t key = own.recordKey;
  own = record;
  // The copy overwrites the whole record, so the key is put back, and the drive and stop flag are
  // taken from the graph, which already has the new choice.
  own.recordKey = key;
  own.recordWord = graph.recordWord;
  own.startOnZero = graph.startOnZero;
  graph.RestorePoints();
  MovePointsTo(graphNode, own.custom);
  Redraw(graphNode);
  ShowFanOffSwitch(graphNode);
  // Ends like a press of "Apply": the points are saved if the profile is manual, the fan is
  // programmed, and "Undo" and "Apply" turn gray.
  OnApply(binding);
}

void OnFanOff(UI_NODE_BINDING& binding) {
  if (!gPage.selected) return;
  auto& item = *binding.ItemAs<FAN_PAGE_ITEM>();
  CFanCurveGraph& graph = GraphOf(*gPage.selected);
  // Only the graph changes here; the fan is programmed when "Apply" is pressed.
  graph.startOnZero = item.switchValue == kSwitchLeft;
  ShowSwitchValue(Node(kFanOff), item.switchValue);
  // Set by hand, and both buttons enabled without asking CurveChanged, because that compares
  // points only and would not notice a changed stop flag.
  graph.modified = true;
  SetUndoApply(true);
  Redraw(*gPage.selected);
}

// Undo puts back the last applied curve and, with it, the fan-off switch and the start-on-zero
// flag, so that the page shows only what was stored and programmed.
void OnUndo(UI_NODE_BINDING& /*binding*/) {
  if (!gPage.selected) return;
  UI_NODE& graphNode = *gPage.selected;
  CFanCurveGraph& graph = GraphOf(graphNode);
  graph.startOnZero = graph.Record().startOnZero != 0;
  if (graph.GetMode() == CurveMode::Custom) graph.RestorePoints();
  graph.modified = false;
  ShowFanOffSwitch(graphNode);
  Redraw(graphNode);
  // The focus moves to the profile button before "Undo" is grayed, so that it does not stay on a
  // button that takes no input.
  FocusProfileOfSelected();
  SetUndoApply(false);
}

void OnApply(UI_NODE_BINDING& /*binding*/) {
  if (!gPage.selected) return;
  CFanCurveGraph& graph = GraphOf(*gPage.selected);
  // Only the manual profile has points that can be moved, so under the others the saved manual
  // curve is left alone.
  if (graph.GetMode() == CurveMode::Custom) graph.SavePoints();
  ApplySelectedFan();
  graph.modified = false;
  FocusProfileOfSelected();
  SetUndoApply(false);
  Redraw(*gPage.selected);
}

// Runs when the graph reports a change. A handle moved back to its saved place grays both buttons
// again.
void OnGraphChanged(UI_NODE_BINDING& /*binding*/) {
  if (gPage.selected) SetUndoApply(CurveChanged(GraphOf(*gPage.selected)));
}

void OnFanButton(UI_NODE_BINDING& binding) {
  const int32_t fanCode = binding.ItemAs<FAN_PAGE_ITEM>()->fanCode;
  for (UI_NODE* graph : gPage.graphs) {
    if (!graph || ItemOf(*graph).fanCode != fanCode) continue;
    // The graph is selected before the focus moves. Losing the fan button's focus runs
    // UnlockDetails, which sets the drive and fan-off switches by the selected fan.
    SelectGraph(*graph);
    FocusProfileOfSelected();
    ShowDriveSwitch(*graph);
    ShowFanOffSwitch(*graph);
  }
}

// The fan button gained (1) or lost (0) the focus.
void OnFanButtonFocus(UI_NODE_BINDING& /*binding*/, WidgetValue& value) {
  if (value.Number() == kFocusGained) return LockDetails();
  UnlockDetails();
}

void OnOptimizeAll(UI_NODE_BINDING& /*binding*/) {
  // The calibrator has answered by the time the request is installed, which is then taken away
  // with its handle.
  SignalEventByGuid(kFanCalibrationRequestGuid);
  // The model is read again only after the request was signalled, so that it holds the
  // calibration's results.
  LoadFanModel();
  if (gPageServices.refreshFanCurves) gPageServices.refreshFanCurves();
  ShowUiPage(&gPage.block.Root(), nullptr);
  // ReloadGraph works through the graph widgets, so this follows the showing of the page.
  for (UI_NODE* graph : gPage.graphs) {
    if (graph) ReloadGraph(*graph);
  }
  if (gPage.selected) {
    ShowDriveSwitch(*gPage.selected);
    ShowFanOffSwitch(*gPage.selected);
  }
  SetUndoApply(false);
  FocusProfileOfSelected();
}

void OnExit(UI_NODE_BINDING& /*binding*/) {
  LeaveFanControlPage();
}

// Makes a node that the table does not list and appends it as the parent's last child. The node
// itself lives in gPage.extra, while its binding owns the item. The fan's code goes into the item,
// which is how a button later finds its graph. Without a callback the node reports no events.
UI_NODE& AddItemNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id, UI_ROLE role,
                     const FAN_ROW& fan, ItemCallback activate) {
  UI_NODE& node = gPage.extra.emplace_back();
  node.widgetType = type;
  node.id = id;
  node.dirty = UI_DIRTY_LEVEL::Display;
  node.reportsEvents = activate != nullptr;
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = role;
  auto item = std::make_unique<FAN_PAGE_ITEM>();
  item->text = static_cast<EFI_STRING_ID>(fan.name);
  item->fanCode = fan.fanCode;
  item->mayStop = fan.mayStop;
  item->activate = activate;
  binding->item = std::move(item);
  node.binding.Own(std::move(binding));
  AppendUiNodeChild(parent, node);
  return node;
}

void AddGraph(size_t fan) {
  const FAN_ROW& row = kFans[fan];
  UI_NODE& graph = AddItemNode(Node(kGraphHolder), WIDGET_TYPE::FanCurveGraph, kGraph,
                               UI_ROLE::FanPageGraph, row, OnGraphChanged);
  const FAN_CURVE_TABLE& model = gFanModel.fans[fan];
  for (size_t i = 0; i < kCurvePointCount; ++i) {
    UI_NODE& point = AddItemNode(graph, WIDGET_TYPE::Label, kFirstPoint + static_cast<UiNodeId>(i),
                                 UI_ROLE::ReadOnlyItem, row, nullptr);
    // AddItemNode has given the point the fan's name as its text; the handles are labels and must
    // not show it.
    ItemOf(point).text = 0;
  }
  gPage.records[fan] = RecordOf(model);
  gPage.graphs[fan] = &graph;
  // Follows the adding of the points, so that the table covers them too, and comes before the
  // lines below, which write into the styles and set positions of their own.
  ApplyStyleTable(graph, FanPageStyles());
  graph.style->Set(Property::Curves, &gPage.records[fan]);
  size_t i = 0;
  // The graph's children are exactly the points added above, in order, so i is the index of the
  // point in the manual curve.
  for (UI_NODE* point = graph.firstChild; point; point = point->next, ++i) {
    point->style->Set(Property::X, FanGraphX(model.curves[kManualCurve].temperatures[i]));
    point->style->Set(Property::Y, FanGraphY(model.curves[kManualCurve].duties[i]));
  }
}

void BuildPage() {
  gPage.block = BuildLayoutTree(kRows, FanPageStyles(), MakeItem);
  for (const auto& button : kProfileButtons) ItemOf(Node(button.node)).profile = button.profile;
  // With two fans on the board this gives buttons and graphs for the CPU and the first chassis
  // fan, and the third graph entry stays null.
  const size_t count = std::min<size_t>(gBoardFacts.fanCount, kFanCount);
  UI_NODE& list = Node(kFanList);
  for (size_t fan = 0; fan < count; ++fan) {
    UI_NODE& button = AddItemNode(list, WIDGET_TYPE::PushButton, kFanButton,
                                  UI_ROLE::FanPageFanButton, kFans[fan], OnFanButton);
    button.valueKind = VALUE_KIND::Text;
    button.Binding()->item->valueCallback = OnFanButtonFocus;
  }
  // Applied again to the list because its buttons were added after the layout tree got its styles.
  ApplyStyleTable(list, FanPageStyles());
  for (size_t fan = 0; fan < count; ++fan) AddGraph(fan);
}

}  // namespace

// Takes the page down in a fixed order. The desktop first lets go of its focus and hover items,
// then the widgets are detached, then the block is freed, and the added nodes go last because the
// block's tree still links them. The previous page and its focus are kept, so leaving still works
// after a rebuild.
void ForgetFanControlPage() {
  if (!gPage.block) return;
  CDesktop::GetInstance().ClearFocusItems();
  CDesktop::GetInstance().ResetPointerHover();
  DetachUiNodeWidgets(gPage.block.Root());
  gPage.block = {};  // Frees what the nodes own, the added nodes' too.
  gPage.extra.clear();
  gPage.graphs = {};
  gPage.selected = nullptr;
  gPage.lockedGraph = nullptr;
}

void FanControlEntry(UI_NODE_BINDING& /*binding*/, WidgetValue& value) {
  // An empty value means that the entry was activated; any other value is a hover event for the
  // hint.
  if (!value) return OpenFanControlPage();
  HoverTooltip(value.Number(), StringId::FanControlHint, kHintSize);
}

void FanControlHotKey() {
  if (!gShownPage) return;
  // The key works from the advanced page and from pages that the optional hook accepts; elsewhere
  // it does nothing.
  const bool qxMode = gPageServices.isQxModePage && gPageServices.isQxModePage(*gShownPage);
  if (gShownPage == gAdvancedPage || qxMode) OpenFanControlPage();
}

// Does nothing if no page was remembered. The fan page's nodes are not freed here; they stay until
// ForgetFanControlPage runs, at the latest with the next opening.
void LeaveFanControlPage() {
  if (!gPage.previous) return;
  MarkUiNodesDirty(*gPage.previous);
  gFocusBinding = gPage.previousFocus;
  ShowUiPage(gPage.previous, gFocusBinding);
}

UI_NODE* FanControlPageRoot() {
  return gPage.block ? &gPage.block.Root() : nullptr;
}

UI_NODE* SelectedFanGraph() {
  return gPage.selected;
}

void OpenFanControlPage() {
  RegisterFanPageRoles();
  // Opening the page from itself must not make it its own previous page. This has to be decided
  // before ForgetFanControlPage, after which the old root is gone and could no longer be compared.
  if (gShownPage && gShownPage != FanControlPageRoot()) {
    gPage.previous = gShownPage;
    gPage.previousFocus = gFocusBinding;
  }
  ForgetFanControlPage();
  LoadFanModel();
  BuildPage();
  ShowUiPage(&gPage.block.Root(), nullptr);
  if (UI_NODE* first = FindUiNodeById(Node(kFanList), kFanButton)) Focus(*first);
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    if (UI_NODE* graph = gPage.graphs[fan]) {
      graph->element->SetVisible(false);
      CFanCurveGraph& widget = GraphOf(*graph);
      // Profile and stop flag are set before a fan is selected, because FocusProfileOfSelected and
      // ShowFanOffSwitch read them from the graph.
      widget.SetMode(static_cast<CurveMode>(gFanModel.fans[fan].profile));
      widget.startOnZero = gFanModel.fans[fan].stopBelowFirst != 0;
    }
  }
  if (UI_NODE* first = gPage.graphs[0]) {
    SelectGraph(*first);
    FocusProfileOfSelected();
    ShowDriveSwitch(*first);
    ShowFanOffSwitch(*first);
  }
  // These three lines come last: moving the focus from the fan button to the profile runs
  // UnlockDetails, which enables "Undo" and "Apply", yet a freshly opened page has nothing to
  // undo. They also set the frames on a board without fans.
  SetUndoApply(false);
  SetItemState(Node(kDetailsFrame), WIDGET_STATE::Normal);
  SetItemState(Node(kLockedDetailsFrame), WIDGET_STATE::Hidden);
}

}  // namespace qx
