// The geometry that the "Boot Order" and "BBS Menu" popups share: the shaded page, a panel band,
// a column in its middle with the title and a close mark at the top.
#pragma once

#include "frontend/popups/popup_style.h"

namespace qx::boot_popup_look {

using namespace popup_style;

inline constexpr int kBandTop = 134;
inline constexpr int kBandTall = 500;
inline constexpr int kColumnWidth = 560;
inline constexpr int kColumnX = (kLayoutWidth - kColumnWidth) / 2;
inline constexpr int kTitleY = kBandTop + 16;
inline constexpr int kCloseWidth = 100;
inline constexpr int kCloseHeight = 34;
inline constexpr int kCloseIconSize = 16;
inline constexpr int kBodyY = kTitleY + theme::kTitleHeight + 16;
inline constexpr int kBodyHeight = kBandTop + kBandTall - kBodyY - 24;
inline constexpr int kEntryHeight = 40;
// Beside the entries of a list, for its scroll bar.
inline constexpr int kScrollBarRoom = 16;

inline constexpr auto kBoxBand = BandAt(kBandTop, kBandTall);
inline constexpr auto kTitle = TitleAt(kColumnX, kTitleY, kColumnWidth - kCloseWidth - theme::kGap);

// The close button at the top right of the column: its mark beside "Close".
inline constexpr auto kClose =
    Join(theme::look::kControl,
         Style(PROPERTY_RECORD{X, kColumnX + kColumnWidth - kCloseWidth},
               PROPERTY_RECORD{Y, kTitleY + (theme::kTitleHeight - kCloseHeight) / 2},
               PROPERTY_RECORD{Width, kCloseWidth}, PROPERTY_RECORD{Height, kCloseHeight},
               PROPERTY_RECORD{TextX, 0}, PROPERTY_RECORD{InsetX, theme::kGap},
               PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
               PROPERTY_RECORD{Icon, PictureId::CloseMark},
               PROPERTY_RECORD{FocusIcon, PictureId::CloseHotMark},
               PROPERTY_RECORD{HoverIcon, PictureId::CloseHotMark},
               PROPERTY_RECORD{HoverFocusIcon, PictureId::CloseHotMark},
               PROPERTY_RECORD{IconPosition, IconPlace::Left},
               PROPERTY_RECORD{IconSize, kCloseIconSize}, PROPERTY_RECORD{InputEnabled, true}));

// An entry of a list `width` wide: a button with its text beside an icon when it has one.
constexpr auto EntryOf(int width) {
  return Join(
      theme::look::kControl,
      Style(PROPERTY_RECORD{Width, width - kScrollBarRoom}, PROPERTY_RECORD{Height, kEntryHeight},
            PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
            PROPERTY_RECORD{InputEnabled, true}));
}

}  // namespace qx::boot_popup_look
