// The look of every page and popup: the colours, the metrics, and the styles that the pages build
// their style tables from. No page names a colour or a length of its own.
//
// Dark, calm and flat, with amber as the one accent. The looks differ at a glance:
// - focus: an amber frame and a warm fill, with bright text;
// - hover: a lighter fill and a grey frame;
// - greyed: dim text on a darker fill, and no frame.
// Every text colour has at least 4.5:1 contrast on every fill that it is drawn on (theme_test.cpp
// checks the pairs).
#pragma once

#include <array>
#include <utility>

#include "toolkit/picture_ids.h"
#include "toolkit/widgets/properties.h"

namespace qx::theme {

// Colours, 0xAARRGGBB.
inline constexpr Color kAccent = 0xFFF2B700;
inline constexpr Color kPage = 0xFF15171B;           // Behind everything.
inline constexpr Color kPanel = 0xFF1C1F24;          // Frames and popups.
inline constexpr Color kFill = 0xFF24282E;           // A control at rest.
inline constexpr Color kHoverFill = 0xFF2F343B;      // Under the pointer.
inline constexpr Color kFocusFill = 0xFF35301C;      // The focused control, warmed by the accent.
inline constexpr Color kGrayedFill = 0xFF1A1C20;     // A control that cannot be used.
inline constexpr Color kFrame = 0xFF3A3F47;          // A control's outline at rest.
inline constexpr Color kHoverFrame = 0xFF7D848E;     // Under the pointer.
inline constexpr Color kDivider = 0xFF2C3036;        // Lines between parts of a page.
inline constexpr Color kScrollThumb = 0xFF5C636D;    // A scroll bar: seen, but never in the way.
inline constexpr Color kText = 0xFFE6E7E9;           // Titles and values.
inline constexpr Color kBrightText = 0xFFFFFFFF;     // Focused or hovered text.
inline constexpr Color kSecondaryText = 0xFFAEB3BB;  // Help and descriptions.
inline constexpr Color kGrayedText = 0xFF8A9099;     // Text of what cannot be used.
inline constexpr Color kOnAccent = 0xFF15171B;       // Text on an amber fill.

// Metrics, for a 1024 x 768 screen; the styles scale them.
inline constexpr int kMargin = 24;         // Between a page's edge and its content.
inline constexpr int kGap = 8;             // Between the rows of a list.
inline constexpr int kRowHeight = 34;      // A control row.
inline constexpr int kTitleHeight = 40;    // A page's or popup's title.
inline constexpr int kTextInset = 12;      // Between a box's edge and its text.
inline constexpr int kTitleTextSize = 22;  // In pixels of a 768-line screen.
inline constexpr int kTextSize = 17;
inline constexpr int kSmallTextSize = 15;  // Help lines.
inline constexpr int kButtonWidth = 120;
inline constexpr int kButtonHeight = 35;
inline constexpr int kPromptWidth = 420;  // The prompt column of a control row.
inline constexpr int kValueWidth = 260;   // The value column of a control row.

// The same property twice keeps the later one, so a page puts its geometry after a look.
template <size_t A, size_t B>
constexpr std::array<PROPERTY_RECORD, A + B> Join(const std::array<PROPERTY_RECORD, A>& first,
                                                  const std::array<PROPERTY_RECORD, B>& second) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<PROPERTY_RECORD, A + B>{(I < A ? first[I] : second[I - A])...};
  }
  (std::make_index_sequence<A + B>());
}

template <typename... Records>
constexpr std::array<PROPERTY_RECORD, sizeof...(Records)> Style(Records... records) {
  return {PROPERTY_RECORD(records)...};
}

// The looks. Geometry is the page's.
namespace look {

using namespace Property;

// A page's or popup's backdrop.
inline constexpr auto kPage = Style(PROPERTY_RECORD{Background, theme::kPage});
inline constexpr auto kPanel = Style(PROPERTY_RECORD{Background, theme::kPanel});

inline constexpr auto kTitle =
    Style(PROPERTY_RECORD{TextColor, kText}, PROPERTY_RECORD{TextSize, kTitleTextSize},
          PROPERTY_RECORD{GrayedTextColor, kGrayedText});

// A static text: a prompt, a value shown only, a help line.
inline constexpr auto kLabel =
    Style(PROPERTY_RECORD{TextColor, kText}, PROPERTY_RECORD{GrayedTextColor, kGrayedText},
          PROPERTY_RECORD{TextSize, kTextSize}, PROPERTY_RECORD{TextX, kTextInset});
inline constexpr auto kHelp =
    Style(PROPERTY_RECORD{TextColor, kSecondaryText}, PROPERTY_RECORD{GrayedTextColor, kGrayedText},
          PROPERTY_RECORD{TextSize, kSmallTextSize});

// Anything that takes the focus: buttons, value widgets, list rows.
inline constexpr auto kControl = Style(
    PROPERTY_RECORD{BoxFill, true}, PROPERTY_RECORD{BoxFrame, true},
    PROPERTY_RECORD{FillColor, kFill}, PROPERTY_RECORD{HoverFillColor, kHoverFill},
    PROPERTY_RECORD{FocusFillColor, kFocusFill}, PROPERTY_RECORD{HoverFocusFillColor, kFocusFill},
    PROPERTY_RECORD{GrayedFillColor, kGrayedFill}, PROPERTY_RECORD{FrameColor, kFrame},
    PROPERTY_RECORD{HoverFrameColor, kHoverFrame}, PROPERTY_RECORD{FocusFrameColor, kAccent},
    PROPERTY_RECORD{HoverFocusFrameColor, kAccent}, PROPERTY_RECORD{GrayedFrameColor, kGrayedFill},
    PROPERTY_RECORD{TextColor, kText}, PROPERTY_RECORD{HoverTextColor, kBrightText},
    PROPERTY_RECORD{FocusTextColor, kBrightText}, PROPERTY_RECORD{HoverFocusTextColor, kBrightText},
    PROPERTY_RECORD{GrayedTextColor, kGrayedText}, PROPERTY_RECORD{TextSize, kTextSize},
    PROPERTY_RECORD{TextX, kTextInset});

// Text in the middle of its box, both ways: a button's.
inline constexpr auto kCentred = Style(PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                       PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                                       PROPERTY_RECORD{InputEnabled, true});
inline constexpr auto kButton = Join(kControl, kCentred);

// The open list of a drop-down or a list box: the chosen row in amber.
inline constexpr auto kList = Style(
    PROPERTY_RECORD{ListTextColor, kText}, PROPERTY_RECORD{ListBackground, theme::kPanel},
    PROPERTY_RECORD{ListFocusTextColor, kOnAccent}, PROPERTY_RECORD{ListFocusBackground, kAccent},
    PROPERTY_RECORD{ListHoverTextColor, kBrightText},
    PROPERTY_RECORD{ListHoverBackground, kHoverFill}, PROPERTY_RECORD{ListFrameColor, kHoverFrame},
    PROPERTY_RECORD{ScrollThumbColor, kScrollThumb},
    PROPERTY_RECORD{RowHoverFocusTextColor, kOnAccent},
    PROPERTY_RECORD{RowHoverFocusBackground, kAccent});

// A list of rows that scrolls.
inline constexpr auto kScrolling = Style(PROPERTY_RECORD{ScrollThumbColor, kScrollThumb});

// A list box standing on a panel: the rows carry the focus in amber, the box keeps the panel's
// colour, and the rows stay inside its frame.
inline constexpr int kPanelListInset = 2;
inline constexpr auto kPanelList = Join(
    Join(kControl, kList),
    Style(PROPERTY_RECORD{FitRows, false}, PROPERTY_RECORD{RowTextColor, kText},
          PROPERTY_RECORD{RowFocusTextColor, kOnAccent},
          PROPERTY_RECORD{RowHoverTextColor, kBrightText}, PROPERTY_RECORD{TextX, 0},
          PROPERTY_RECORD{InsetX, kPanelListInset}, PROPERTY_RECORD{InsetY, kPanelListInset},
          PROPERTY_RECORD{FillColor, theme::kPanel}, PROPERTY_RECORD{FocusFillColor, theme::kPanel},
          PROPERTY_RECORD{HoverFillColor, theme::kPanel},
          PROPERTY_RECORD{HoverFocusFillColor, theme::kPanel},
          PROPERTY_RECORD{InputEnabled, true}));

// A toggle switch: the knob on the left is on.
inline constexpr auto kSwitch = Style(
    PROPERTY_RECORD{SwitchOnPicture, PictureId::SwitchLeft},
    PROPERTY_RECORD{SwitchOffPicture, PictureId::SwitchRight},
    PROPERTY_RECORD{SwitchOnFocusPicture, PictureId::SwitchLeftFocus},
    PROPERTY_RECORD{SwitchOffFocusPicture, PictureId::SwitchRightFocus},
    PROPERTY_RECORD{SwitchOnHoverPicture, PictureId::SwitchLeftHover},
    PROPERTY_RECORD{SwitchOffHoverPicture, PictureId::SwitchRightHover},
    PROPERTY_RECORD{SwitchOnHoverFocusPicture, PictureId::SwitchLeftFocus},
    PROPERTY_RECORD{SwitchOffHoverFocusPicture, PictureId::SwitchRightFocus},
    PROPERTY_RECORD{SwitchOnGrayedPicture, PictureId::SwitchLeftGrayed},
    PROPERTY_RECORD{SwitchOffGrayedPicture, PictureId::SwitchRightGrayed},
    PROPERTY_RECORD{TextColor, kText}, PROPERTY_RECORD{FocusTextColor, kBrightText},
    PROPERTY_RECORD{HoverTextColor, kBrightText}, PROPERTY_RECORD{HoverFocusTextColor, kBrightText},
    PROPERTY_RECORD{GrayedTextColor, kGrayedText});

}  // namespace look
}  // namespace qx::theme
