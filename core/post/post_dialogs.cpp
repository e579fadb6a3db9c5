#include "core/post/post_dialogs.h"

namespace qx {

// SEAM: the text-mode dialogs replace all of these.

EFI_STATUS EFIAPI BuiltInMessageBox(const char16_t*, const char16_t*, MESSAGE_BOX_TYPE, uint8_t*) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI BuiltInMessageBoxEx(const char16_t*, const char16_t*, const char16_t*, uint32_t,
                                      MESSAGE_BOX_TYPE, const EFI_STRING_ID*, uint16_t,
                                      const KEY_RECORD*, uint16_t, uint8_t*, KEY_RECORD*) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI BuiltInShowTextBox(const char16_t*, const char16_t*, size_t, EFI_EVENT*) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI BuiltInPopupMenu(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, POPUP_MENU_ITEM*,
                                   uint16_t, uint16_t*) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI BuiltInPopupEdit(EFI_HII_HANDLE, EFI_STRING_ID, POPUP_EDIT_ITEM*, uint8_t,
                                   POPUP_EDIT_CHECK) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI BuiltInDialog(DIALOG_OPERATION, const char16_t*, const char16_t*, const char16_t*,
                                size_t, void**, KEY_RECORD*) {
  return EFI_UNSUPPORTED;
}

}  // namespace qx
