// A page of one button, the whole screen behind it: what the tests of popups and commands return
// to and draw over.
#pragma once

#include "frontend/layout_table.h"
#include "frontend/screen.h"
#include "frontend/theme.h"

namespace qx::fake {

inline constexpr UiNodeId kOneButtonPageNode = 1;
inline constexpr UiNodeId kOneButtonNode = 2;

enum class BUTTON_PAGE : uint8_t {
  Plain,      // Nothing on it takes the focus.
  Focusable,  // The page reports its events and the button takes the focus, as on a setup page.
};

inline UiNodeBlock BuildOneButtonPage(BUTTON_PAGE kind = BUTTON_PAGE::Plain) {
  using theme::Join;
  using theme::Style;
  using namespace Property;
  constexpr auto Rows = [](bool reports) {
    return std::array<LAYOUT_TABLE_ROW, 2>{{
        {.widget = WIDGET_TYPE::PageContainer,
         .own = 1,
         .node = kOneButtonPageNode,
         .reportsEvents = reports},
        {.text = StringId::Ok,
         .valueKind = VALUE_KIND::Text,
         .widget = WIDGET_TYPE::PushButton,
         .parent = 1,
         .own = 2,
         .node = kOneButtonNode,
         .reportsEvents = true},
    }};
  };
  static constexpr auto kPlainRows = Rows(false);
  static constexpr auto kFocusableRows = Rows(true);
  static constexpr auto kPageStyle =
      Join(theme::look::kPage,
           Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0}, PROPERTY_RECORD{Width, kLayoutWidth},
                 PROPERTY_RECORD{Height, kLayoutHeight}));
  static constexpr auto kButtonStyle =
      Join(theme::look::kControl, Style(PROPERTY_RECORD{X, 100}, PROPERTY_RECORD{Y, 100},
                                        PROPERTY_RECORD{Width, theme::kButtonWidth},
                                        PROPERTY_RECORD{Height, theme::kButtonHeight},
                                        PROPERTY_RECORD{InputEnabled, true}));
  static constexpr STYLE_RUN kPlainStyles[] = {{kOneButtonPageNode, kPageStyle}};
  static constexpr STYLE_RUN kFocusableStyles[] = {{kOneButtonPageNode, kPageStyle},
                                                   {kOneButtonNode, kButtonStyle}};
  if (kind == BUTTON_PAGE::Focusable) return BuildLayoutTree(kFocusableRows, kFocusableStyles);
  return BuildLayoutTree(kPlainRows, kPlainStyles);
}

}  // namespace qx::fake
