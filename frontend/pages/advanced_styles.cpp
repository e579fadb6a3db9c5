/*
 * Computes the advanced page's layout at compile time and pairs each node id with its style. The
 * constants build on one another from the header down to the version line, so a changed height
 * moves what stands below it. Box and Size turn them into property records, Join combines these
 * with the theme's looks, and kStyles and kLanguageStyles list the results by node id. Only the
 * tab widths are worked out at run time, because they depend on the titles. Positions count from
 * the parent node: the clock stands at 0, 0 inside a holder that is itself at 16, 38.
 */
#include "frontend/pages/advanced_styles.h"

#include <algorithm>

#include "frontend/pages/advanced_page.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/faq_box.h"
#include "frontend/pages/readout_marks.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "toolkit/text/text_style.h"

namespace qx {
namespace {

using namespace Property;
using namespace advanced_node;
using theme::Join;
using theme::Style;
namespace look = theme::look;

constexpr int kEdge = 16;

// The header: the title line, the clock below it and the shortcut buttons on the right.
constexpr int kHeaderHeight = 76;
constexpr int kShortcutWidth = 136;
constexpr int kShortcutHeight = 28;
constexpr int kShortcutCount = 4;
// Counts a gap after every button, the last one included: 4 * (136 + gap) is 544 plus four gaps,
// one more than stands between four buttons.
constexpr int kShortcutsWidth = kShortcutCount * (kShortcutWidth + theme::kGap);
// Adding one gap back lets that surplus gap hang over the margin, so the last button itself ends
// exactly kEdge before the right side.
constexpr int kShortcutsX = kLayoutWidth - kEdge - kShortcutsWidth + theme::kGap;

// The middle: the tabs and the page area on the left, the monitor on the right.
constexpr int kMiddleY = kHeaderHeight + theme::kGap;
constexpr int kMonitorWidth = 172;
constexpr int kMonitorX = kLayoutWidth - kEdge - kMonitorWidth;
// The left column starts at kEdge, so with this width it ends kEdge - theme::kGap before the
// monitor. The tab bar, the page area and the rows all take their widths from it.
constexpr int kLeftWidth = kMonitorX - 2 * kEdge + theme::kGap;
constexpr int kTabHeight = 32;
constexpr int kTabWidth = 98;
constexpr int kTabTextRoom = 24;  // Beside a widened tab's title, both sides together.
constexpr int kTabGap = 4;
constexpr int kPageY = kTabHeight + theme::kGap;
constexpr int kPageHeight = 452;
// Counted from the top of the middle part, not of the screen, because the help line lies inside
// the kSetupPage node, which starts at kMiddleY.
constexpr int kHelpY = kPageY + kPageHeight + theme::kGap;
constexpr int kHelpHeight = 60;
// Comes to 32 + 452 + 60 = 544 plus two gaps. The monitor uses the same height, so both columns
// end on one line.
constexpr int kMiddleHeight = kHelpY + kHelpHeight;
constexpr int kHelpSign = 20;

// The bottom bar and the version line.
constexpr int kBottomY = kMiddleY + kMiddleHeight + theme::kGap;
constexpr int kBottomHeight = 30;
constexpr int kBottomButtonWidth = 150;
constexpr int kVersionY = kBottomY + kBottomHeight + 4;
// The version line takes whatever height is left. kVersionY adds up to 654 plus four gaps, so any
// height added to the header, the page area, the help line or the bottom bar is taken from this
// line, and kLayoutHeight must stay above that sum.
constexpr int kVersionHeight = kLayoutHeight - kVersionY;

// Rows of the control lists.
constexpr int kRowWidth = kLeftWidth - 2 * theme::kGap - 8;
// The 4 extra units are split by the top margin of 2 in kRowLayout, which leaves 2 above and 2
// below a prompt of theme::kRowHeight.
constexpr int kRowHeight = theme::kRowHeight + 4;
// Texts in these rows are kTitleRowHeight - 2 = 28 high, which together with the top margin of 2
// fills the row exactly.
constexpr int kTitleRowHeight = 30;
constexpr int kPromptWidth = 400;
constexpr int kValueWidth = 340;  // Room for a boot option's name with its drive size.
constexpr int kValueHeight = 30;
// A drop-down's text stands inside its inset; edit boxes and shown values line up with it.
constexpr int kChoiceInset = 6;
constexpr int kValueTextX = kChoiceInset + theme::kTextInset;
constexpr int kSwitchWidth = 96;
constexpr int kSwitchHeight = 32;
constexpr int kArrow = 14;
constexpr int kRowGap = 12;
// The left margin, the arrow, the row gap and this button add up to kRowWidth - theme::kGap, so
// the row keeps the same gap free on its right as on its left.
constexpr int kBackButtonWidth = kRowWidth - 2 * theme::kGap - kArrow - kRowGap;
// The button's width without its text inset on both sides; BackRowTextRoom gives it to code
// outside this file, so a change to the button's width or inset carries over by itself.
constexpr int kBackPathRoom = kBackButtonWidth - 2 * theme::kTextInset;

// The monitor: two items on a line, or one across a whole line.
constexpr int kMonitorInset = 8;
constexpr int kMonitorSign = 22;
constexpr int kMonitorTitleGap = theme::kGap;  // Between the sign and the title beside it.
constexpr int kGroupWidth = kMonitorWidth - 2 * kMonitorInset;
// The group is 172 - 2 * 8 = 156 wide, so a pair item gets 78 and two of them fill a line with
// nothing over. Any gap between them would push the second item out of the line.
constexpr int kPairWidth = kGroupWidth / 2;
// Holds the name above the value: 18 + 22 = 40, with 2 left before the next item.
constexpr int kItemHeight = 42;
constexpr int kItemNameHeight = 18;
constexpr int kItemValueHeight = 22;
constexpr int kGroupTitleHeight = 26;

// The language list popup.
constexpr int kLanguageWidth = 250;
constexpr int kLanguageHeight = 300;
constexpr int kLanguageTextSize = 14;

// The FAQ box that the FAQ button shows.
constexpr int kFaqWidth = 300;

constexpr auto Box(int x, int y, int width, int height) {
  return Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
               PROPERTY_RECORD{Height, height});
}
// Leaves out X and Y, for nodes whose place comes from the flow of their container, such as the
// shortcut buttons, the row parts and the monitor's items.
constexpr auto Size(int width, int height) {
  return Style(PROPERTY_RECORD{Width, width}, PROPERTY_RECORD{Height, height});
}

constexpr auto kMiddle = Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre});
using look::kButton;
// ReportHover goes with the pointer events that OnHoverButtonEvent passes on. The shortcut buttons
// and the FAQ button build on this style, while the other bottom buttons use plain kButton.
constexpr auto kHoverButton = Join(kButton, Style(PROPERTY_RECORD{ReportHover, true}));
constexpr auto kSmallText = Style(PROPERTY_RECORD{TextSize, theme::kSmallTextSize});
// For nodes that this look does not show. They keep an entry in kStyles, with an empty box, so the
// table still covers their ids.
constexpr auto kHidden = Box(0, 0, 0, 0);

// The frame.
constexpr auto kRootStyle = Join(look::kPage, Box(0, 0, kLayoutWidth, kLayoutHeight));
constexpr auto kHeaderStyle = Join(look::kPanel, Box(0, 0, kLayoutWidth, kHeaderHeight));
constexpr auto kTitleStyle =
    Join(look::kTitle, Join(Box(kEdge, 8, 600, 30), Join(kMiddle, kSmallText)));
constexpr auto kClockHolderStyle = Box(kEdge, 38, 220, 34);
constexpr auto kClockStyle = Join(look::kLabel, Join(Box(0, 0, 220, 34), kMiddle));
// With the top at 24, buttons 28 high stand in the middle of the header: 24 + 28 + 24 = 76. The
// node itself is 4 higher than its buttons.
constexpr auto kShortcutsStyle =
    Join(Box(kShortcutsX, 24, kShortcutsWidth, kShortcutHeight + 4),
         Style(PROPERTY_RECORD{Gap, theme::kGap}, PROPERTY_RECORD{NoWrap, true}));
constexpr auto kShortcutStyle =
    Join(kHoverButton, Join(Size(kShortcutWidth, kShortcutHeight), kSmallText));

constexpr auto kSetupPageStyle = Box(kEdge, kMiddleY, kLeftWidth, kMiddleHeight);
constexpr auto kTabBarStyle =
    Join(Box(0, 0, kLeftWidth, kTabHeight),
         Style(PROPERTY_RECORD{Gap, kTabGap}, PROPERTY_RECORD{ActivateOnMove, true},
               PROPERTY_RECORD{MarkRememberedPath, true}));
// kTabWidth is only the starting width; AdvancedTabWidths works out widths that follow the titles.
// It measures with theme::kSmallTextSize, so the text size here has to stay the same.
constexpr auto kTabStyle =
    Join(kButton, Join(Size(kTabWidth, kTabHeight),
                       Join(kSmallText, Style(PROPERTY_RECORD{HighlightedTextColor, theme::kAccent},
                                              PROPERTY_RECORD{TextX, 0}))));
// Left and right pass through the pages to the frame, which steps the tabs.
constexpr auto kPassArrows = Style(PROPERTY_RECORD{Edges, EdgePolicy::PassAll});
// A page sliding in stays inside the area.
constexpr auto kPageAreaStyle =
    Join(look::kPanel, Join(Box(0, kPageY, kLeftWidth, kPageHeight),
                            Join(kPassArrows, Style(PROPERTY_RECORD{ClipChildren, true}))));
// A page covers the one it slides in over.
constexpr auto kPageStyle =
    Join(look::kPanel, Join(Box(0, 0, kLeftWidth, kPageHeight), kPassArrows));
// Inset by one gap on every side of the page. Rows are 8 narrower than this list, as kRowWidth
// takes off the same two gaps and 8 more.
constexpr auto kListStyle = Join(
    look::kScrolling,
    Join(Box(theme::kGap, theme::kGap, kLeftWidth - 2 * theme::kGap, kPageHeight - 2 * theme::kGap),
         Style(PROPERTY_RECORD{Gap, 4})));
constexpr auto kHelpSignStyle = Join(Box(theme::kGap, kHelpY, kHelpSign, kHelpSign),
                                     Style(PROPERTY_RECORD{Image, PictureId::HelpSign}));
// The start moves with theme::kGap but the 48 is fixed: the sign and two gaps take 20 + 2 * gap,
// so the line stays inside the left column while the gap is at most 14.
constexpr auto kHelpLineStyle =
    Join(look::kHelp,
         Join(Box(theme::kGap + kHelpSign + theme::kGap, kHelpY, kLeftWidth - 48, kHelpHeight),
              Style(PROPERTY_RECORD{WrapTitle, true}, PROPERTY_RECORD{TextMargin, 4})));

constexpr auto kMonitorStyle =
    Join(look::kPanel, Join(Box(kMonitorX, kMiddleY, kMonitorWidth, kMiddleHeight),
                            Style(PROPERTY_RECORD{TimerPeriod, uint8_t{1}})));
constexpr auto kMonitorGroupsStyle =
    Box(kMonitorInset, kMonitorInset, kGroupWidth, kMiddleHeight - 2 * kMonitorInset);
constexpr auto kMonitorHeaderStyle = Join(Size(kGroupWidth, kGroupTitleHeight + 6),
                                          Style(PROPERTY_RECORD{HorizontalGap, kMonitorTitleGap}));
constexpr auto kMonitorSignStyle = Join(Size(kMonitorSign, kGroupTitleHeight),
                                        Style(PROPERTY_RECORD{Image, PictureId::MonitorSign}));
// Takes what the sign and the gap beside it leave of the group's width. kMonitorHeaderStyle uses
// the same kMonitorTitleGap between its children, so sign, gap and title fill the line exactly.
constexpr auto kMonitorTitleStyle =
    Join(look::kTitle, Join(Size(kGroupWidth - kMonitorSign - kMonitorTitleGap, kGroupTitleHeight),
                            Join(kMiddle, Style(PROPERTY_RECORD{TextSize, theme::kSmallTextSize},
                                                PROPERTY_RECORD{TextX, 0},
                                                PROPERTY_RECORD{TextColor, theme::kAccent}))));
constexpr auto kGroupTitleStyle =
    Join(look::kLabel, Join(Size(kGroupWidth, kGroupTitleHeight),
                            Join(kMiddle, Style(PROPERTY_RECORD{TextColor, theme::kAccent},
                                                PROPERTY_RECORD{TextX, 0}))));
constexpr auto kPairStyle = Size(kPairWidth, kItemHeight);
constexpr auto kWholeStyle = Size(kGroupWidth, kItemHeight);
constexpr auto kItemName = Join(look::kHelp, Style(PROPERTY_RECORD{TextSize, 13}));
constexpr auto kItemValue =
    Join(look::kLabel,
         Style(PROPERTY_RECORD{TextSize, theme::kSmallTextSize}, PROPERTY_RECORD{TextX, 0}));
constexpr auto kPairNameStyle = Join(kItemName, Size(kPairWidth, kItemNameHeight));
constexpr auto kWholeNameStyle = Join(kItemName, Size(kGroupWidth, kItemNameHeight));
constexpr auto kPairValueStyle = Join(kItemValue, Size(kPairWidth, kItemValueHeight));
constexpr auto kWholeValueStyle = Join(kItemValue, Size(kGroupWidth, kItemValueHeight));
constexpr auto kMonitorDividerStyle =
    Join(Size(kGroupWidth, 9), Style(PROPERTY_RECORD{LineColor, theme::kDivider}));

// Three buttons of 150 take 450 plus their gaps from the left. The FAQ box covers the last 300 of
// the bar, so a further or wider button here could end up beneath it.
constexpr auto kBottomBarStyle = Join(
    Box(kEdge, kBottomY, kLayoutWidth - 2 * kEdge, kBottomHeight),
    Style(PROPERTY_RECORD{HorizontalGap, theme::kGap}, PROPERTY_RECORD{Flow, FlowMode::Cycle}));
constexpr auto kBottomButtonStyle =
    Join(kButton, Join(Size(kBottomButtonWidth, kBottomHeight), kSmallText));
constexpr auto kFaqButtonStyle =
    Join(kHoverButton, Join(Size(kBottomButtonWidth, kBottomHeight), kSmallText));
constexpr auto kVersionStyle =
    Join(look::kHelp, Join(Box(0, kVersionY, kLayoutWidth, kVersionHeight),
                           Style(PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                 PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                                 PROPERTY_RECORD{TextSize, 13})));
// The FAQ box stands in the bottom right corner, which only the empty end of the bar shares.
constexpr auto kFaqBoxStyle = faq_look::Box(kLayoutWidth - kEdge - kFaqWidth, kBottomY, kFaqWidth);
constexpr auto kFaqTextStyle = faq_look::Text(kFaqWidth);

// The rows.
constexpr auto kRowLayout = Style(
    PROPERTY_RECORD{LeftMargin, theme::kGap}, PROPERTY_RECORD{TopMargin, 2},
    PROPERTY_RECORD{HorizontalGap, kRowGap}, PROPERTY_RECORD{FocusBackground, theme::kFocusFill},
    PROPERTY_RECORD{HoverBackground, theme::kHoverFill});
// Serves the ordinary, submenu, clock and back rows alike. The row only carries the margins, the
// gap and the fills for focus and hovering; the widths of its parts are set by their own styles.
constexpr auto kRowStyle = Join(kRowLayout, Size(kRowWidth, kRowHeight));
constexpr auto kTitleRowStyle = Join(kRowLayout, Size(kRowWidth, kTitleRowHeight));
constexpr auto kPromptStyle =
    Join(look::kLabel, Join(Size(kPromptWidth, theme::kRowHeight), kMiddle));
// Takes the whole row apart from a gap on each side, since a subtitle has no value beside it.
constexpr auto kSubtitleStyle =
    Join(look::kLabel, Join(Size(kRowWidth - 2 * theme::kGap, kTitleRowHeight - 2),
                            Join(kMiddle, Style(PROPERTY_RECORD{TextColor, theme::kAccent},
                                                PROPERTY_RECORD{TextX, 0}))));
constexpr auto kPromptButtonStyle =
    Join(look::kControl, Join(Size(kPromptWidth, kValueHeight),
                              Join(kMiddle, Style(PROPERTY_RECORD{InputEnabled, true}))));
// The way down to the page, which may be long, takes the row beside its arrow.
constexpr auto kBackButtonStyle =
    Join(look::kControl, Join(Size(kBackButtonWidth, kValueHeight),
                              Join(kMiddle, Style(PROPERTY_RECORD{InputEnabled, true}))));
constexpr auto kArrowStyle =
    Join(Size(kArrow, theme::kRowHeight), Style(PROPERTY_RECORD{Image, PictureId::SubmenuArrow}));
constexpr auto kBackArrowStyle =
    Join(Size(kArrow, theme::kRowHeight), Style(PROPERTY_RECORD{Image, PictureId::BackArrow}));
constexpr auto kChoiceStyle =
    Join(Join(look::kControl, look::kList),
         Join(Size(kValueWidth, kValueHeight),
              Style(PROPERTY_RECORD{InsetX, kChoiceInset}, PROPERTY_RECORD{ButtonWidth, 20},
                    PROPERTY_RECORD{ButtonHeight, 20}, PROPERTY_RECORD{InputEnabled, true})));
constexpr auto kSwitchStyle = Join(look::kSwitch, Join(Size(kSwitchWidth, kSwitchHeight),
                                                       Style(PROPERTY_RECORD{InputEnabled, true})));
// Shared by edit boxes and password boxes. TextX is kValueTextX, the choice inset plus the theme's
// text inset, which brings the text in line with that of the drop-downs above and below.
constexpr auto kEditStyle =
    Join(look::kControl,
         Join(Size(kValueWidth, kValueHeight),
              Style(PROPERTY_RECORD{CommitOnLeave, true},
                    PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                    PROPERTY_RECORD{TextX, kValueTextX}, PROPERTY_RECORD{InputEnabled, true})));
// Prompt, row gap and this width add up to kRowWidth - 24. The row's left margin has to fit into
// those 24 units as well, so theme::kGap may not exceed them.
constexpr auto kTextValueStyle = Join(
    look::kLabel, Join(Size(kRowWidth - kPromptWidth - 3 * kRowGap, kTitleRowHeight - 2),
                       Join(kMiddle, Style(PROPERTY_RECORD{TextColor, theme::kSecondaryText}))));
constexpr auto kTextPromptStyle =
    Join(look::kLabel, Join(Size(kPromptWidth, kTitleRowHeight - 2), kMiddle));
constexpr auto kClockValueStyle =
    Join(look::kLabel, Join(Size(kValueWidth, kValueHeight),
                            Join(kMiddle, Style(PROPERTY_RECORD{TextX, kValueTextX}))));
// A row with readouts gives up part of its prompt to them: two marks, one a channel, at most.
constexpr int kMarkWidth = 64;
// Each mark brings its own row gap: 2 * (64 + 12) = 152.
constexpr int kMarksRoom = 2 * (kMarkWidth + kRowGap);
// The prompt shrinks from 400 to 248 so that a row with two marks is no longer than a plain one.
// Measured from the left margin, 248 + 12 + 340 + 12 + 64 + 12 + 64 = 752, and a plain row of
// prompt and value also ends at 400 + 12 + 340 = 752.
constexpr auto kMarkedPromptStyle =
    Join(look::kLabel, Join(Size(kPromptWidth - kMarksRoom, theme::kRowHeight), kMiddle));
constexpr auto kMarkStyle =
    Join(Size(kMarkWidth, kValueHeight), Style(PROPERTY_RECORD{Background, theme::kFill},
                                               PROPERTY_RECORD{TextSize, theme::kSmallTextSize}));
// Above the marks of the rows below: a shorter subtitle, then a heading over each mark's column.
constexpr auto kMarkHeadingSubtitleStyle = Join(
    look::kLabel, Join(Size(kPromptWidth - kMarksRoom + kRowGap + kValueWidth, kTitleRowHeight - 2),
                       Join(kMiddle, Style(PROPERTY_RECORD{TextColor, theme::kAccent},
                                           PROPERTY_RECORD{TextX, 0}))));
// As wide as a mark, so that headings and marks share columns. The subtitle before them is 248 +
// 12 + 340 = 600 wide, which puts the headings at 612 and 688, where the marks begin in the rows
// below.
constexpr auto kMarkHeadingStyle = Join(Size(kMarkWidth, kTitleRowHeight - 2),
                                        Style(PROPERTY_RECORD{TextSize, theme::kSmallTextSize},
                                              PROPERTY_RECORD{TextColor, theme::kSecondaryText}));
constexpr auto kDividerStyle = Join(Size(kRowWidth - 2 * theme::kGap, kTitleRowHeight - 2),
                                    Style(PROPERTY_RECORD{LineColor, theme::kDivider}));

// The language list popup.
constexpr auto kLanguageRootStyle = Join(look::kPanel, Box(0, 0, kLanguageWidth, kLanguageHeight));
constexpr auto kLanguageListStyle = Join(
    Join(look::kControl, look::kList),
    Join(Box(0, 0, kLanguageWidth, kLanguageHeight),
         Style(PROPERTY_RECORD{TextSize, kLanguageTextSize}, PROPERTY_RECORD{InputEnabled, true})));

// Ids of one kind repeat a style instead of sharing an entry: each of the four item marks, the two
// mark headings and the five prompts of either readout array has its own line. If one of these
// groups grows, the new id needs a line here too. The mark ids are counted up from kFirstItemMark
// and kFirstMarkHeading, so they have to stay consecutive.
constexpr STYLE_RUN kStyles[] = {
    {kRoot, kRootStyle},
    {kBackdropHolder, kHidden},
    {kBackdropImage, kHidden},
    {kBackdropShade, kHidden},
    {kLogoImage, kHidden},
    {kTitleLine, kTitleStyle},
    {kVersion, kVersionStyle},
    {kHeader, kHeaderStyle},
    {kClockHolder, kClockHolderStyle},
    {kClock, kClockStyle},
    {kHeaderDivider, kHidden},
    {kHeaderBar, kHidden},
    {kShortcuts, kShortcutsStyle},
    {kLanguage, kShortcutStyle},
    {kPinboard, kShortcutStyle},
    {kAiroControl, kShortcutStyle},
    {kHotKeys, kShortcutStyle},
    {kSetupPage, kSetupPageStyle},
    {kTabBar, kTabBarStyle},
    {kTab, kTabStyle},
    {kPageArea, kPageAreaStyle},
    {kPage, kPageStyle},
    {kPageBackdrop, kHidden},
    {kControlList, kListStyle},
    {kHelpIcon, kHelpSignStyle},
    {kHelpLine, kHelpLineStyle},
    {kMonitor, kMonitorStyle},
    {kMonitorGroups, kMonitorGroupsStyle},
    {kMonitorHeader, kMonitorHeaderStyle},
    {kMonitorIcon, kMonitorSignStyle},
    {kMonitorTitle, kMonitorTitleStyle},
    {kMonitorGroupTitle, kGroupTitleStyle},
    {kMonitorPair, kPairStyle},
    {kMonitorWhole, kWholeStyle},
    {kMonitorName, kPairNameStyle},
    {kMonitorWholeName, kWholeNameStyle},
    {kMonitorValue, kPairValueStyle},
    {kMonitorWholeValue, kWholeValueStyle},
    {kMonitorDivider, kMonitorDividerStyle},
    {kBottomBar, kBottomBarStyle},
    {kLastModified, kBottomButtonStyle},
    {kBottomSeparator, kHidden},
    {kQxMode, kBottomButtonStyle},
    {kFaq, kFaqButtonStyle},
    {kFaqBox, kFaqBoxStyle},
    {kFaqText, kFaqTextStyle},
    {kFaqSign, faq_look::kSign},
    {row_id::kRow, kRowStyle},
    {row_id::kSubmenuRow, kRowStyle},
    {row_id::kClockRow, kRowStyle},
    {row_id::kBackRow, kRowStyle},
    {row_id::kTitleRow, kTitleRowStyle},
    {row_id::kLabel, kPromptStyle},
    {row_id::kChoicePrompt, kPromptStyle},
    {row_id::kCheckboxPrompt, kPromptStyle},
    {row_id::kTextPrompt, kTextPromptStyle},
    {row_id::kSubtitle, kSubtitleStyle},
    {row_id::kPageSubtitle, kSubtitleStyle},
    {row_id::kButton, kPromptButtonStyle},
    {kBackButton, kBackButtonStyle},
    {kSubmenuArrow, kArrowStyle},
    {kBackArrow, kBackArrowStyle},
    {row_id::kChoice, kChoiceStyle},
    {row_id::kToggle, kSwitchStyle},
    {row_id::kEdit, kEditStyle},
    {row_id::kPassword, kEditStyle},
    {row_id::kText, kTextValueStyle},
    {row_id::kDate, kClockValueStyle},
    {row_id::kTime, kClockValueStyle},
    {0x1001D, kSubtitleStyle},
    {0x1001E, kTextPromptStyle},
    {0x1001F, kTextValueStyle},
    {kDivider, kDividerStyle},
    {kFirstItemMark, kMarkStyle},
    {kFirstItemMark + 1, kMarkStyle},
    {kFirstItemMark + 2, kMarkStyle},
    {kFirstItemMark + 3, kMarkStyle},
    {kWideItemMark, kMarkStyle},
    {kVoltageItemMark, kMarkStyle},
    {kMarkHeadingSubtitle, kMarkHeadingSubtitleStyle},
    {kFirstMarkHeading, kMarkHeadingStyle},
    {kFirstMarkHeading + 1, kMarkHeadingStyle},
    {readout_node::kChoicePrompts[0], kMarkedPromptStyle},
    {readout_node::kChoicePrompts[1], kMarkedPromptStyle},
    {readout_node::kChoicePrompts[2], kMarkedPromptStyle},
    {readout_node::kChoicePrompts[3], kMarkedPromptStyle},
    {readout_node::kChoicePrompts[4], kMarkedPromptStyle},
    {readout_node::kLabelPrompts[0], kMarkedPromptStyle},
    {readout_node::kLabelPrompts[1], kMarkedPromptStyle},
    {readout_node::kLabelPrompts[2], kMarkedPromptStyle},
    {readout_node::kLabelPrompts[3], kMarkedPromptStyle},
    {readout_node::kLabelPrompts[4], kMarkedPromptStyle},
};

// Ids of the popup's own nodes. They are looked up in kLanguageStyles, apart from the page's ids
// in kStyles, and must match the ids that the popup's nodes carry.
constexpr UiNodeId kLanguageRoot = 2;
constexpr UiNodeId kLanguageList = 3;
constexpr STYLE_RUN kLanguageStyles[] = {
    {kLanguageRoot, kLanguageRootStyle},
    {kLanguageList, kLanguageListStyle},
};

}  // namespace

StyleTable AdvancedStyles() {
  return kStyles;
}

// Measures every title first and keeps two sums, one of the bare needs and one with kTabWidth as
// the least width, then picks the roomiest division that the bar can hold. Take needs of 80, 90
// and 130: the sums are 300 and 326. With a room of 400 the tabs become 98, 98 and 130; with a
// room of 310 they become 83, 93 and 133.
std::vector<int> AdvancedTabWidths(std::span<const std::u16string_view> titles) {
  std::vector<int> widths;
  int neededTotal = 0;
  int sharedTotal = 0;
  for (const std::u16string_view title : titles) {
    // The limit keeps a single very long title from asking for more than the whole tab bar.
    const int needed = std::min(
        TextMeasureWidth(title, {.size = theme::kSmallTextSize}) + kTabTextRoom, kLeftWidth);
    widths.push_back(needed);
    neededTotal += needed;
    sharedTotal += std::max(needed, kTabWidth);
  }
  // Returning here keeps widths.size() - 1 from wrapping around, as the size is unsigned.
  if (widths.empty()) return widths;
  // Three tabs have two gaps between them. kTabBarStyle sets the same kTabGap as its Gap, so both
  // must change together.
  const int room = kLeftWidth - static_cast<int>(widths.size() - 1) * kTabGap;
  if (sharedTotal <= room) {
    for (int& width : widths) width = std::max(width, kTabWidth);
  } else if (neededTotal < room) {
    // Whole-number division rounds down, so the sum cannot pass the room: (310 - 300) / 3 gives 3
    // each, and 1 unit stays unused. When the needs already take all the room there is nothing to
    // share, and the widths stay as measured.
    const int share = (room - neededTotal) / static_cast<int>(widths.size());
    for (int& width : widths) width += share;
  }
  return widths;
}

int BackRowTextRoom() {
  return kBackPathRoom;
}

StyleTable LanguagePopupStyles() {
  return kLanguageStyles;
}

}  // namespace qx
