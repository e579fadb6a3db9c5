// The FAQ box: a small panel with the FAQ sign and the hint that more answers are in the FAQ page,
// hidden until the pointer rests on a page's "Search on FAQ" button. Each page that has the button
// builds one with its own node ids and place; the inside is the same on every page.
#pragma once

#include "frontend/layout_table.h"
#include "frontend/theme.h"
#include "frontend/ui_node.h"

namespace qx {

namespace faq_look {
using namespace Property;
inline constexpr int kHeight = 100;
inline constexpr int kSignSize = 81;
inline constexpr int kInset = (kHeight - kSignSize) / 2;
inline constexpr int kTextX = kInset + kSignSize + kInset;
inline constexpr int kTextSize = 14;

// The box where a page puts it, lighter than the panels that it stands over.
constexpr auto Box(int x, int y, int width) {
  return theme::Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
                      PROPERTY_RECORD{Height, kHeight},
                      PROPERTY_RECORD{Background, theme::kHoverFill});
}
inline constexpr auto kSign = theme::Style(
    PROPERTY_RECORD{X, kInset}, PROPERTY_RECORD{Y, kInset}, PROPERTY_RECORD{Width, kSignSize},
    PROPERTY_RECORD{Height, kSignSize}, PROPERTY_RECORD{Image, PictureId::FaqSign});
// The text beside the sign, in a box `width` wide.
constexpr auto Text(int width) {
  return theme::Join(theme::look::kLabel,
                     theme::Style(PROPERTY_RECORD{X, kTextX}, PROPERTY_RECORD{Y, 0},
                                  PROPERTY_RECORD{Width, width - kTextX - kInset},
                                  PROPERTY_RECORD{Height, kHeight}, PROPERTY_RECORD{TextX, 0},
                                  PROPERTY_RECORD{TextSize, kTextSize},
                                  PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
}
}  // namespace faq_look

// Makes a node of the box and links it under `parent`; the page that builds the box owns it.
using FaqNodeMaker = UI_NODE& (*)(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id);

struct FAQ_BOX_NODES {
  FaqNodeMaker make;
  UiNodeId box;
  UiNodeId text;
  UiNodeId sign;
  UI_ROLE role;  // The role of the box and the text: a label of the page.
  UI_ROLE signRole;
};

// The box under `root`, styled by `styles` and hidden.
UI_NODE& BuildFaqBox(UI_NODE& root, const FAQ_BOX_NODES& nodes, StyleTable styles);
// Shown in front of its page, or hidden; nothing for a box not built or not yet displayed.
void ShowFaqBox(UI_NODE* box, bool shown);

}  // namespace qx
