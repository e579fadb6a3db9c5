// An optional module that takes over the power-on dialogs, the progress bar and the password
// prompt.
#pragma once

#include "uefi/board/post_services.h"
#include "uefi/system_table.h"

// What the driver shares before every forwarded call. Unless noted, the second pointer is the
// address of the driver's own variable and the first is null.
enum class POST_SHARED_DATA : uint32_t {
  HiiHandle = 0,       // First pointer: the handle.
  Languages = 3,       // The list and the address of its count.
  GraphicsOutput = 4,  // First pointer: the interface.
  PostStage = 5,
  LogoEnabled = 6,
  ConsoleFlags = 7,
  UnusedBootNumber = 8,
  UnusedDriverNumber = 9,
  BootLogoTable = 12,  // Second pointer: the table itself, or null.
  BootLogoTableKey = 13,
};

struct POST_CONSOLE_FLAGS {
  BOOLEAN consoleReady;
  BOOLEAN keepPicture;  // Never set: pictures are always drawn whole.
};

struct POST_OVERRIDE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

  POST_MESSAGE_BOX* MessageBox;
  POST_BEGIN_PROGRESS* BeginProgress;
  POST_UPDATE_PROGRESS* UpdateProgress;
  uint32_t(EFIAPI* GetPostStage)();
  POST_SHOW_TEXT_BOX* ShowTextBox;
  POST_POPUP_MENU* PopupMenu;
  POST_MESSAGE_BOX_EX* MessageBoxEx;
  POST_DIALOG* Dialog;
  POST_POPUP_EDIT* PopupEdit;
  EFI_STATUS(EFIAPI* ReadPasswordText)
  (char16_t* buffer, size_t maximumLength, size_t column, size_t row, void* reserved);
  EFI_STATUS(EFIAPI* DrawPasswordBox)
  (EFI_STRING_ID title, size_t fieldWidth, size_t* column, size_t* row);
  EFI_STATUS(EFIAPI* ShowPasswordMessage)
  (size_t width, EFI_STRING_ID message, size_t column, size_t row, BOOLEAN wait);
  EFI_STATUS(EFIAPI* Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
  void* Reserved;
  EFI_STATUS(EFIAPI* Share)(POST_SHARED_DATA what, size_t count, void* first, void* second);
  // `which` is 0 for the first password and 1 for the second. Returns the access level.
  uint32_t(EFIAPI* PromptPassword)(uint32_t which, size_t* tries, void* reserved);
};
static_assert(sizeof(POST_OVERRIDE_PROTOCOL) == 16 * sizeof(void*));
