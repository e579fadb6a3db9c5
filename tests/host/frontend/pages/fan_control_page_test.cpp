// The fan-control page on the desktop, over a small simulated mainboard: a profile programs the
// fan at once and is kept in the fan settings, a dragged manual curve is applied or undone, and
// "Optimize All" asks for a calibration.
#include "frontend/pages/fan_control_page.h"

#include "core/strings/hii_strings.h"
#include "frontend/board/fan_model.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/theme.h"
#include "runtime/event.h"
#include "runtime/variable.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/hii.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/text_control.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/toggle_switch.h"
#include "uefi/board/fan_calibration.h"

namespace qx {
namespace {

using fake::BoardBench;
namespace id = fan_page;

constexpr int32_t kChassis1 = 15;
constexpr size_t kChassis1Fan = 1;

class FanControlPageTest : public FrontEndTest {
 protected:
  void SetUp() override {
    gOwnHiiHandle = fake::AddDriverStrings();
    bench_.InstallAll();
    previous_ = BuildLayoutTree(kPreviousRows, {});
    ShowUiPage(&previous_.Root(), nullptr);
    OpenFresh();
  }
  void TearDown() override { ForgetFanControlPage(); }

  // The fans' settings as they were stored, and the page opened on them.
  void OpenFresh() {
    auto& configuration = bench_.Variable<FAN_CONFIGURATION>();
    configuration.fans[1].pwm = {{30, 40, 50, 60, 70}, {60, 100, 150, 200}};
    for (auto& offset : configuration.silent.pwm) offset = 5;
    auto& fans = bench_.Variable<FAN_SETTINGS>().fans;
    fans[1].controlMode = FanControlMode::Pwm;
    fans[1].lowerTemperature.pwm = 40;
    fans[1].middleTemperature.pwm = 50;
    fans[1].upperTemperature = 60;
    fans[1].lowerDuty.pwm = 30;
    fans[1].middleDuty.pwm = 50;
    fans[1].upperDuty = 80;
    OpenFanControlPage();
    Settle();
  }

  static UI_NODE& Node(UiNodeId node) { return *FindUiNodeById(*FanControlPageRoot(), node); }
  static CFanCurveGraph& Graph() {
    return *static_cast<CFanCurveGraph*>(SelectedFanGraph()->widget);
  }
  static bool SwitchOf(UiNodeId node) {
    return static_cast<CToggleSwitch*>(Node(node).widget)->GetValue();
  }
  static WIDGET_STATE StateOf(UiNodeId node) { return Node(node).widget->GetState(); }

  // The fan buttons in list order.
  void ChooseFan(size_t fan) {
    UI_NODE* button = FindUiNodeById(Node(id::kFanList), id::kFanButton);
    for (size_t i = 0; i < fan; ++i) button = button->next;
    Click(button->element);
    Settle();
  }
  // A switch flips when its other side is clicked.
  void Flip(UiNodeId node) {
    const auto& toggle = *static_cast<CToggleSwitch*>(Node(node).widget);
    const Rect bounds = Node(node).element->GetBounds();
    const int quarter = bounds.Width() / 4;
    Click(Point{toggle.GetValue() ? bounds.left + 3 * quarter : bounds.left + quarter,
                bounds.top + bounds.Height() / 2});
    Settle();
  }
  void Use(UiNodeId node) {
    Click(Node(node).element);
    Settle();
  }
  CViewElement* Handle(size_t index) { return Graph().Layout().GetPoint(index); }
  // Graph points as temperatures, then duties.
  static std::array<uint32_t, 10> CurveOf(const std::array<int32_t, 10>& points) {
    std::array<uint32_t, 10> curve{};
    for (size_t i = 0; i < 5; ++i) {
      curve[i] = FanGraphTemperature(points[i]);
      curve[5 + i] = FanGraphDuty(points[5 + i]);
    }
    return curve;
  }

  static constexpr LAYOUT_TABLE_ROW kPreviousRows[] = {
      {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = 1}};

  BoardBench bench_;
  UiNodeBlock previous_;
};

TEST_F(FanControlPageTest, ProfileIsProgrammedAtOnceAndKeptForSaving) {
  EXPECT_EQ(SelectedFanGraph(), FindUiNodeById(Node(id::kGraphHolder), id::kGraph));
  EXPECT_EQ(StateOf(id::kDrive), WIDGET_STATE::Hidden);  // The CPU fan's drive is fixed.
  EXPECT_EQ(StateOf(id::kFanOff), WIDGET_STATE::Hidden);

  ChooseFan(kChassis1Fan);
  EXPECT_EQ(StateOf(id::kDrive), WIDGET_STATE::Normal);
  EXPECT_EQ(SwitchOf(id::kDrive), true);                  // PWM.
  EXPECT_EQ(StateOf(id::kFanOff), WIDGET_STATE::Grayed);  // Only Manual may stop the fan.

  BoardBench::writes.clear();
  Use(id::kSilent);
  const auto programmed = BoardBench::writes;
  // What the fan model writes for Silent on this fan, made again without the page.
  BoardBench::writes.clear();
  const uint32_t unused[10] = {};
  ApplyFanCurve(kChassis1, kProfileSilent, unused, kDrivePwm, 0);
  ASSERT_FALSE(programmed.empty());
  EXPECT_EQ(programmed, BoardBench::writes);
  EXPECT_EQ((BoardBench::banks[{0, 0x69}]), 35);  // Silent starts five degrees later.

  const FAN_BLOCK& stored = bench_.Variable<FAN_SETTINGS>().fans[kChassis1Fan];
  EXPECT_EQ(stored.profile, FanProfile::Silent);
  EXPECT_EQ(stored.controlMode, FanControlMode::Pwm);
  EXPECT_EQ(Graph().GetMode(), CurveMode::Fixed1);
  EXPECT_EQ(StateOf(id::kUndo), WIDGET_STATE::Grayed);
}

TEST_F(FanControlPageTest, ManualCurveIsDraggedAppliedAndUndone) {
  ChooseFan(kChassis1Fan);
  Use(id::kManual);
  EXPECT_EQ(Graph().GetMode(), CurveMode::Custom);
  EXPECT_EQ(StateOf(id::kUndo), WIDGET_STATE::Grayed);  // Nothing was changed yet.
  EXPECT_EQ(StateOf(id::kFanOff), WIDGET_STATE::Normal);
  const auto loaded = Graph().GetPoints();

  // A point dropped where it was changes nothing.
  const Point start = CentreOf(Handle(2));
  Drag(start, start);
  Settle();
  EXPECT_EQ(StateOf(id::kApply), WIDGET_STATE::Grayed);

  Drag(start, Point{start.x, start.y - 60});
  Settle();
  const auto dragged = Graph().GetPoints();
  ASSERT_NE(dragged, loaded);
  EXPECT_EQ(StateOf(id::kApply), WIDGET_STATE::Normal);

  BoardBench::writes.clear();
  Use(id::kApply);
  EXPECT_FALSE(BoardBench::writes.empty());
  const FAN_BLOCK& stored = bench_.Variable<FAN_SETTINGS>().fans[kChassis1Fan];
  EXPECT_EQ(stored.profile, FanProfile::Manual);
  EXPECT_EQ(stored.middleDuty.pwm, PercentOfDuty(FanGraphDuty(dragged[5 + 2])));
  EXPECT_EQ(StateOf(id::kApply), WIDGET_STATE::Grayed);

  // Undo goes back to what was applied, not to what was loaded.
  const Point again = CentreOf(Handle(2));
  Drag(again, Point{again.x, again.y + 40});
  Settle();
  EXPECT_NE(Graph().GetPoints(), dragged);
  Use(id::kUndo);
  EXPECT_EQ(Graph().GetPoints(), dragged);
  EXPECT_EQ(StateOf(id::kUndo), WIDGET_STATE::Grayed);
}

// What a person may do between an Apply and an Undo, and what the page must show after each.
enum class STEP { Up, Aside, Apply, Undo, Manual, Silent, OtherFan, FanOff, Drive, Reopen };

TEST_F(FanControlPageTest, UndoBringsBackTheLastAppliedCurve) {
  using enum STEP;
  const struct {
    const char* what;
    std::vector<STEP> steps;
  } kCases[] = {
      {"an undone drag", {Up, Undo}},
      {"applied, then dragged", {Up, Apply, Up, Undo}},
      {"applied twice", {Up, Apply, Up, Apply, Up, Undo}},
      {"dragged apart from the others", {Up, Apply, Aside, Up, Undo}},
      {"a second Undo", {Up, Apply, Up, Undo, Up, Undo}},
      {"another profile between", {Up, Apply, Up, Silent, Manual, Up, Undo}},
      {"Manual chosen again", {Up, Apply, Up, Manual, Up, Undo}},
      {"another fan between", {Up, Apply, OtherFan, Up, Undo}},
      {"the fan-off switch", {Up, Apply, FanOff, Up, Undo}},
      {"the fan-off switch applied", {FanOff, Up, Apply, FanOff, Undo}},
      {"the drive there and back", {Up, Apply, Drive, Drive, Up, Undo}},
      {"the page opened again", {Up, Apply, Reopen, Up, Undo}},
  };
  for (const auto& c : kCases) {
    OpenFresh();
    ChooseFan(kChassis1Fan);
    Use(id::kManual);
    auto applied = Graph().GetPoints();
    bool stopping = Graph().startOnZero;
    int dy = -50;
    for (const STEP step : c.steps) {
      switch (step) {
        case Up:
        case Aside: {
          const Point from = CentreOf(Handle(step == Up ? 2 : 1));
          Drag(from, step == Up ? Point{from.x, from.y + dy} : Point{from.x - 40, from.y});
          dy = dy < 0 ? -dy / 2 : -dy;
          break;
        }
        case Apply: Use(id::kApply); break;
        case Undo: Use(id::kUndo); break;
        case Manual: Use(id::kManual); break;
        case Silent: Use(id::kSilent); break;
        case OtherFan:
          ChooseFan(0);
          ChooseFan(kChassis1Fan);
          break;
        case FanOff: Flip(id::kFanOff); break;
        case Drive: Flip(id::kDrive); break;
        case Reopen:
          Use(id::kExit);
          OpenFanControlPage();
          Settle();
          ChooseFan(kChassis1Fan);
          break;
      }
      Settle();
      // Choosing Manual again or opening the page again shows the applied curve; a new drive
      // brings the curve of that drive, applied at once.
      if (step == Apply || step == Drive) {
        applied = Graph().GetPoints();
        stopping = Graph().startOnZero;
      }
    }
    EXPECT_EQ(CurveOf(Graph().GetPoints()), CurveOf(applied)) << c.what;
    EXPECT_EQ(Graph().startOnZero, stopping) << c.what;
    EXPECT_EQ(SwitchOf(id::kFanOff), stopping) << c.what;
    EXPECT_EQ(StateOf(id::kUndo), WIDGET_STATE::Grayed) << c.what;
    EXPECT_EQ(StateOf(id::kApply), WIDGET_STATE::Grayed) << c.what;
    // What is shown is what the fan model holds and programs.
    const FAN_CURVE_POINTS& stored = gFanModel.fans[kChassis1Fan].curves[4];
    const auto shown = CurveOf(applied);
    for (size_t i = 1; i < 4; ++i) {
      EXPECT_EQ(stored.temperatures[i], shown[i]) << c.what << " point " << i;
      EXPECT_EQ(PercentOfDuty(stored.duties[i]), PercentOfDuty(shown[5 + i]))
          << c.what << " point " << i;
    }
  }
}

TEST_F(FanControlPageTest, UndoPutsTheFanOffSwitchBack) {
  ChooseFan(kChassis1Fan);
  Use(id::kManual);
  const auto before = SwitchOf(id::kFanOff);
  const bool stopping = Graph().startOnZero;
  Flip(id::kFanOff);
  EXPECT_NE(SwitchOf(id::kFanOff), before);
  EXPECT_NE(Graph().startOnZero, stopping);
  EXPECT_EQ(StateOf(id::kUndo), WIDGET_STATE::Normal);

  Use(id::kUndo);
  EXPECT_EQ(SwitchOf(id::kFanOff), before);
  EXPECT_EQ(Graph().startOnZero, stopping);
  EXPECT_EQ(StateOf(id::kApply), WIDGET_STATE::Grayed);
}

// A fan button with the focus greys the details of the shown fan and takes their input; when it
// loses the focus "Undo", "Apply" and the profiles are free again, and the switches come back as
// the shown fan's rules have them.
TEST_F(FanControlPageTest, FocusedFanButtonLocksTheDetails) {
  constexpr auto N = WIDGET_STATE::Normal;
  constexpr auto G = WIDGET_STATE::Grayed;
  constexpr auto H = WIDGET_STATE::Hidden;
  const struct {
    const char* what;
    size_t shown;
    bool manual;
    bool dragged;
    size_t focused;  // The fan button that takes the focus.
    WIDGET_STATE drive, fanOff, points;
    WIDGET_STATE driveAfter, fanOffAfter, pointsAfter;
  } kCases[] = {
      {"the CPU fan", 0, false, false, 0, H, H, H, H, H, H},
      {"the CPU fan in Manual", 0, true, false, 0, H, H, G, H, H, N},
      {"a chassis fan", 1, false, false, 1, G, G, H, N, G, H},
      {"a chassis fan in Manual", 1, true, false, 1, G, G, G, N, N, N},
      {"a dragged curve", 1, true, true, 1, G, G, G, N, N, N},
      {"another fan's button", 0, true, false, 2, H, H, G, H, H, N},
  };
  const auto innerPoint = [] {
    const UI_NODE* point = FindUiNodeById(*SelectedFanGraph(), id::kFirstPoint + 2);
    return point->element->IsVisible() ? point->widget->GetState() : WIDGET_STATE::Hidden;
  };
  for (const auto& c : kCases) {
    OpenFresh();
    ChooseFan(c.shown);
    if (c.manual) Use(id::kManual);
    if (c.dragged) {
      const Point from = CentreOf(Handle(2));
      Drag(from, Point{from.x, from.y - 60});
      Settle();
    }
    UI_NODE* button = FindUiNodeById(Node(id::kFanList), id::kFanButton);
    for (size_t i = 0; i < c.focused; ++i) button = button->next;
    CDesktop::GetInstance().SetFocus(button->element);
    Settle();
    for (const UiNodeId node : {id::kStandard, id::kSilent, id::kTurbo, id::kFullSpeed, id::kManual,
                                id::kUndo, id::kApply}) {
      EXPECT_EQ(StateOf(node), G) << c.what << " node " << node;
      EXPECT_FALSE(Node(node).element->IsFocusable()) << c.what << " node " << node;
    }
    EXPECT_EQ(StateOf(id::kDrive), c.drive) << c.what;
    EXPECT_EQ(StateOf(id::kFanOff), c.fanOff) << c.what;
    EXPECT_EQ(StateOf(id::kFanOffLabel), c.fanOff) << c.what;
    EXPECT_EQ(innerPoint(), c.points) << c.what;
    EXPECT_EQ(StateOf(id::kLockedDetailsFrame), N) << c.what;
    EXPECT_EQ(StateOf(id::kDetailsFrame), H) << c.what;

    CDesktop::GetInstance().SetFocus(Node(id::kExit).element);
    Settle();
    for (const UiNodeId node : {id::kStandard, id::kSilent, id::kTurbo, id::kFullSpeed, id::kManual,
                                id::kUndo, id::kApply}) {
      EXPECT_EQ(StateOf(node), N) << c.what << " node " << node;
      EXPECT_TRUE(Node(node).element->IsFocusable()) << c.what << " node " << node;
    }
    EXPECT_EQ(StateOf(id::kDrive), c.driveAfter) << c.what;
    EXPECT_EQ(StateOf(id::kFanOff), c.fanOffAfter) << c.what;
    EXPECT_EQ(StateOf(id::kFanOffLabel), c.fanOffAfter) << c.what;
    EXPECT_EQ(innerPoint(), c.pointsAfter) << c.what;
    EXPECT_EQ(StateOf(id::kLockedDetailsFrame), H) << c.what;
    EXPECT_EQ(StateOf(id::kDetailsFrame), N) << c.what;
  }
}

// Used from the keyboard, a fan button shows its fan and hands the focus to the profile buttons,
// which are then free again, "Undo", "Apply" and the handles of the fan shown before too.
TEST_F(FanControlPageTest, UsingAFanButtonFreesTheDetails) {
  Use(id::kManual);
  UI_NODE* cpu = FindUiNodeById(Node(id::kFanList), id::kFanButton);
  UI_NODE* const cpuGraph = SelectedFanGraph();
  CDesktop::GetInstance().SetFocus(cpu->element);
  Press(KEY_ACTION::Down);
  EXPECT_EQ(StateOf(id::kManual), WIDGET_STATE::Grayed);
  Press(KEY_ACTION::Enter);
  EXPECT_NE(SelectedFanGraph(), cpuGraph);
  EXPECT_EQ(CFocusList::GetInstance().Query(FocusQuery::Focused), Node(id::kStandard).element);
  for (const UiNodeId node : {id::kStandard, id::kUndo, id::kApply})
    EXPECT_EQ(StateOf(node), WIDGET_STATE::Normal) << node;
  EXPECT_EQ(StateOf(id::kFanOff), WIDGET_STATE::Grayed);  // The chassis fan is not in Manual.
  ChooseFan(0);
  EXPECT_EQ(FindUiNodeById(*cpuGraph, id::kFirstPoint + 2)->widget->GetState(),
            WIDGET_STATE::Normal);
}

int gCalibrations = 0;
void EFIAPI Calibrate(EFI_EVENT /*event*/, void* /*context*/) {
  void* request = nullptr;
  if (gBS->LocateProtocol(&kFanCalibrationRequestGuid, nullptr, &request) != EFI_SUCCESS) return;
  ++gCalibrations;
  const FAN_CALIBRATION_DATA data{{30, 40, 50}};
  const FAN_CALIBRATION_FLAGS flags{
      {FanCalibrationKind::Pwm, FanCalibrationKind::Pwm, FanCalibrationKind::Dc}};
  WriteVariable({FAN_CALIBRATION_DATA::kName, FAN_CALIBRATION_DATA::kGuid}, kStoredBootVariable,
                BytesOf(data));
  WriteVariable({FAN_CALIBRATION_FLAGS::kName, FAN_CALIBRATION_FLAGS::kGuid}, kStoredBootVariable,
                BytesOf(flags));
}

TEST_F(FanControlPageTest, OptimizeAllAsksForACalibrationAndShowsItsResult) {
  auto watch = WatchProtocol(kFanCalibrationRequestGuid, Calibrate);
  ASSERT_TRUE(watch);
  ChooseFan(kChassis1Fan);
  Use(id::kOptimize);
  EXPECT_EQ(gCalibrations, 1);
  // The chassis fan's lowest PWM duty is now the measured 40 %.
  EXPECT_EQ(gFanModel.fans[kChassis1Fan].minimumDuty, DutyOfPercent(40));
  EXPECT_EQ(Graph().Record().custom.y[0], FanGraphY(DutyOfPercent(40)));
  EXPECT_EQ(gShownPage, FanControlPageRoot());

  // Each request is taken away once it has been answered, and leaves no handle behind.
  const size_t handles = LocateAllHandles().size();
  Use(id::kOptimize);
  Use(id::kOptimize);
  EXPECT_EQ(gCalibrations, 3);
  EXPECT_TRUE(LocateHandles(kFanCalibrationRequestGuid).empty());
  EXPECT_EQ(LocateAllHandles().size(), handles);
}

TEST_F(FanControlPageTest, ExitReturnsToThePreviousPageAndItsFocus) {
  Use(id::kExit);
  UI_NODE_BINDING* const remembered = previous_.Root().Binding();
  gFocusBinding = remembered;
  OpenFanControlPage();
  Settle();
  ChooseFan(kChassis1Fan);
  gFocusBinding = Node(id::kSilent).Binding();  // As the page's own focus reports leave it.
  Use(id::kExit);
  EXPECT_EQ(gShownPage, &previous_.Root());
  EXPECT_EQ(gFocusBinding, remembered);
}

TEST_F(FanControlPageTest, LooksFinished) {
  ChooseFan(kChassis1Fan);
  Use(id::kManual);
  std::printf("The page: %s\n", fake::SaveScreen("frontend_fan_control_page").c_str());
  EXPECT_GT(CountOnScreen(theme::kAccent, Node(id::kGraphHolder).element->GetBounds()), 0);
  // The fan whose curve is shown is told apart from the others.
  const UI_NODE* cpu = FindUiNodeById(Node(id::kFanList), id::kFanButton);
  EXPECT_GT(CountOnScreen(theme::kAccent, cpu->next->element->GetBounds()), 0);
  EXPECT_EQ(CountOnScreen(theme::kAccent, cpu->element->GetBounds()), 0);
}

TEST_F(FanControlPageTest, EscLeavesThePage) {
  ChooseFan(kChassis1Fan);
  Press(KEY_ACTION::Escape);
  Settle();
  EXPECT_EQ(gShownPage, &previous_.Root());
}

TEST_F(FanControlPageTest, HotKeyOpensThePageOnlyOverTheModePages) {
  Use(id::kExit);
  ASSERT_EQ(gShownPage, &previous_.Root());
  FanControlHotKey();
  EXPECT_EQ(gShownPage, &previous_.Root());  // Not a page that has the fan controls.

  gAdvancedPage = &previous_.Root();
  FanControlHotKey();
  EXPECT_EQ(gShownPage, FanControlPageRoot());
  gAdvancedPage = nullptr;
}

TEST_F(FanControlPageTest, HintIsShownBelowThePointerWhereItFits) {
  CTextControl& tooltip = *CRootController::GetInstance().GetTooltip();
  const struct {
    Point pointer;
    bool shown;
  } kCases[] = {{{400, 300}, true}, {{1024 - 100, 300}, false}, {{400, 768 - 50}, false}};
  for (const auto& row : kCases) {
    tooltip.GetElement()->SetVisible(false);
    Pointer(row.pointer);
    WidgetValue entered(0);
    FanControlEntry(*FanControlPageRoot()->Binding(), entered);
    EXPECT_EQ(tooltip.GetElement()->IsVisible(), row.shown)
        << row.pointer.x << "," << row.pointer.y;
    if (row.shown) {
      EXPECT_EQ(tooltip.GetElement()->GetY(), row.pointer.y + 32);
      EXPECT_EQ(tooltip.GetTextView()->GetText(), u"Adjust your CPU & chassis fan");
    }
    WidgetValue left(1);
    FanControlEntry(*FanControlPageRoot()->Binding(), left);
    EXPECT_FALSE(tooltip.GetElement()->IsVisible());
  }
}

}  // namespace
}  // namespace qx
