// The look that the standing popups share: the page dimmed behind them, a panel band across the
// screen with an amber line above it, a title, a text and the buttons, all from the theme.
#pragma once

#include "frontend/screen.h"
#include "frontend/theme.h"

namespace qx::popup_style {

using namespace Property;
using theme::Join;
using theme::Style;

inline constexpr int kBandY = 229;
inline constexpr int kBandHeight = 350;
inline constexpr int kBoxTextX = 225;
inline constexpr int kBoxTextWidth = 600;
inline constexpr int kButtonY = 534;
inline constexpr int kButtonWidth = 130;
using theme::kButtonHeight;
// How much of the shade covers the page, out of 255.
inline constexpr uint8_t kShadeAlpha = 170;

inline constexpr auto kScreen =
    Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0}, PROPERTY_RECORD{Width, kLayoutWidth},
          PROPERTY_RECORD{Height, kLayoutHeight});
inline constexpr auto kShade = Join(
    kScreen, Style(PROPERTY_RECORD{Background, theme::kPage}, PROPERTY_RECORD{Alpha, kShadeAlpha}));

// The popups that take typed text darken the page behind instead, and keep the focus inside.
inline constexpr Color kBackdropColor = 0xB4000000;
inline constexpr auto kWrappingRoot =
    Join(kScreen, Style(PROPERTY_RECORD{Edges, EdgePolicy::Wrap}));
inline constexpr auto kBackdrop = Join(kScreen, Style(PROPERTY_RECORD{Background, kBackdropColor}));

// Their column of labels, prompts and entries.
inline constexpr int kFormX = 200;
inline constexpr int kFormWidth = 624;

// A panel across the whole width of the screen.
constexpr auto BandAt(int y, int height) {
  return Join(theme::look::kPanel,
              Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, y},
                    PROPERTY_RECORD{Width, kLayoutWidth}, PROPERTY_RECORD{Height, height}));
}

inline constexpr auto kBand = BandAt(kBandY, kBandHeight);

constexpr auto TitleAt(int x, int y, int width) {
  return Join(theme::look::kTitle,
              Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
                    PROPERTY_RECORD{Height, theme::kTitleHeight},
                    PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
}

constexpr auto TextAt(int x, int y, int width, int height) {
  return Join(theme::look::kLabel,
              Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
                    PROPERTY_RECORD{Height, height}, PROPERTY_RECORD{TextX, 0}));
}

// A box's title and its text below, on the band.
inline constexpr int kBoxTitleY = kBandY + 10;
inline constexpr int kBoxTextY = kBandY + 50;
inline constexpr int kBoxTextHeight = 240;
inline constexpr auto kBoxTitle = TitleAt(kBoxTextX, kBoxTitleY, kBoxTextWidth);
inline constexpr auto kBoxText = TextAt(kBoxTextX, kBoxTextY, kBoxTextWidth, kBoxTextHeight);

// A line of help above an entry, one row high.
constexpr auto PromptAt(int x, int y, int width) {
  return Join(theme::look::kHelp,
              Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
                    PROPERTY_RECORD{Height, theme::kRowHeight},
                    PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
}

constexpr auto ButtonAt(int x, int y) {
  return Join(theme::look::kControl,
              Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y},
                    PROPERTY_RECORD{Width, kButtonWidth}, PROPERTY_RECORD{Height, kButtonHeight},
                    PROPERTY_RECORD{TextX, 0}, PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                    PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                    PROPERTY_RECORD{InputEnabled, true}));
}

// A button as high as a row of text, as the popups that take typed text have.
constexpr auto RowButtonAt(int x, int y) {
  return Join(
      theme::look::kControl,
      Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y},
            PROPERTY_RECORD{Width, theme::kButtonWidth}, PROPERTY_RECORD{Height, theme::kRowHeight},
            PROPERTY_RECORD{TextAlignment, Alignment::Centre},
            PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
            PROPERTY_RECORD{InputEnabled, true}));
}

// The popups that choose from a list stack a title, an amber divider and the list in a column.
inline constexpr int kDividerHeight = 10;
inline constexpr int kColumnPadding = 16;

// A band whose height follows its column, the column centred in it.
constexpr auto ColumnBandAt(int y, int height, int columnWidth) {
  return Join(
      theme::look::kPanel,
      Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, kLayoutWidth},
            PROPERTY_RECORD{Height, height}, PROPERTY_RECORD{FitHeight, true},
            PROPERTY_RECORD{LeftMargin, (kLayoutWidth - columnWidth) / 2},
            PROPERTY_RECORD{TopMargin, kColumnPadding}, PROPERTY_RECORD{VerticalGap, theme::kGap}));
}

constexpr auto ColumnTitle(int width) {
  return Join(TitleAt(0, 0, width), Style(PROPERTY_RECORD{TextX, 0}));
}

constexpr auto ColumnDivider(int width) {
  return Style(PROPERTY_RECORD{Width, width}, PROPERTY_RECORD{Height, kDividerHeight},
               PROPERTY_RECORD{TextColor, theme::kAccent});
}

constexpr auto ColumnList(int width, int height) {
  return Join(theme::look::kPanelList,
              Style(PROPERTY_RECORD{Width, width}, PROPERTY_RECORD{Height, height}));
}

}  // namespace qx::popup_style
