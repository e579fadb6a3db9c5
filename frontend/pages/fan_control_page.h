// The fan-control page ("Airo Control"): a profile for each of the board's three fans, the manual
// curve shaped on a fan-curve graph, the drive of a chassis fan, its stop at low temperatures, and
// the request for a fan calibration. Every profile chosen and every curve applied is programmed at
// once and kept in the fan settings, which are saved with the rest of setup.
#pragma once

#include "frontend/pages/fan_graph_scale.h"
#include "frontend/ui_node.h"
#include "toolkit/widgets/controls/fan_curve_graph.h"

namespace qx {

namespace fan_page {
inline constexpr UiNodeId kRoot = 43008;
inline constexpr UiNodeId kBackdropImage = 43009;
inline constexpr UiNodeId kBackdropShade = 43010;
// Frames of the details: the first while they can be used, the second while a fan button, which
// has the focus, locks them.
inline constexpr UiNodeId kDetailsFrame = 43011;
inline constexpr UiNodeId kLockedDetailsFrame = 43012;
inline constexpr UiNodeId kFanPanel = 43013;
inline constexpr UiNodeId kFanList = 43014;
inline constexpr UiNodeId kOptimize = 43015;
inline constexpr UiNodeId kFanDivider = 43016;
inline constexpr UiNodeId kFanButton = 43017;
inline constexpr UiNodeId kFanPanelImage = 43018;
inline constexpr UiNodeId kDriveHolder = 43019;
inline constexpr UiNodeId kDrive = 43020;
inline constexpr UiNodeId kGraphHolder = 43021;
inline constexpr UiNodeId kBottomPanel = 43022;
inline constexpr UiNodeId kProfiles = 43023;
inline constexpr UiNodeId kProfilesImage = 43024;
inline constexpr UiNodeId kStandard = 43025;
inline constexpr UiNodeId kSilent = 43026;
inline constexpr UiNodeId kTurbo = 43027;
inline constexpr UiNodeId kFullSpeed = 43028;
inline constexpr UiNodeId kManual = 43029;
inline constexpr UiNodeId kFanOff = 43030;
inline constexpr UiNodeId kFanOffLabel = 43031;
inline constexpr UiNodeId kButtons = 43032;
inline constexpr UiNodeId kUndo = 43033;
inline constexpr UiNodeId kApply = 43080;
inline constexpr UiNodeId kExit = 43082;
inline constexpr UiNodeId kTitle = 43083;
inline constexpr UiNodeId kHelp = 43084;
inline constexpr UiNodeId kGraph = 0xE000;
inline constexpr UiNodeId kFirstPoint = 0xE001;
}  // namespace fan_page

// The record of every item of the page.
struct FAN_PAGE_ITEM : UI_ITEM_DATA {
  int32_t fanCode = 0;
  uint32_t mayStop = 0;
  int32_t profile = 0;       // Of a profile button.
  uint16_t switchValue = 0;  // Of a switch: 1 is its left side.
};

// Builds the page anew and shows it over the page in front, to which "Exit (ESC)" returns. The
// F6 hot key and the fan-control buttons of the QX Mode and advanced pages call it.
void OpenFanControlPage();
// The callback of the fan-control buttons of the QX Mode and advanced pages: value 0 (the pointer
// entered) shows a hint below the pointer, value 1 (it left) hides the hint, and no value (the
// button was used) opens the page.
void FanControlEntry(UI_NODE_BINDING& binding, WidgetValue& value);
// The F6 hot key: opens the page over the QX Mode page or the advanced page, and over no other.
void FanControlHotKey();

// What "Exit (ESC)" does: the page that it was opened over comes back to the front.
void LeaveFanControlPage();

// Takes the page's widgets away and frees its tree; the next opening builds it anew.
void ForgetFanControlPage();

// Null while the page has not been opened.
UI_NODE* FanControlPageRoot();
// The graph of the fan that is chosen.
UI_NODE* SelectedFanGraph();

}  // namespace qx
