// The QX Mode page: the simplified one-screen setup. It shows the board's vital information (the
// board and firmware line, processor, speeds, memory, temperatures, voltage, memory modules,
// storage ports, fan speeds, live) and offers a handful of settings directly: the memory profile,
// the system-tuning mode, the boot priority (by dragging), the language, the fan-control page, the
// boot menu, defaults, save and exit, and the advanced mode.
//
// It is built once beside the advanced page and brought to the front any number of times; the
// boot tiles are made anew at each entry.
#pragma once

#include <cstdint>
#include <deque>

#include "frontend/ui_node.h"

namespace qx {

namespace qx_page {
inline constexpr UiNodeId kRoot = 47104;
inline constexpr UiNodeId kHeader = 47112;
inline constexpr UiNodeId kLogo = 47108;
inline constexpr UiNodeId kTitle = 47109;
// The animated pictures behind the bottom bar's left and the header's right.
inline constexpr UiNodeId kBarGlow = 47110;
inline constexpr UiNodeId kHeaderGlow = 47111;
inline constexpr UiNodeId kClock = 47114;
inline constexpr UiNodeId kLanguage = 47122;
inline constexpr UiNodeId kInformation = 47130;
inline constexpr UiNodeId kInformationTitle = 47132;
inline constexpr UiNodeId kBoardLine = 47133;
inline constexpr UiNodeId kProcessorLine = 47134;
inline constexpr UiNodeId kSpeedLine = 47135;
inline constexpr UiNodeId kMemoryLine = 47136;
inline constexpr UiNodeId kTemperatureColumn = 47137;
inline constexpr UiNodeId kCpuTemperatureTitle = 47138;
inline constexpr UiNodeId kCpuChart = 47139;
inline constexpr UiNodeId kCpuTemperature = 47140;
inline constexpr UiNodeId kVoltageColumn = 47141;
inline constexpr UiNodeId kCoreVoltageTitle = 47143;
inline constexpr UiNodeId kCoreVoltage = 47144;
inline constexpr UiNodeId kBoardTemperatureTitle = 47145;
inline constexpr UiNodeId kBoardTemperature = 47146;
inline constexpr UiNodeId kStorage = 47147;
inline constexpr UiNodeId kDramTitle = 47149;
inline constexpr UiNodeId kDimmList = 47148;
inline constexpr UiNodeId kDimm = 47150;
inline constexpr UiNodeId kProfileTitle = 47160;
inline constexpr UiNodeId kProfileDropDown = 47161;
inline constexpr UiNodeId kProfileText = 47162;
inline constexpr UiNodeId kSataTitle = 47165;
inline constexpr UiNodeId kSataList = 47164;
inline constexpr UiNodeId kSataPort = 47167;
inline constexpr UiNodeId kFans = 47177;
inline constexpr UiNodeId kFanTitle = 47178;
inline constexpr UiNodeId kFanList = 47180;
inline constexpr UiNodeId kFanRow = 47181;
inline constexpr UiNodeId kFanIcon = 47182;
inline constexpr UiNodeId kFanName = 47183;
inline constexpr UiNodeId kFanValue = 47184;
inline constexpr UiNodeId kAiroControl = 47188;
inline constexpr UiNodeId kFanCurvesTitle = 47185;
inline constexpr UiNodeId kFanCurves = 47187;
inline constexpr UiNodeId kRightColumn = 47190;
inline constexpr UiNodeId kTuningPanel = 47192;
inline constexpr UiNodeId kTuningTitle = 47197;
inline constexpr UiNodeId kTuningHelp = 47198;
inline constexpr UiNodeId kTuningGauge = 47195;
inline constexpr UiNodeId kTuningPicture = 47199;
inline constexpr UiNodeId kTuningQuiet = 47201;
inline constexpr UiNodeId kTuningPerformance = 47203;
inline constexpr UiNodeId kTuningEnergySaving = 47205;
inline constexpr UiNodeId kTuningName = 47209;
inline constexpr UiNodeId kTuningPrevious = 47210;
inline constexpr UiNodeId kTuningNext = 47211;
inline constexpr UiNodeId kBootPanel = 47212;
inline constexpr UiNodeId kBootTitle = 47213;
inline constexpr UiNodeId kBootHelp = 47214;
inline constexpr UiNodeId kSwitchAll = 47215;
inline constexpr UiNodeId kBootList = 47216;
inline constexpr UiNodeId kBootMenuPanel = 47217;
inline constexpr UiNodeId kBootMenu = 47219;
inline constexpr UiNodeId kBottomBar = 47224;
inline constexpr UiNodeId kDefault = 47226;
inline constexpr UiNodeId kSaveAndExit = 47227;
inline constexpr UiNodeId kAdvancedMode = 47225;
inline constexpr UiNodeId kFaq = 47238;
inline constexpr UiNodeId kFaqBox = 47239;
inline constexpr UiNodeId kFaqText = 47240;
inline constexpr UiNodeId kFaqPicture = 47241;
// The boot tiles, by device class.
inline constexpr UiNodeId kFirstBootTile = 47228;
inline constexpr size_t kBootTileClasses = 10;
}  // namespace qx_page

// Built once, at the first entry of the setup pages: the information strings, then the page.
void BuildSystemInfoPanel();
// The FAQ box that the "Search on FAQ" button shows, hidden until then.
void BuildFaqPopupLayout();
// The pointer entering the button shows the box and leaving it hides it; a click shows it.
void FaqButtonCallback(UI_NODE_BINDING& binding, const uint64_t* hover);
// Brings the page to the front; `returning` is not read.
void EnterQxModePage(uint32_t returning);
// The header's animation, one picture of each strip a cycle of the bar's animator: `frame`
// counts the cycles since it started.
void QxHeaderFrameCallback(uint64_t frame);
// The animation runs only while the page is in front: a page or popup shown in its place stops
// it, and the page's next tick in front starts it again.
void RunQxHeaderAnimation(bool run);
// Leaves the page for the advanced page, storing the dragged boot order and the tuning choice.
void EnterAdvancedPage();
// What leaving the page does before the advanced page is shown: the fans stop turning, and the
// dragged boot order and the tuning choice go into the settings, so that the advanced page edits
// what the user chose here and a later save does not bring the dragged order back.
void LeaveQxModePage();
bool IsQxModePage(const UI_NODE& root);
// Nodes that the page's parts add to its tree at run time (the fan rows); they live as long as
// the page's tree.
std::deque<UI_NODE>& QxModeAddedNodes();

// The choices that live outside the settings, stored before a save: the dragged boot order and
// the tuning mode.
void StoreQxModeChoices();
// After the defaults were loaded over the page: its values read again and its tiles made anew.
void ReloadQxModePage();

// After the fan-control page programmed a fan or calibrated them: the fan rows and the curve.
void RefreshQxFanPanel();
void RefreshQxModeFanCurves();

// Null until it is built.
UI_NODE* QxModePageRoot();
// Frees the page; the next build makes it anew.
void ForgetQxModePage();

// "Switch all": the boot list takes the whole right column, or gives the tuning panel its place.
void SwitchAllBootPriority(UI_NODE_BINDING& binding);

}  // namespace qx
