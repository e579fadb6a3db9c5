// The progress popup: a title, a text, a percentage line and a bar, which stays on the screen from
// its opening to its closing while the caller works between the calls. It stands in for the POST
// services' dialog while setup runs.
#pragma once

#include <optional>

#include "frontend/layout_table.h"
#include "uefi/board/post_services.h"

namespace qx {

// The percentage that the bar shows; the popup owns it, and the bar reads a copy.
extern std::optional<uint32_t> gProgressValue;

UI_NODE* ProgressPopupRoot();
void BuildProgressPopupLayout();
void SetProgressPopupTexts(EFI_STRING_ID title, EFI_STRING_ID text, EFI_STRING_ID percent);

// "Progress: 42%": 99 stands for anything above it, and at 100 the line ends in none to three
// dots that advance with every call.
std::u16string ProgressLine(size_t percent);

// Opens, updates or closes the popup. An update needs the caller's dialog context. The legend is
// not shown, and no key is reported.
EFI_STATUS ShowProgressPopup(DIALOG_OPERATION operation, const char16_t* title,
                             const char16_t* text, const char16_t* legend, size_t percent,
                             void** context, KEY_RECORD* key);

// The POST services' dialog while setup runs: EFI_NOT_READY without a console, else one turn of
// the popup.
EFI_STATUS EFIAPI ProgressDialogSlot(DIALOG_OPERATION operation, const char16_t* title,
                                     const char16_t* text, const char16_t* legend, size_t percent,
                                     void** context, KEY_RECORD* key);

// The bar's role, which shows a copy of the percentage; once, before the popup is first shown.
void RegisterProgressPopupRoles();

}  // namespace qx
