// The look of the advanced page: its frame, tabs, monitor, rows and popups, joined from the theme.
#pragma once

#include "frontend/layout_table.h"

namespace qx {

// Every node id of the advanced page, its page nodes and their rows.
StyleTable AdvancedStyles();
// The language list popup.
StyleTable LanguagePopupStyles();

}  // namespace qx
