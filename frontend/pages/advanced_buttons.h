// The shortcut buttons around the advanced page: language, hot keys, last modified, QX Mode and
// the FAQ. The hover buttons show a tooltip under the pointer and act on a click.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

void HotKeysButtonHandler(UI_NODE_BINDING& binding, const uint64_t* hover);
// The QX Mode page's language button does the same.
void LanguageButtonHandler(UI_NODE_BINDING& binding, const uint64_t* hover);
void AdvancedFaqButtonCallback(UI_NODE_BINDING& binding, const uint64_t* hover);
// The FAQ box, hidden until the FAQ button is hovered.
void BuildAdvancedFaqBox(UI_NODE& root);
void HideAdvancedFaqBox();

// Shows the "Last modified" popup anew; returns 0.
int OpenLastModifiedPopup();
// Keeps the advanced page's focus and brings the QX Mode page up; returns 0.
int QxModeButton();

}  // namespace qx
