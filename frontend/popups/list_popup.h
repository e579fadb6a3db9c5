// The list popup: a titled list of items over the current page, of which the user chooses one row.
// It stands in for the POST services' popup menu while setup runs; the boot menu is one.
#pragma once

#include <vector>

#include "frontend/layout_table.h"
#include "uefi/board/post_services.h"

namespace qx {

// What ShowListPopup hands to RunListPopup: the selectable items first, then the others, each
// with its position in the caller's array.
struct LIST_POPUP_REQUEST {
  EFI_STRING_ID title = 0;
  EFI_STRING_ID legend = 0;
  std::vector<POPUP_MENU_ITEM> items;
  std::vector<uint16_t> positions;
  uint16_t unselectable = 0;
};

// A title or legend of this id leaves its line empty.
inline constexpr EFI_STRING_ID kNoPopupText = 0xFFFF;
// An item with this text is hidden, and marked hidden in the caller's array.
inline constexpr EFI_STRING_ID kHiddenItemText = 1;

// The text ids of the shown rows, with the handle of their strings.
extern std::vector<EFI_STRING_ID> gListPopupItemIds;
extern EFI_HII_HANDLE gListPopupHandle;

UI_NODE* ListPopupRoot();
void BuildListPopupLayout();
void SetListPopupTexts(EFI_STRING_ID title, EFI_STRING_ID legend);

// The two passes over the caller's items; items of text kHiddenItemText are marked hidden there.
LIST_POPUP_REQUEST MakeListPopupRequest(EFI_STRING_ID title, EFI_STRING_ID legend,
                                        std::span<POPUP_MENU_ITEM> items);

// EFI_UNSUPPORTED when no row was chosen (Ok, Cancel, Esc or nothing to choose from); otherwise
// `selection` is the chosen item's position in `items`.
EFI_STATUS EFIAPI ShowListPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                                POPUP_MENU_ITEM* items, uint16_t count, uint16_t* selection);

// The index of the chosen row among the request's items; gListPopupChosen tells whether one was.
uint16_t RunListPopup(EFI_HII_HANDLE strings, const LIST_POPUP_REQUEST& request);

// Ends the popup without a choice: its buttons, and Esc.
void CloseListPopup();

// The buttons' callbacks: both close the popup without a choice.
void ListPopupOk(UI_NODE_BINDING& binding);
void ListPopupCancel(UI_NODE_BINDING& binding);

// The list's and the root's roles: the rows, and Esc; once, before the popup is first shown.
void RegisterListPopupRoles();

}  // namespace qx
