/*
 * Works out the page's geometry at compile time and hands it over as one table from node ids to
 * property records. The fan list stands on the left, the graph and the drive switch to its right,
 * and the profiles and buttons below the graph. The panels' places are derived from one another,
 * so changing one size moves what follows it. Coordinates inside a panel count from that panel's
 * corner, not from the screen's.
 */
#include "frontend/pages/fan_control_styles.h"

#include "frontend/pages/fan_control_page.h"
#include "frontend/screen.h"
#include "frontend/theme.h"

namespace qx {
namespace {

using namespace Property;
using namespace fan_page;
using theme::Join;
using theme::Style;
namespace look = theme::look;

constexpr int kTop = 104;  // Below the title and the instructions.
constexpr int kInset = 12;

// The fan list on the left.
constexpr int kListPanelWidth = 220;
// 220 less an inset of 12 on either side leaves 196, shared by the fan buttons, the divider and
// the optimize button.
constexpr int kListWidth = kListPanelWidth - 2 * kInset;
// Four rows: three fan buttons and the optimize button, which ends kGap + 11 pixels above the
// panel's lower edge. A further fan button needs another row here, in kDividerY and in kListStyle.
constexpr int kListPanelHeight = 4 * (theme::kRowHeight + theme::kGap) + 3 * kInset + 2;
constexpr int kDividerY = kInset + 3 * (theme::kRowHeight + theme::kGap) + 2;

// The graph: the plot of 495 x 246 pixels with a margin for the handles.
constexpr int kHandle = 12;
// The handles are centred on the curve.
constexpr int kPlotMargin = kHandle / 2;
constexpr int kRightX = theme::kMargin + kListPanelWidth + 16;
// 495 and 246 are also the plot size that fan_graph_scale.cpp converts with, so both places must
// change together. With 6 pixels of margin on each side the graph is 507 x 258 and its panel 531 x
// 282.
constexpr int kGraphWidth = 495 + 2 * kPlotMargin;
constexpr int kGraphHeight = 246 + 2 * kPlotMargin;
constexpr int kGraphPanelWidth = kGraphWidth + 2 * kInset;
constexpr int kGraphPanelHeight = kGraphHeight + 2 * kInset;

// The drive switch beside the graph.
constexpr int kDriveX = kRightX + kGraphPanelWidth + 16;
// What remains between the graph panel and the right margin. It must not fall below kSwitchWidth,
// or the centring in kDriveStyle gives a negative X.
constexpr int kDriveWidth = kLayoutWidth - theme::kMargin - kDriveX;
constexpr int kSwitchWidth = 96;
constexpr int kSwitchHeight = 32;

// The profiles and the buttons below the graph.
constexpr int kBottomY = kTop + kGraphPanelHeight + 16;
// Runs from the graph's left edge to the right margin, so also below the drive switch. The five
// profile buttons take 5 * kProfileWidth + 4 * kGap + 2 * kInset of it.
constexpr int kBottomWidth = kLayoutWidth - theme::kMargin - kRightX;
constexpr int kProfileWidth = 112;
constexpr int kProfileStep = kProfileWidth + theme::kGap;
constexpr int kProfilesHeight = 2 * theme::kRowHeight + 3 * kInset;
constexpr int kButtonsY = kProfilesHeight + 16;
// Counted inside the profiles panel: an inset, the row of profile buttons and another inset.
constexpr int kSecondRowY = kInset * 2 + theme::kRowHeight;

constexpr auto Box(int x, int y, int width, int height) {
  return Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
               PROPERTY_RECORD{Height, height});
}

using look::kButton;

constexpr auto kRootStyle = Join(look::kPage, Box(0, 0, kLayoutWidth, kLayoutHeight));
constexpr auto kTitleStyle = Join(look::kTitle, Box(theme::kMargin, 20, 600, theme::kTitleHeight));
constexpr auto kHelpStyle = Join(look::kHelp, Box(theme::kMargin, 62, 976, 26));
constexpr auto kPanelStyle =
    Join(look::kPanel, Box(theme::kMargin, kTop, kListPanelWidth, kListPanelHeight));
// Gap sets the distance between the fan buttons, whose shared style gives them all the position 0,
// 0.
constexpr auto kListStyle =
    Join(Box(kInset, kInset, kListWidth, 3 * (theme::kRowHeight + theme::kGap)),
         Style(PROPERTY_RECORD{Gap, theme::kGap}));
constexpr auto kFanButtonStyle =
    Join(look::kControl, Join(Box(0, 0, kListWidth, theme::kRowHeight),
                              Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                                    PROPERTY_RECORD{InputEnabled, true})));
constexpr auto kDividerStyle =
    Join(Box(kInset, kDividerY, kListWidth, 1), Style(PROPERTY_RECORD{LineColor, theme::kDivider}));
// The divider is 1 pixel high, so the added 1 keeps a whole inset clear below it.
constexpr auto kOptimizeStyle =
    Join(kButton, Box(kInset, kDividerY + kInset + 1, kListWidth, theme::kRowHeight));

constexpr auto kGraphPanelStyle =
    Join(look::kPanel, Box(kRightX, kTop, kGraphPanelWidth, kGraphPanelHeight));
// The margins move the plot 6 pixels inwards. A handle centred on the plot's left edge then spans
// 0 to 12 within the graph instead of starting at -6 and being cut.
constexpr auto kGraphStyle =
    Join(Box(kInset, kInset, kGraphWidth, kGraphHeight),
         Style(PROPERTY_RECORD{Background, theme::kFill}, PROPERTY_RECORD{PlotMarginX, kPlotMargin},
               PROPERTY_RECORD{PlotMarginY, kPlotMargin}, PROPERTY_RECORD{InputEnabled, true}));
// Only the size is fixed here; a handle's position depends on the curve, so it has no X or Y in
// the table.
constexpr auto kPointStyle =
    Style(PROPERTY_RECORD{Width, kHandle}, PROPERTY_RECORD{Height, kHandle},
          PROPERTY_RECORD{Background, theme::kAccent}, PROPERTY_RECORD{InputEnabled, true});

constexpr auto kDriveHolderStyle =
    Join(look::kPanel, Box(kDriveX, kTop, kDriveWidth, kSwitchHeight + 2 * kInset));
constexpr auto kDriveStyle = Join(
    look::kSwitch, Join(Box((kDriveWidth - kSwitchWidth) / 2, kInset, kSwitchWidth, kSwitchHeight),
                        Style(PROPERTY_RECORD{SwitchStyle, SwitchTexts::PwmDc},
                              PROPERTY_RECORD{InputEnabled, true})));

constexpr auto kBottomStyle = Box(kRightX, kBottomY, kBottomWidth, kButtonsY + theme::kRowHeight);
constexpr auto kProfilesStyle = Join(look::kPanel, Box(0, 0, kBottomWidth, kProfilesHeight));
// Places a profile button by its column: index 4, the manual profile, starts at 12 + 4 * (112 +
// kGap).
constexpr auto ProfileStyle(int index) {
  return Join(kButton,
              Box(kInset + index * kProfileStep, kInset, kProfileWidth, theme::kRowHeight));
}
constexpr auto kStandardStyle = ProfileStyle(0);
constexpr auto kSilentStyle = ProfileStyle(1);
constexpr auto kTurboStyle = ProfileStyle(2);
constexpr auto kFullSpeedStyle = ProfileStyle(3);
constexpr auto kManualStyle = ProfileStyle(4);
constexpr auto kFanOffLabelStyle =
    Join(look::kLabel, Join(Box(kInset, kSecondRowY, kProfileWidth, kSwitchHeight),
                            Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})));
// One profile step to the right of its label, which lines the switch up with the second profile
// button above.
constexpr auto kFanOffStyle =
    Join(look::kSwitch, Join(Box(kInset + kProfileStep, kSecondRowY, kSwitchWidth, kSwitchHeight),
                             Style(PROPERTY_RECORD{SwitchStyle, SwitchTexts::OnOff},
                                   PROPERTY_RECORD{InputEnabled, true})));
constexpr auto kButtonsStyle = Box(0, kButtonsY, kBottomWidth, theme::kRowHeight);
constexpr auto kUndoStyle = Join(kButton, Box(0, 0, theme::kButtonWidth, theme::kRowHeight));
constexpr auto kApplyStyle = Join(
    kButton, Box(theme::kButtonWidth + theme::kGap, 0, theme::kButtonWidth, theme::kRowHeight));
// Measured back from the right end, so the exit button stays flush with the panel's edge whatever
// its width.
constexpr auto kExitStyle = Join(
    kButton, Box(kBottomWidth - theme::kButtonWidth, 0, theme::kButtonWidth, theme::kRowHeight));
constexpr auto kHidden = Box(0, 0, 0, 0);

// The five handles take the consecutive ids from kFirstPoint on, each with its own row; a further
// handle would need one too.
constexpr STYLE_RUN kStyles[] = {
    {kRoot, kRootStyle},
    {kTitle, kTitleStyle},
    {kHelp, kHelpStyle},
    {kFanPanel, kPanelStyle},
    {kFanList, kListStyle},
    {kFanButton, kFanButtonStyle},
    {kFanDivider, kDividerStyle},
    {kOptimize, kOptimizeStyle},
    {kGraphHolder, kGraphPanelStyle},
    {kGraph, kGraphStyle},
    {kFirstPoint, kPointStyle},
    {kFirstPoint + 1, kPointStyle},
    {kFirstPoint + 2, kPointStyle},
    {kFirstPoint + 3, kPointStyle},
    {kFirstPoint + 4, kPointStyle},
    {kDriveHolder, kDriveHolderStyle},
    {kDrive, kDriveStyle},
    {kBottomPanel, kBottomStyle},
    {kProfiles, kProfilesStyle},
    {kStandard, kStandardStyle},
    {kSilent, kSilentStyle},
    {kTurbo, kTurboStyle},
    {kFullSpeed, kFullSpeedStyle},
    {kManual, kManualStyle},
    {kFanOffLabel, kFanOffLabelStyle},
    {kFanOff, kFanOffStyle},
    {kButtons, kButtonsStyle},
    {kUndo, kUndoStyle},
    {kApply, kApplyStyle},
    {kExit, kExitStyle},
    // The page's state images are frames that this theme does without.
    {kBackdropImage, kHidden},
    {kBackdropShade, kHidden},
    {kDetailsFrame, kHidden},
    {kLockedDetailsFrame, kHidden},
    {kFanPanelImage, kHidden},
    {kProfilesImage, kHidden},
};

}  // namespace

// The table has static storage, so the result stays valid after the call.
StyleTable FanPageStyles() {
  return kStyles;
}

}  // namespace qx
