#include "core/post/post_services.h"

#include <algorithm>

#include "core/console/picture_drawing.h"
#include "core/console/text_screen.h"
#include "core/post/post_dialogs.h"
#include "core/post/post_flow.h"
#include "core/post/post_messages.h"
#include "core/post/post_override.h"
#include "core/post/post_screen.h"
#include "core/post/post_state.h"
#include "core/post/progress_bar.h"
#include "runtime/services.h"
#include "runtime/text.h"

namespace qx {
namespace {

template <typename Dialog, typename... Arguments>
EFI_STATUS RunDialog(Dialog* POST_OVERRIDE_PROTOCOL::*overriding, Dialog* builtIn,
                     Arguments... arguments) {
  if (!gST->ConOut) return EFI_NOT_READY;
  const auto* postOverride = LocatePostOverride();
  return (postOverride ? postOverride->*overriding : builtIn)(arguments...);
}

EFI_STATUS CheckMessagesPossible() {
  if (!gPostMessagesEnabled) return EFI_UNSUPPORTED;
  return gST->ConOut ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI PostServicesAddPostLineEx(const char16_t* text, POST_LINE_MODE mode) {
  if (const EFI_STATUS status = CheckMessagesPossible(); EFI_ERROR(status)) return status;
  if (mode != POST_LINE_MODE::AtCursor) return EFI_UNSUPPORTED;
  WritePostMessage(TextOrEmpty(text), MessageMode::AtCursor);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostServicesShowTextPostScreen() {
  if (!gPostMessagesEnabled || !gLogoEnabled || !LocateGraphicsOutput()) return EFI_UNSUPPORTED;
  gLogoEnabled = false;
  EraseLogo();
  MarkAllRowsDirty();
  FlushScreen();
  DrawTextPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostServicesSetCursor(size_t column, size_t row) {
  if (column >= gTextColumns || row >= gTextRows) return EFI_UNSUPPORTED;
  gPostArea.cursorColumn = column;
  gPostArea.cursorRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostServicesGetCursor(size_t* column, size_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostArea.cursorColumn, gTextColumns - 1);
  *row = std::min(gPostArea.cursorRow, gTextRows - 1);
  return EFI_SUCCESS;
}

uint32_t EFIAPI PostServicesGetPostStage() {
  return static_cast<uint32_t>(gPostStage);
}

EFI_STATUS EFIAPI PostServicesSetAttribute(uint8_t attribute) {
  gPostArea.attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostServicesGetAttribute(uint8_t* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = gPostArea.attribute;
  return EFI_SUCCESS;
}

}  // namespace

POST_SERVICES_PROTOCOL gPostServices{
    .RunBootFlow = PostServicesRunBootFlow,
    .AddPostLine = PostServicesAddPostLine,
    .AddPostLineEx = PostServicesAddPostLineEx,
    .DrawTextOverLogo = PostServicesDrawTextOverLogo,
    .MessageBox = PostServicesMessageBox,
    .ShowTextPostScreen = PostServicesShowTextPostScreen,
    .SetCursor = PostServicesSetCursor,
    .GetCursor = PostServicesGetCursor,
    .BeginProgress = PostServicesBeginProgress,
    .UpdateProgress = PostServicesUpdateProgress,
    .GetPostStage = PostServicesGetPostStage,
    .ShowTextBox = PostServicesShowTextBox,
    .SetAttribute = PostServicesSetAttribute,
    .PopupMenu = PostServicesPopupMenu,
    .MessageBoxEx = PostServicesMessageBoxEx,
    .Dialog = PostServicesDialog,
    .GetAttribute = PostServicesGetAttribute,
    .PopupEdit = PostServicesPopupEdit,
};

EFI_STATUS EFIAPI PostServicesAddPostLine(const char16_t* text) {
  const EFI_STATUS status = CheckMessagesPossible();
  if (!EFI_ERROR(status)) WritePostMessage(TextOrEmpty(text), MessageMode::AsLine);
  return status;
}

EFI_STATUS EFIAPI PostServicesDrawTextOverLogo(const char16_t* text, intptr_t x, intptr_t y,
                                               IMAGE_PLACEMENT placement, Pixel foreground,
                                               Pixel background) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (!LocateGraphicsOutput() || !gLogoEnabled) return EFI_UNSUPPORTED;
  if (!text) return EFI_INVALID_PARAMETER;
  auto line = RenderTextBitmap(text, foreground, background);
  if (line) BltImageAtPlacement(line->View(), {placement, x, y});
  return line.Status();
}

EFI_STATUS EFIAPI PostServicesMessageBox(const char16_t* title, const char16_t* message,
                                         MESSAGE_BOX_TYPE type, uint8_t* result) {
  return RunDialog(&POST_OVERRIDE_PROTOCOL::MessageBox, BuiltInMessageBox, title, message, type,
                   result);
}

EFI_STATUS EFIAPI PostServicesMessageBoxEx(const char16_t* title, const char16_t* message,
                                           const char16_t* legend, uint32_t flags,
                                           MESSAGE_BOX_TYPE type, const EFI_STRING_ID* buttons,
                                           uint16_t buttonCount, const KEY_RECORD* keys,
                                           uint16_t keyCount, uint8_t* choice, KEY_RECORD* key) {
  return RunDialog(&POST_OVERRIDE_PROTOCOL::MessageBoxEx, BuiltInMessageBoxEx, title, message,
                   legend, flags, type, buttons, buttonCount, keys, keyCount, choice, key);
}

EFI_STATUS EFIAPI PostServicesShowTextBox(const char16_t* title, const char16_t* text,
                                          size_t seconds, EFI_EVENT* timer) {
  return RunDialog(&POST_OVERRIDE_PROTOCOL::ShowTextBox, BuiltInShowTextBox, title, text, seconds,
                   timer);
}

EFI_STATUS EFIAPI PostServicesPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                        EFI_STRING_ID text, POPUP_MENU_ITEM* items, uint16_t count,
                                        uint16_t* selection) {
  if (gPostStage < POST_STAGE::BootOptionsScanned) return EFI_NOT_READY;
  return RunDialog(&POST_OVERRIDE_PROTOCOL::PopupMenu, BuiltInPopupMenu, strings, title, text,
                   items, count, selection);
}

EFI_STATUS EFIAPI PostServicesPopupEdit(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                        POPUP_EDIT_ITEM* items, uint8_t count,
                                        POPUP_EDIT_CHECK check) {
  return RunDialog(&POST_OVERRIDE_PROTOCOL::PopupEdit, BuiltInPopupEdit, strings, title, items,
                   count, check);
}

EFI_STATUS EFIAPI PostServicesDialog(DIALOG_OPERATION operation, const char16_t* title,
                                     const char16_t* text, const char16_t* legend, size_t value,
                                     void** dialog, KEY_RECORD* key) {
  return RunDialog(&POST_OVERRIDE_PROTOCOL::Dialog, BuiltInDialog, operation, title, text, legend,
                   value, dialog, key);
}

EFI_STATUS EFIAPI PostServicesBeginProgress(size_t x, size_t y, size_t width, size_t height,
                                            size_t steps) {
  const auto* postOverride = LocatePostOverride();
  return postOverride ? postOverride->BeginProgress(x, y, width, height, steps)
                      : BeginProgressBar({x, y, width, height}, steps);
}

EFI_STATUS EFIAPI PostServicesUpdateProgress() {
  const auto* postOverride = LocatePostOverride();
  return postOverride ? postOverride->UpdateProgress() : AdvanceProgressBar();
}

}  // namespace qx
