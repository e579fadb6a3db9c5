// The driver's services to the rest of the firmware: the boot flow, the power-on screen, dialogs.
#pragma once

#include "uefi/board/key_code_reader.h"
#include "uefi/graphics_output.h"
#include "uefi/hii.h"

enum class POST_STAGE : uint64_t {
  Installed = 0,
  TextScreen = 1,
  LogoScreen = 2,
  BootOptionsScanned = 3,
  EnteringSetup = 4,
  GraphicalSetup = 5,
  BootMenu = 6,
  Booting = 7,
};

// Where a picture goes. Offsets count inwards from the edges named; a centred axis ignores its own.
enum class IMAGE_PLACEMENT : uint32_t {
  TopLeft = 0,
  TopCentre = 1,
  TopRight = 2,
  CentreRight = 3,
  BottomRight = 4,
  BottomCentre = 5,
  BottomLeft = 6,
  CentreLeft = 7,
  Centre = 8,
  Absolute = 9,
};

enum class POST_LINE_MODE : uint32_t { AtCursor = 1 };

enum class MESSAGE_BOX_TYPE : uint8_t {
  NoButtons = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  CustomButtons = 4,
  Progress = 5,
};

// A message box's result: "Ok" and "Yes" are the first button, "Cancel" and "No" the second.
inline constexpr uint8_t kFirstButton = 0;
inline constexpr uint8_t kSecondButton = 1;
inline constexpr uint8_t kNoButton = 0xFF;

// Among the flags of MessageBoxEx.
inline constexpr uint32_t kMessageBoxClearsScreen = 0x1000;

enum class DIALOG_OPERATION : uint8_t { Open = 1, Update = 2, Close = 3 };

enum class POPUP_ITEM_KIND : uint8_t {
  Ordinary = 0,
  Unselectable = 1,
  Hidden = 2,
  HiddenAbortKey = 3,  // Its hot key ends the menu with EFI_ABORTED.
};

// An item with this string id counts as hidden, whatever its kind.
inline constexpr EFI_STRING_ID kHiddenPopupItemText = 1;

struct POPUP_MENU_ITEM {
  EFI_STRING_ID text;
  uint16_t reserved;
  uint16_t hotKeyScanCode;
  char16_t hotKeyCharacter;
  uint32_t hotKeyShiftState;
  void(EFIAPI* callback)(void* context, void* popup, uint16_t* selection, void* action);
  void* context;
  POPUP_ITEM_KIND kind;
};
static_assert(sizeof(POPUP_MENU_ITEM) == 40 && offsetof(POPUP_MENU_ITEM, kind) == 32);

enum class EDIT_CHARACTER_CLASS : uint8_t {
  Any = 0,
  Digits = 1,
  Letters = 2,
  LettersAndDigits = 3,
  Checked = 4,  // The caller's check function decides.
};

struct POPUP_EDIT_ITEM {
  EFI_STRING_ID prompt;
  uint8_t maximumLength;
  EDIT_CHARACTER_CLASS characterClass;
  BOOLEAN masked;
  char16_t* text;
};
static_assert(sizeof(POPUP_EDIT_ITEM) == 16);

using POPUP_EDIT_CHECK = BOOLEAN(EFIAPI*)(uint16_t field, char16_t character, const char16_t* text);

// The functions that the POST override may take over. These are function types, so that one also
// declares an implementation.
using POST_MESSAGE_BOX = EFI_STATUS EFIAPI(const char16_t* title, const char16_t* message,
                                           MESSAGE_BOX_TYPE type, uint8_t* result);
using POST_BEGIN_PROGRESS = EFI_STATUS EFIAPI(size_t x, size_t y, size_t width, size_t height,
                                              size_t steps);
using POST_UPDATE_PROGRESS = EFI_STATUS EFIAPI();
using POST_SHOW_TEXT_BOX = EFI_STATUS EFIAPI(const char16_t* title, const char16_t* text,
                                             size_t seconds, EFI_EVENT* timer);
using POST_POPUP_MENU = EFI_STATUS EFIAPI(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                          EFI_STRING_ID text, POPUP_MENU_ITEM* items,
                                          uint16_t count, uint16_t* selection);
using POST_MESSAGE_BOX_EX = EFI_STATUS EFIAPI(const char16_t* title, const char16_t* message,
                                              const char16_t* legend, uint32_t flags,
                                              MESSAGE_BOX_TYPE type, const EFI_STRING_ID* buttons,
                                              uint16_t buttonCount, const KEY_RECORD* keys,
                                              uint16_t keyCount, uint8_t* choice, KEY_RECORD* key);
using POST_DIALOG = EFI_STATUS EFIAPI(DIALOG_OPERATION operation, const char16_t* title,
                                      const char16_t* text, const char16_t* legend, size_t value,
                                      void** dialog, KEY_RECORD* key);
using POST_POPUP_EDIT = EFI_STATUS EFIAPI(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                          POPUP_EDIT_ITEM* items, uint8_t count,
                                          POPUP_EDIT_CHECK check);

struct POST_SERVICES_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;

  EFI_STATUS(EFIAPI* RunBootFlow)();
  EFI_STATUS(EFIAPI* AddPostLine)(const char16_t* text);
  EFI_STATUS(EFIAPI* AddPostLineEx)(const char16_t* text, POST_LINE_MODE mode);
  EFI_STATUS(EFIAPI* DrawTextOverLogo)
  (const char16_t* text, intptr_t x, intptr_t y, IMAGE_PLACEMENT placement,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  POST_MESSAGE_BOX* MessageBox;
  EFI_STATUS(EFIAPI* ShowTextPostScreen)();
  EFI_STATUS(EFIAPI* SetCursor)(size_t column, size_t row);
  EFI_STATUS(EFIAPI* GetCursor)(size_t* column, size_t* row);
  POST_BEGIN_PROGRESS* BeginProgress;
  POST_UPDATE_PROGRESS* UpdateProgress;
  uint32_t(EFIAPI* GetPostStage)();
  POST_SHOW_TEXT_BOX* ShowTextBox;
  EFI_STATUS(EFIAPI* SetAttribute)(uint8_t attribute);
  POST_POPUP_MENU* PopupMenu;
  POST_MESSAGE_BOX_EX* MessageBoxEx;
  POST_DIALOG* Dialog;
  EFI_STATUS(EFIAPI* GetAttribute)(uint8_t* attribute);
  POST_POPUP_EDIT* PopupEdit;
};
static_assert(sizeof(POST_SERVICES_PROTOCOL) == 18 * sizeof(void*));
