/*
 * Lays out the QX Mode page as compile-time data: a chain of sizes and positions, small helpers
 * that turn them into property lists, and a table that ties each list to a node id. Most positions
 * are derived from earlier ones, so changing one height or gap moves what stands below or beside
 * it. The left column has fixed widths and its fan panel takes the height left over, while the
 * right column takes the remaining width. Positions inside a panel count from that panel's corner.
 * QxColumnGeometry supplies the alternative sizes for the right column when the boot list takes it
 * over.
 */
#include "frontend/pages/qx_mode_styles.h"

#include "frontend/pages/faq_box.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "toolkit/widgets/controls/chart.h"

namespace qx {
namespace {

using namespace Property;
using namespace qx_page;
using theme::Join;
using theme::Style;
namespace look = theme::look;

constexpr int kEdge = 16;   // Between the screen's edge and the panels.
constexpr int kSpace = 8;   // Between two panels.
constexpr int kInset = 14;  // Inside a panel.
// Heading and Value give their boxes these heights, so the literal y positions further down have
// to leave 26 or 22 units before the next item.
constexpr int kHeadingHeight = 26;
constexpr int kLineHeight = 22;
constexpr int kHeadingTextSize = 19;
constexpr int kValueTextSize = 16;
constexpr int kSmallTextSize = 14;

// The header.
constexpr int kHeaderHeight = 64;
constexpr int kLogoSize = 40;
constexpr int kLanguageWidth = 130;
constexpr int kClockInset = 10;
constexpr int kClockContentWidth = 152;  // The date and day column, then the time.
// The inset is counted on both sides: 152 + 2 * 10 = 172.
constexpr int kClockWidth = kClockContentWidth + 2 * kClockInset;
// Worked out from the right edge inwards: edge, language button, a double gap, then the clock. The
// clock starts 334 units before the right edge and ends 16 before the language button.
constexpr int kClockX = kLayoutWidth - kEdge - kLanguageWidth - 2 * kSpace - kClockWidth;

// The animated strips behind the header's right and the bottom bar's left.
constexpr int kGlowWidth = 370;
// Taller than both bars: it reaches 16 units below the 64-unit header and 32 above the 48-unit
// bottom bar.
constexpr int kGlowHeight = 80;

// The left column.
constexpr int kLeftWidth = 716;
// The top of both columns, 64 + 8 + 4 = 76. The right column uses it too, so the two stay level.
constexpr int kInformationY = kHeaderHeight + kSpace + 4;
constexpr int kInformationHeight = 136;
constexpr int kStorageY = kInformationY + kInformationHeight + kSpace;
constexpr int kStorageHeight = 210;
// 220 + 210 + 8 = 438, so a taller information or storage panel pushes the fans down and shrinks
// them by the same amount.
constexpr int kFansY = kStorageY + kStorageHeight + kSpace;
constexpr int kBottomBarHeight = 48;
constexpr int kBottomBarY = kLayoutHeight - kBottomBarHeight;
// Whatever is left above the bottom bar, less one gap. The fan list ends at 176 inside the panel,
// so the panel must stay taller than that.
constexpr int kFansHeight = kBottomBarY - kSpace - kFansY;
// Half of the panel's inner width: (716 - 28) / 2 = 344.
constexpr int kHalf = (kLeftWidth - 2 * kInset) / 2;

// The information panel's three columns.
constexpr int kTextColumnWidth = 350;
// The three columns share the panel's width: text from 14 to 364, temperatures from 368 to 518,
// voltages from 532 to 702. The last takes the remainder, 170, so widening either of the others
// narrows it.
constexpr int kTemperatureX = kInset + kTextColumnWidth + 4;
constexpr int kTemperatureWidth = 150;
constexpr int kChartHeight = 52;
constexpr int kVoltageX = kTemperatureX + kTemperatureWidth + 14;
constexpr int kVoltageWidth = kLeftWidth - kInset - kVoltageX;

// The right column.
constexpr int kRightX = kEdge + kLeftWidth + kSpace;
// The left column is fixed, so this one absorbs any change in the layout's width: it starts at 740
// and ends one edge before the right side.
constexpr int kRightWidth = kLayoutWidth - kEdge - kRightX;
constexpr int kRightHeight = kBottomBarY - kSpace - kInformationY;
constexpr int kBootMenuHeight = 58;
constexpr int kTuningHeight = 236;
constexpr int kInnerWidth = kRightWidth - 2 * kInset;
constexpr int kGaugeSize = 104;
constexpr int kGaugeX = (kRightWidth - kGaugeSize) / 2;
constexpr int kGaugeY = 70;
constexpr int kPictureSize = 52;
constexpr int kArrowSize = 32;
constexpr int kTuningWordsY = kGaugeY + kGaugeSize + 2;  // Just under the gauge.
constexpr int kTuningWordsHeight = 16;
constexpr int kTuningWordTextSize = 12;
// 70 + 104 + 2 gives 176 for the words and 176 + 16 + 4 gives 196 for the name. The name is 32
// high and ends at 228, which leaves 8 units in the 236-unit panel; a larger gauge needs a taller
// panel.
constexpr int kTuningNameY = kTuningWordsY + kTuningWordsHeight + 4;
constexpr int kTileHeight = 44;
constexpr int kTileGap = 6;
constexpr int kListY = 70;
constexpr int kBootY = kTuningHeight + kSpace;
// The boot menu is pinned to the foot of the column, and the boot panel fills the space between it
// and the tuning panel.
constexpr int kBootMenuY = kRightHeight - kBootMenuHeight;
constexpr int kBootHeight = kBootMenuY - kSpace - kBootY;
// The boot panel's height when it starts at the top of the column. It exceeds kBootHeight by 244,
// the tuning panel and the gap below it.
constexpr int kWholeBootHeight = kBootMenuY - kSpace;

// The fans.
constexpr int kFanRowWidth = 300;
constexpr int kFanRowHeight = 44;
constexpr int kFanIconSize = 31;
constexpr int kButtonHeight = 34;  // One less than elsewhere: the page's panels are tight.
constexpr int kBarButtonWidth = 190;

// Position and size as four properties, joined to nearly every style below. The arguments are x,
// y, width, height, all plain ints, so a swapped pair would still compile.
constexpr auto Box(int x, int y, int width, int height) {
  return Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
               PROPERTY_RECORD{Height, height});
}

constexpr auto kMiddle = Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre});
using look::kButton;
// TextX of 0 starts the text at the box's own left edge, so headings, values and captions given
// the same x line up.
constexpr auto kHeading = Join(
    look::kLabel, Style(PROPERTY_RECORD{TextColor, theme::kAccent},
                        PROPERTY_RECORD{TextSize, kHeadingTextSize}, PROPERTY_RECORD{TextX, 0}));
constexpr auto kValue =
    Join(Join(look::kLabel, kMiddle),
         Style(PROPERTY_RECORD{TextSize, kValueTextSize}, PROPERTY_RECORD{TextX, 0}));
constexpr auto kCaption =
    Join(Join(look::kHelp, kMiddle),
         Style(PROPERTY_RECORD{TextSize, kSmallTextSize}, PROPERTY_RECORD{TextX, 0}));

constexpr auto Heading(int x, int y, int width) {
  return Join(kHeading, Box(x, y, width, kHeadingHeight));
}
constexpr auto Value(int x, int y, int width) {
  return Join(kValue, Box(x, y, width, kLineHeight));
}
constexpr auto Caption(int x, int y, int width) {
  return Join(kCaption, Box(x, y, width, kLineHeight));
}
// The panel's x and y count from its parent, so the tuning and boot panels use the right column's
// coordinates while the left panels use the page's.
constexpr auto Panel(int x, int y, int width, int height) {
  return Join(look::kPanel, Box(x, y, width, height));
}

constexpr auto kRootStyle = Join(look::kPage, Box(0, 0, kLayoutWidth, kLayoutHeight));
constexpr auto kHeaderStyle = Panel(0, 0, kLayoutWidth, kHeaderHeight);
constexpr auto kLogoStyle = Join(Box(20, (kHeaderHeight - kLogoSize) / 2, kLogoSize, kLogoSize),
                                 Style(PROPERTY_RECORD{Image, PictureId::QxLogo}));
constexpr auto kTitleStyle = Join(
    Join(look::kTitle, kMiddle),
    Box(20 + kLogoSize + 14, (kHeaderHeight - theme::kTitleHeight) / 2, 300, theme::kTitleHeight));
constexpr auto kClockStyle = Join(Join(look::kControl, Style(PROPERTY_RECORD{InputEnabled, true},
                                                             PROPERTY_RECORD{InsetX, kClockInset})),
                                  Box(kClockX, (kHeaderHeight - 44) / 2, kClockWidth, 44));
// A button that also reports the pointer entering and leaving it. The language and fan-control
// buttons start from it; the FAQ button adds the same property to a bar button.
constexpr auto kHover = Join(kButton, Style(PROPERTY_RECORD{ReportHover, true}));
constexpr auto kHeaderGlowStyle = Join(Box(kLayoutWidth - kGlowWidth, 0, kGlowWidth, kGlowHeight),
                                       Style(PROPERTY_RECORD{Image, PictureId::QxHeaderGlow}));
constexpr auto kLanguageStyle =
    Join(kHover, Box(kLayoutWidth - kEdge - kLanguageWidth, (kHeaderHeight - kButtonHeight) / 2,
                     kLanguageWidth, kButtonHeight));

constexpr auto kInformationStyle = Panel(kEdge, kInformationY, kLeftWidth, kInformationHeight);
// The heading covers 10 to 36 and the four lines follow at 40, 62, 84 and 106, one line height
// apart. The last ends at 128 of the panel's 136, so a fifth line would not fit.
constexpr auto kInformationTitleStyle = Heading(kInset, 10, kTextColumnWidth);
constexpr auto kBoardLineStyle = Value(kInset, 40, kTextColumnWidth);
constexpr auto kProcessorLineStyle = Value(kInset, 62, kTextColumnWidth);
constexpr auto kSpeedLineStyle = Value(kInset, 84, kTextColumnWidth);
constexpr auto kMemoryLineStyle = Value(kInset, 106, kTextColumnWidth);
constexpr auto kTemperatureColumnStyle =
    Box(kTemperatureX, 10, kTemperatureWidth, kInformationHeight - 20);
constexpr auto kCpuTemperatureTitleStyle = Caption(0, 0, kTemperatureWidth);
// The style stores the address of this record, so it has to stay at namespace scope, where it has
// static storage and its address is a constant expression.
constexpr CHART_RECORD kCpuChartRecord{
    .mode = kAreaChart, .reserved1 = {}, .fullScale = 100, .reserved2 = {}};
// The chart covers 26 to 78 under its caption, and the reading follows at 84, ending at 106 inside
// a column 116 high.
constexpr auto kCpuChartStyle =
    Join(Box(0, 26, kTemperatureWidth, kChartHeight),
         Style(PROPERTY_RECORD{Chart, &kCpuChartRecord}, PROPERTY_RECORD{Background, theme::kFill},
               PROPERTY_RECORD{LineColor, theme::kAccent}));
constexpr auto kCpuTemperatureStyle = Value(0, 26 + kChartHeight + 6, kTemperatureWidth);
constexpr auto kVoltageColumnStyle = Box(kVoltageX, 10, kVoltageWidth, kInformationHeight - 20);
constexpr auto kCoreVoltageTitleStyle = Caption(0, 0, kVoltageWidth);
constexpr auto kCoreVoltageStyle = Value(0, 24, kVoltageWidth);
constexpr auto kBoardTemperatureTitleStyle = Caption(0, 56, kVoltageWidth);
constexpr auto kBoardTemperatureStyle = Value(0, 80, kVoltageWidth);

constexpr auto kStorageStyle = Panel(kEdge, kStorageY, kLeftWidth, kStorageHeight);
constexpr auto kDramTitleStyle = Heading(kInset, 10, kHalf);
// Room for two lines, 40 to 84, with the profile heading following at 104. More lines than that
// would run into the heading.
constexpr auto kDimmListStyle = Box(kInset, 40, kHalf, 2 * kLineHeight);
constexpr auto kDimmStyle = Value(0, 0, kHalf);
constexpr auto kProfileTitleStyle = Heading(kInset, 104, kHalf);
// InputEnabled is set here as on the page's other controls that take input. The control ends at x
// 174, 12 units before the profile text.
constexpr auto kProfileDropDownStyle =
    Join(Join(Join(look::kControl, look::kList), Style(PROPERTY_RECORD{InputEnabled, true})),
         Box(kInset, 136, 160, kButtonHeight));
constexpr CHART_RECORD kCurveChartRecord{
    .mode = 1, .reserved1 = {}, .fullScale = 0, .reserved2 = {}};
// The y of 142 centres this 22-unit line on the 34-unit drop-down: 142 + 11 and 136 + 17 are both
// 153. If the button height changes, this number has to follow.
constexpr auto kProfileTextStyle = Value(kInset + 172, 142, kHalf - 172);
constexpr auto kSataTitleStyle = Heading(kInset + kHalf + kInset, 10, kHalf - kInset);
// Starts at 14 + 344 + 14 = 372 and ends at 702, the panel's inner edge. The height allows five
// ports of 22 units with 8 more for each, 150 in all, ending at 190 of the panel's 210.
constexpr auto kSataListStyle =
    Box(kInset + kHalf + kInset, 40, kHalf - kInset, 5 * (kLineHeight + 8));
constexpr auto kSataPortStyle = Value(0, 0, kHalf - kInset);

constexpr auto kFansStyle = Panel(kEdge, kFansY, kLeftWidth, kFansHeight);
constexpr auto kFanTitleStyle = Heading(kInset, 10, kHalf);
// Three rows of 44 units, 132 in all. Rows beyond the third lie outside the box.
constexpr auto kFanListStyle = Box(kInset, 44, kFanRowWidth, 3 * kFanRowHeight);
constexpr auto kFanRowStyle = Box(0, 0, kFanRowWidth, kFanRowHeight);
// The icon is centred in its row by integer division: (44 - 31) / 2 gives 6, so one more unit is
// left below it than above.
constexpr auto kFanIconStyle =
    Join(Box(0, (kFanRowHeight - kFanIconSize) / 2, kFanIconSize, kFanIconSize),
         Style(PROPERTY_RECORD{Image, PictureId::QxFan}));
constexpr auto kFanNameStyle = Join(kValue, Box(kFanIconSize + 12, 0, 120, kFanRowHeight));
// The name covers 43 to 163 within the row and the value 171 to 300. The value's width is what
// remains, so moving its x has to change the width with it.
constexpr auto kFanValueStyle =
    Join(kValue, Box(kFanIconSize + 140, 0, kFanRowWidth - kFanIconSize - 140, kFanRowHeight));
// 14 + 300 + 40 = 354, which leaves 348 units for the curves up to the panel's inner edge.
constexpr int kCurvesX = kInset + kFanRowWidth + 40;
constexpr int kCurvesWidth = kLeftWidth - kInset - kCurvesX;
constexpr auto kFanCurvesTitleStyle = Caption(kCurvesX, 14, kCurvesWidth);
// The height subtracts the top offset, the bottom inset, the button and a gap of 12, 100 units in
// all, so the chart ends 12 above the fan-control button. The fan panel must therefore be taller
// than 100.
constexpr auto kFanCurvesStyle = Join(
    Box(kCurvesX, 40, kCurvesWidth, kFansHeight - 40 - kInset - kButtonHeight - 12),
    Style(PROPERTY_RECORD{Background, theme::kFill}, PROPERTY_RECORD{LineColor, theme::kAccent},
          PROPERTY_RECORD{Chart, &kCurveChartRecord}));
constexpr auto kAiroControlStyle =
    Join(kHover, Box(kLeftWidth - kInset - kBarButtonWidth, kFansHeight - kInset - kButtonHeight,
                     kBarButtonWidth, kButtonHeight));

// Has a position and size but no panel look. Its top is that of the information panel, and its
// three panels are placed from 0 inside it.
constexpr auto kRightColumnStyle = Box(kRightX, kInformationY, kRightWidth, kRightHeight);
constexpr auto kTuningPanelStyle = Panel(0, 0, kRightWidth, kTuningHeight);
constexpr auto kTuningTitleStyle = Heading(kInset, 10, kInnerWidth);
constexpr auto kTuningHelpStyle = Caption(kInset, 38, kInnerWidth);
// The gauge takes the focus and the clicks; the mode's picture in its ring passes them on.
constexpr auto kTuningGaugeStyle =
    Join(Join(look::kControl, Style(PROPERTY_RECORD{InputEnabled, true},
                                    PROPERTY_RECORD{Image, PictureId::QxGaugeNormal})),
         Box(kGaugeX, kGaugeY, kGaugeSize, kGaugeSize));
// Centred in the gauge by half the difference in size, (104 - 52) / 2 = 26, so it follows when the
// gauge is moved or resized. InputEnabled is left out, unlike in the gauge's own style.
constexpr auto kTuningPictureStyle =
    Join(Style(PROPERTY_RECORD{Image, PictureId::QxTuningNormal}),
         Box(kGaugeX + (kGaugeSize - kPictureSize) / 2, kGaugeY + (kGaugeSize - kPictureSize) / 2,
             kPictureSize, kPictureSize));
// Centred on the gauge's height: 70 + (104 - 32) / 2 = 106. One hot picture serves focus, hover
// and both together, so the arrow does not change back when one of the two ends while the other
// lasts.
constexpr auto Arrow(PictureId normal, PictureId hot, int x) {
  return Join(Box(x, kGaugeY + (kGaugeSize - kArrowSize) / 2, kArrowSize, kArrowSize),
              Style(PROPERTY_RECORD{Image, normal}, PROPERTY_RECORD{FocusImage, hot},
                    PROPERTY_RECORD{HoverImage, hot}, PROPERTY_RECORD{HoverFocusImage, hot},
                    PROPERTY_RECORD{InputEnabled, true}));
}
constexpr auto kTuningPreviousStyle =
    Arrow(PictureId::QxPrevious, PictureId::QxPreviousHot, kInset);
constexpr auto kTuningNextStyle =
    Arrow(PictureId::QxNext, PictureId::QxNextHot, kRightWidth - kInset - kArrowSize);
constexpr auto kTuningNameStyle =
    Join(Join(look::kTitle, Style(PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                  PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})),
         Box(kInset, kTuningNameY, kInnerWidth, 32));
// The three words under the picture: quiet at the left, performance in the middle, energy saving
// at the right.
constexpr auto TuningWord(int x, int width, Alignment alignment) {
  // The size and alignment are joined last because kCaption already carries a text size of 14,
  // which is too tall for this 16-unit row.
  return Join(Join(kCaption, Box(x, kTuningWordsY, width, kTuningWordsHeight)),
              Style(PROPERTY_RECORD{TextSize, kTuningWordTextSize},
                    PROPERTY_RECORD{TextAlignment, alignment}));
}
constexpr int kQuietWidth = 60;
constexpr int kPerformanceWidth = 90;
constexpr auto kTuningQuietStyle = TuningWord(kInset, kQuietWidth, Alignment::Start);
constexpr auto kTuningPerformanceStyle =
    TuningWord(kInset + kQuietWidth, kPerformanceWidth, Alignment::Centre);
// Takes what the first two words leave, 150 units less than the inner width, so the three boxes
// meet without overlapping. Widening one of the others takes the room from here.
constexpr auto kTuningEnergySavingStyle =
    TuningWord(kInset + kQuietWidth + kPerformanceWidth,
               kInnerWidth - kQuietWidth - kPerformanceWidth, Alignment::End);

constexpr auto kBootPanelStyle = Panel(0, kBootY, kRightWidth, kBootHeight);
// The heading gives up 100 units on the right, for the 96-unit button at the inner edge and 4
// between them.
constexpr auto kBootTitleStyle = Heading(kInset, 10, kInnerWidth - 100);
constexpr auto kSwitchAllStyle =
    Join(Join(kButton, Style(PROPERTY_RECORD{TextSize, kSmallTextSize})),
         Box(kRightWidth - kInset - 96, 8, 96, 30));
constexpr auto kBootHelpStyle = Caption(kInset, 42, kInnerWidth);
// The tiles share the same 0, 0 position in their styles, so the vertical direction and the gap
// are what set them apart. With a 44-unit tile and a 6-unit gap the step is 50: four tiles need 4
// * 50 - 6 = 194 units.
constexpr auto kBootListStyle =
    Join(Box(kInset, kListY, kInnerWidth, kBootHeight - kListY - kInset),
         Style(PROPERTY_RECORD{Direction, Orientation::Vertical}, PROPERTY_RECORD{Gap, kTileGap},
               PROPERTY_RECORD{InputEnabled, true}));
// The tile kinds differ by their icon alone. Each is as wide as the list, so a tile can take any
// place in the order without being resized.
constexpr auto BootTileStyle(PictureId icon) {
  return Join(
      Join(look::kControl, kMiddle),
      Join(Style(PROPERTY_RECORD{Icon, icon}, PROPERTY_RECORD{IconPosition, IconPlace::Left},
                 PROPERTY_RECORD{IconSize, 28}, PROPERTY_RECORD{InputEnabled, true}),
           Box(0, 0, kInnerWidth, kTileHeight)));
}
constexpr auto kTileAny = BootTileStyle(PictureId::QxBootAny);
constexpr auto kTileFloppy = BootTileStyle(PictureId::QxBootFloppy);
constexpr auto kTileDisk = BootTileStyle(PictureId::QxBootDisk);
constexpr auto kTileCdRom = BootTileStyle(PictureId::QxBootCdRom);
constexpr auto kTileNetwork = BootTileStyle(PictureId::QxBootNetwork);
constexpr auto kTileUsb = BootTileStyle(PictureId::QxBootUsb);
constexpr auto kTileShell = BootTileStyle(PictureId::QxBootShell);
constexpr auto kBootMenuPanelStyle = Panel(0, kBootMenuY, kRightWidth, kBootMenuHeight);
constexpr auto kBootMenuStyle =
    Join(kButton, Box(kInset, (kBootMenuHeight - kButtonHeight) / 2, kInnerWidth, kButtonHeight));

constexpr auto kBottomBarStyle = Panel(0, kBottomBarY, kLayoutWidth, kBottomBarHeight);
// In the bar's own place: the strip reaches above it to the screen's bottom less its height.
constexpr auto kBarGlowStyle =
    Join(Box(0, kLayoutHeight - kGlowHeight - kBottomBarY, kGlowWidth, kGlowHeight),
         Style(PROPERTY_RECORD{Image, PictureId::QxBarGlow}));
// Buttons step by 190 + 8 = 198 from the edge, so indices 0 to 3 start at 16, 214, 412 and 610 and
// the last ends at 800. The index must be unique in the bar, or two buttons cover each other.
constexpr auto BarButton(int index) {
  return Join(kButton, Box(kEdge + index * (kBarButtonWidth + kSpace),
                           (kBottomBarHeight - kButtonHeight) / 2, kBarButtonWidth, kButtonHeight));
}
constexpr auto kDefaultStyle = BarButton(0);
constexpr auto kSaveStyle = BarButton(1);
constexpr auto kAdvancedStyle = BarButton(2);
constexpr auto kFaqStyle = Join(BarButton(3), Style(PROPERTY_RECORD{ReportHover, true}));
// The FAQ box stands over the foot of the right column, above the bar, clear of the fan panel.
constexpr auto kFaqBoxStyle =
    faq_look::Box(kRightX, kBottomBarY - kSpace - faq_look::kHeight, kRightWidth);
constexpr auto kFaqTextStyle = faq_look::Text(kRightWidth);

// Pairs each node id with its property list. The ten boot tile entries count up from
// kFirstBootTile and match kBootTileClasses; classes 7 to 9 have no picture of their own and share
// the general tile. They end at 47237, directly before kFaq at 47238, so an eleventh class would
// take the FAQ button's id.
constexpr STYLE_RUN kStyles[] = {
    {kRoot, kRootStyle},
    {kHeader, kHeaderStyle},
    {kHeaderGlow, kHeaderGlowStyle},
    {kLogo, kLogoStyle},
    {kTitle, kTitleStyle},
    {kClock, kClockStyle},
    {kLanguage, kLanguageStyle},
    {kInformation, kInformationStyle},
    {kInformationTitle, kInformationTitleStyle},
    {kBoardLine, kBoardLineStyle},
    {kProcessorLine, kProcessorLineStyle},
    {kSpeedLine, kSpeedLineStyle},
    {kMemoryLine, kMemoryLineStyle},
    {kTemperatureColumn, kTemperatureColumnStyle},
    {kCpuTemperatureTitle, kCpuTemperatureTitleStyle},
    {kCpuChart, kCpuChartStyle},
    {kCpuTemperature, kCpuTemperatureStyle},
    {kVoltageColumn, kVoltageColumnStyle},
    {kCoreVoltageTitle, kCoreVoltageTitleStyle},
    {kCoreVoltage, kCoreVoltageStyle},
    {kBoardTemperatureTitle, kBoardTemperatureTitleStyle},
    {kBoardTemperature, kBoardTemperatureStyle},
    {kStorage, kStorageStyle},
    {kDramTitle, kDramTitleStyle},
    {kDimmList, kDimmListStyle},
    {kDimm, kDimmStyle},
    {kProfileTitle, kProfileTitleStyle},
    {kProfileDropDown, kProfileDropDownStyle},
    {kProfileText, kProfileTextStyle},
    {kSataTitle, kSataTitleStyle},
    {kSataList, kSataListStyle},
    {kSataPort, kSataPortStyle},
    {kFans, kFansStyle},
    {kFanTitle, kFanTitleStyle},
    {kFanList, kFanListStyle},
    {kFanRow, kFanRowStyle},
    {kFanIcon, kFanIconStyle},
    {kFanName, kFanNameStyle},
    {kFanValue, kFanValueStyle},
    {kFanCurvesTitle, kFanCurvesTitleStyle},
    {kFanCurves, kFanCurvesStyle},
    {kAiroControl, kAiroControlStyle},
    {kRightColumn, kRightColumnStyle},
    {kTuningPanel, kTuningPanelStyle},
    {kTuningTitle, kTuningTitleStyle},
    {kTuningHelp, kTuningHelpStyle},
    {kTuningGauge, kTuningGaugeStyle},
    {kTuningPicture, kTuningPictureStyle},
    {kTuningPrevious, kTuningPreviousStyle},
    {kTuningNext, kTuningNextStyle},
    {kTuningName, kTuningNameStyle},
    {kTuningQuiet, kTuningQuietStyle},
    {kTuningPerformance, kTuningPerformanceStyle},
    {kTuningEnergySaving, kTuningEnergySavingStyle},
    {kBootPanel, kBootPanelStyle},
    {kBootTitle, kBootTitleStyle},
    {kSwitchAll, kSwitchAllStyle},
    {kBootHelp, kBootHelpStyle},
    {kBootList, kBootListStyle},
    {kFirstBootTile, kTileAny},
    {kFirstBootTile + 1, kTileFloppy},
    {kFirstBootTile + 2, kTileDisk},
    {kFirstBootTile + 3, kTileCdRom},
    {kFirstBootTile + 4, kTileNetwork},
    {kFirstBootTile + 5, kTileUsb},
    {kFirstBootTile + 6, kTileShell},
    {kFirstBootTile + 7, kTileAny},
    {kFirstBootTile + 8, kTileAny},
    {kFirstBootTile + 9, kTileAny},
    {kBootMenuPanel, kBootMenuPanelStyle},
    {kBootMenu, kBootMenuStyle},
    {kBottomBar, kBottomBarStyle},
    {kBarGlow, kBarGlowStyle},
    {kDefault, kDefaultStyle},
    {kSaveAndExit, kSaveStyle},
    {kAdvancedMode, kAdvancedStyle},
    {kFaq, kFaqStyle},
    {kFaqBox, kFaqBoxStyle},
    {kFaqText, kFaqTextStyle},
    {kFaqPicture, faq_look::kSign},
};

}  // namespace

// The table has static storage, so it outlives whatever the caller does with the result.
StyleTable QxModeStyles() {
  return kStyles;
}

// Gives, in order, the tuning panel's height, the boot panel's y, its height and the height of the
// list inside it. The second result repeats the numbers used in the styles, so switching back
// restores the initial layout exactly.
QX_COLUMN_GEOMETRY QxColumnGeometry(bool bootListTakesColumn) {
  if (bootListTakesColumn) {
    // The tuning panel shrinks to 0 and the boot panel moves to the top. Panel and list both grow
    // by 244, room for four more tiles at 50 units each, while the boot menu below keeps its
    // place.
    return {0, 0, kWholeBootHeight, kWholeBootHeight - kListY - kInset};
  }
  // The list's height must be the same expression as in kBootListStyle, or the list would change
  // size after switching there and back.
  return {kTuningHeight, kBootY, kBootHeight, kBootHeight - kListY - kInset};
}

}  // namespace qx
