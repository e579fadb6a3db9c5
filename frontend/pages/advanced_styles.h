// The look of the advanced page: its frame, tabs, monitor, rows and popups, joined from the theme.
#pragma once

#include <string_view>

#include "frontend/layout_table.h"

namespace qx {

// Every node id of the advanced page, its page nodes and their rows.
StyleTable AdvancedStyles();
// A tab's width for its title: the board's own names share one width, and a longer title, such as
// another driver's formset's, widens its tab as far as the tab bar reaches.
int AdvancedTabWidth(std::u16string_view title);
// The language list popup.
StyleTable LanguagePopupStyles();

}  // namespace qx
