// The language list popup of the advanced and QX Mode pages: the languages that setup offers, of
// which the chosen one becomes setup's at once, on every standing page.
#pragma once

#include <vector>

#include "frontend/ui_node.h"

namespace qx {

// Builds the popup anew and shows it over the page in front, with the focus on the list.
// Returns 0.
int OpenLanguagePopup();
// Whether the popup is in front.
bool IsLanguagePopupOpen();
// Moves the popup, for the button that opened it, keeping it on the screen.
void PlaceLanguagePopup(Point at);
// Takes the popup's widgets away and frees it.
void CloseLanguagePopup();
// Esc: the popup goes, and the page below has its focus again.
void CancelLanguagePopup();

// The list's callback: with a negative index the list's texts are wanted; otherwise the language
// of that index is chosen.
void LanguageListCallback(UI_NODE_BINDING& binding, int32_t index);

// The languages' display names, and the index of the cached language (0 when none matches).
std::vector<std::u16string> LanguageNames();
uint16_t CurrentLanguageIndex();

}  // namespace qx
