#include "update/pages/flash_page_styles.h"

#include "frontend/pages/tool_header.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "update/pages/flash_page.h"

namespace qx {
namespace {

using namespace Property;
using namespace flash_page;
using theme::Join;
using theme::Style;
using tool_header::Box;
using tool_header::Icon;
using tool_header::kIconTextX;
namespace look = theme::look;

constexpr int kContentWidth = kLayoutWidth - 2 * theme::kMargin;
constexpr int kLineHeight = 26;

// The running firmware on the left, the internet button on the right.
constexpr int kFirmwareY = tool_header::kContentY;
constexpr int kFactsY = kFirmwareY + 32;
constexpr int kFactsWidth = 560;
constexpr int kInternetWidth = 260;
constexpr int kInternetX = kLayoutWidth - theme::kMargin - kInternetWidth;

// The drives and the folder.
constexpr int kStorageY = kFactsY + 3 * kLineHeight + 14;
constexpr int kPathY = kStorageY + 30;
constexpr int kListHeadingY = kPathY + 32;
constexpr int kListY = kListHeadingY + kLineHeight + 4;
constexpr int kListHeight = 250;
constexpr int kDriveWidth = 260;
constexpr int kFolderX = theme::kMargin + kDriveWidth + 16;
constexpr int kFolderWidth = kLayoutWidth - theme::kMargin - kFolderX;

// The chosen file and the help side by side, and the bar where the help was. The help's keys take
// one line in every language; the file's three short facts need less room.
constexpr int kBottomY = kListY + kListHeight + 16;
constexpr int kBottomHeight = 4 * kLineHeight + 16;
constexpr int kPanelGap = 16;
constexpr int kFilePanelWidth = 300;
constexpr int kHelpPanelWidth = kContentWidth - kPanelGap - kFilePanelWidth;
constexpr int kPanelInset = 12;
constexpr int kFileTextWidth = kFilePanelWidth - 2 * kPanelInset;
constexpr int kHelpTextWidth = kHelpPanelWidth - 2 * kPanelInset;
constexpr int kHelpX = theme::kMargin + kFilePanelWidth + kPanelGap;
constexpr int kBarHeight = 24;

constexpr int kExitY = kLayoutHeight - theme::kMargin - theme::kRowHeight;

constexpr auto Line(int x, int y, int width) {
  return Join(look::kLabel, Join(Box(x, y, width, kLineHeight),
                                 Style(PROPERTY_RECORD{TextX, 0},
                                       PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})));
}

constexpr auto Heading(int x, int y, int width) {
  return Join(Line(x, y, width), Style(PROPERTY_RECORD{TextColor, theme::kAccent}));
}

// Centred over the whole box, without the control's inset.
constexpr auto kCentredWhole = Join(Style(PROPERTY_RECORD{TextX, 0}), look::kCentred);

constexpr auto kRootStyle = Join(look::kPage, Box(0, 0, kLayoutWidth, kLayoutHeight));
constexpr auto kTitleStyle = Join(
    look::kTitle, Join(Box(tool_header::kTitleX, tool_header::kTitleY, 640, theme::kTitleHeight),
                       Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})));

constexpr auto kFirmwareIconStyle = Icon(PictureId::FlashChip, theme::kMargin, kFirmwareY + 3);
constexpr auto kHeadingStyle = Heading(theme::kMargin + kIconTextX, kFirmwareY, 300);
constexpr auto FactStyle(int line) {
  return Line(theme::kMargin + kIconTextX, kFactsY + line * kLineHeight, kFactsWidth);
}
constexpr auto kModelStyle = FactStyle(0);
constexpr auto kVersionStyle = FactStyle(1);
constexpr auto kDateStyle = FactStyle(2);

constexpr auto kInternetHolderStyle =
    Box(kInternetX, kFirmwareY, kInternetWidth, theme::kRowHeight);
constexpr auto kInternetButtonStyle =
    Join(look::kControl, Join(Box(0, 0, kInternetWidth, theme::kRowHeight), kCentredWhole));
constexpr auto kDividerStyle =
    Join(Box(kInternetX, kFirmwareY + theme::kRowHeight + 12, kInternetWidth, 1),
         Style(PROPERTY_RECORD{LineColor, theme::kDivider}));

constexpr auto kStorageHolderStyle = Box(theme::kMargin, kStorageY, kContentWidth, kLineHeight);
constexpr auto kStorageIconStyle = Icon(PictureId::FlashDrives, 0, 3);
constexpr auto kStorageHeadingStyle = Heading(kIconTextX, 0, 400);
constexpr auto kPathStyle = Line(theme::kMargin, kPathY, kContentWidth);
constexpr auto kDriveHeadingStyle = Join(Line(theme::kMargin, kListHeadingY, kDriveWidth),
                                         Style(PROPERTY_RECORD{TextColor, theme::kSecondaryText}));
constexpr auto kFolderHeadingStyle = Join(Line(kFolderX, kListHeadingY, kFolderWidth),
                                          Style(PROPERTY_RECORD{TextColor, theme::kSecondaryText}));

constexpr auto ListStyle(int width) {
  return Join(
      Join(look::kControl, look::kList),
      Join(Box(0, 0, width, kListHeight),
           Style(PROPERTY_RECORD{FitRows, false}, PROPERTY_RECORD{RowTextColor, theme::kText},
                 PROPERTY_RECORD{RowFocusTextColor, theme::kOnAccent},
                 PROPERTY_RECORD{RowHoverTextColor, theme::kBrightText},
                 PROPERTY_RECORD{FillColor, theme::kPanel},
                 PROPERTY_RECORD{HoverFillColor, theme::kPanel},
                 PROPERTY_RECORD{FocusFillColor, theme::kPanel},
                 PROPERTY_RECORD{HoverFocusFillColor, theme::kPanel},
                 PROPERTY_RECORD{InputEnabled, true})));
}
constexpr auto kDriveHolderStyle = Box(theme::kMargin, kListY, kDriveWidth, kListHeight);
constexpr auto kFileHolderStyle = Box(kFolderX, kListY, kFolderWidth, kListHeight);
constexpr auto kDriveListStyle = ListStyle(kDriveWidth);
constexpr auto kFileListStyle = ListStyle(kFolderWidth);

constexpr auto PanelStyle(int x, int width) {
  return Join(look::kPanel, Box(x, kBottomY, width, kBottomHeight));
}
constexpr auto kImageInfoStyle = PanelStyle(theme::kMargin, kFilePanelWidth);
constexpr auto kHelpStyle = PanelStyle(kHelpX, kHelpPanelWidth);
constexpr auto kFileIconStyle = Icon(PictureId::FlashFile, kPanelInset, kPanelInset + 3);
constexpr auto kHelpIconStyle = Icon(PictureId::FlashHelp, kPanelInset, kPanelInset + 3);
constexpr auto kPanelHeadingStyle =
    Heading(kPanelInset + kIconTextX, kPanelInset, kFileTextWidth - kIconTextX);
constexpr auto PanelLine(int line) {
  return Line(kPanelInset, kPanelInset + (line + 1) * kLineHeight, kFileTextWidth);
}
constexpr auto kImageModelStyle = PanelLine(0);
constexpr auto kImageVersionStyle = PanelLine(1);
constexpr auto kImageDateStyle = PanelLine(2);
constexpr auto kHelpKeysStyle =
    Join(look::kHelp,
         Join(Box(kPanelInset, kPanelInset + kLineHeight + 4, kHelpTextWidth, 3 * kLineHeight - 4),
              Style(PROPERTY_RECORD{TextX, 0})));

constexpr auto kStatusStyle = Line(kHelpX + kPanelInset, kBottomY + kPanelInset, kHelpTextWidth);
constexpr auto kBarStyle = Join(Box(kHelpX + kPanelInset, kBottomY + kPanelInset + kLineHeight + 12,
                                    kHelpTextWidth, kBarHeight),
                                Style(PROPERTY_RECORD{Background, theme::kFill}));

constexpr auto kExitHolderStyle = Box(kLayoutWidth - theme::kMargin - theme::kButtonWidth, kExitY,
                                      theme::kButtonWidth, theme::kRowHeight);
constexpr auto kExitStyle =
    Join(look::kControl, Join(Box(0, 0, theme::kButtonWidth, theme::kRowHeight), kCentredWhole));

constexpr STYLE_RUN kStyles[] = {
    {kRoot, kRootStyle},
    {kHeaderBand, tool_header::kBandStyle},
    {kHeaderImage, tool_header::kPictureStyle},
    {kAccentBar, tool_header::kAccentStyle},
    {kTitle, kTitleStyle},
    {kFirmwareIcon, kFirmwareIconStyle},
    {kHeading, kHeadingStyle},
    {kRunningModel, kModelStyle},
    {kRunningVersion, kVersionStyle},
    {kRunningDate, kDateStyle},
    {kPathLine, kPathStyle},
    {kDriveHeading, kDriveHeadingStyle},
    {kFolderHeading, kFolderHeadingStyle},
    {kInternetHolder, kInternetHolderStyle},
    {kInternetButton, kInternetButtonStyle},
    {kInternetDivider, kDividerStyle},
    {kStorageHolder, kStorageHolderStyle},
    {kStorageImage, kStorageIconStyle},
    {kStorageHeading, kStorageHeadingStyle},
    {kDriveHolder, kDriveHolderStyle},
    {kFileHolder, kFileHolderStyle},
    {kDriveList, kDriveListStyle},
    {kFileList, kFileListStyle},
    {kImageInfo, kImageInfoStyle},
    {kImageInfoImage, kFileIconStyle},
    {kFileHeading, kPanelHeadingStyle},
    {kImageModel, kImageModelStyle},
    {kImageVersion, kImageVersionStyle},
    {kImageDate, kImageDateStyle},
    {kHelp, kHelpStyle},
    {kHelpImage, kHelpIconStyle},
    {kHelpHeading, kPanelHeadingStyle},
    {kHelpKeys, kHelpKeysStyle},
    {kStatus, kStatusStyle},
    {kProgressBar, kBarStyle},
    {kExitHolder, kExitHolderStyle},
    {kExit, kExitStyle},
};

}  // namespace

StyleTable FlashPageStyles() {
  return kStyles;
}

}  // namespace qx
