// The header of the full-screen tools, the firmware updater and the O.C. profile dialog, so that
// they read as one family: a panel band across the top with the firmware's picture and the tool's
// title beside it, and an amber line under the band. A tool's content starts at kContentY, and its
// headings take the same small picture on their left.
#pragma once

#include "frontend/screen.h"
#include "frontend/theme.h"

namespace qx::tool_header {

inline constexpr int kHeight = 72;
inline constexpr int kAccentLine = 2;
inline constexpr int kContentY = kHeight + kAccentLine + 14;

// A heading's picture, and where the heading's text starts beside it.
inline constexpr int kIconSize = 20;
inline constexpr int kIconTextX = kIconSize + theme::kGap;

// The title's box in the band; its look is the tool's.
inline constexpr int kTitleX = theme::kMargin + kIconTextX;
inline constexpr int kTitleY = (kHeight - theme::kTitleHeight) / 2;

constexpr auto Box(int x, int y, int width, int height) {
  using namespace Property;
  return theme::Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
                      PROPERTY_RECORD{Height, height});
}

constexpr auto Icon(PictureId picture, int x, int y) {
  return theme::Join(Box(x, y, kIconSize, kIconSize),
                     theme::Style(PROPERTY_RECORD{Property::Image, picture}));
}

inline constexpr auto kBandStyle =
    theme::Join(theme::look::kPanel, Box(0, 0, kLayoutWidth, kHeight));
inline constexpr auto kPictureStyle =
    Icon(PictureId::FlashChip, theme::kMargin, (kHeight - kIconSize) / 2);
inline constexpr auto kAccentStyle =
    theme::Join(Box(0, kHeight, kLayoutWidth, kAccentLine),
                theme::Style(PROPERTY_RECORD{Property::Background, theme::kAccent}));

}  // namespace qx::tool_header
