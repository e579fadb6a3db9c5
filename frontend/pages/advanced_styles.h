// The look of the advanced page: its frame, tabs, monitor, rows and popups, joined from the theme.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/layout_table.h"

namespace qx {

// Every node id of the advanced page, its page nodes and their rows.
StyleTable AdvancedStyles();
// The tabs' widths for their titles, in order. While every title fits it, the tabs share one
// width, and a longer title, such as another driver's formset's, widens its tab as far as the tab
// bar reaches. When that leaves the bar too short, each tab takes the room of its title and an
// even share of the rest, so that translated titles still fit side by side.
std::vector<int> AdvancedTabWidths(std::span<const std::u16string_view> titles);
// The room for the text of a back row.
int BackRowTextRoom();
// The language list popup.
StyleTable LanguagePopupStyles();

}  // namespace qx
