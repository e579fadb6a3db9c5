// The message box: a title, a text and one or two buttons over the current page. It stands in for
// the POST services' message box while setup runs, and the front end's own prompts use it too.
#pragma once

#include "frontend/layout_table.h"
#include "uefi/board/post_services.h"

namespace qx {

// The engine's record of a box; only the two ids are read.
struct MESSAGE_BOX_RECORD {
  uint16_t reserved0 = 0;
  EFI_STRING_ID title = 0;
  uint32_t reserved1 = 0;
  uint64_t reserved2 = ~uint64_t{0};
  EFI_STRING_ID text = 0;
};
static_assert(sizeof(MESSAGE_BOX_RECORD) == 24 && offsetof(MESSAGE_BOX_RECORD, text) == 16);

// What a message box's buttons do (frontend/commands/setup_commands.h carries them out). A code
// without a name of its own starts the shell on Ok.
enum class UI_COMMAND : uint32_t {
  SaveAndExit = 1,
  ExitDiscard = 2,
  Save = 3,
  LoadPrevious = 4,
  LoadDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetDiscard = 10,
  PowerOff = 11,
  SaveBootOrder = 15,
  DiscardAndLeave = 16,
  ClearPassword = 18,
  RetryPassword = 19,
  RedisplayHelp = 20,
  Redisplay = 21,     // Back to the current page.
  CloseMessage = 22,  // Ends the box's nested loop with its answer.
  RedisplayOther = 23,
  ShowStartPage = 24,
  LaunchShell = 0xFF,
};

// The kinds that ShowMessageBox knows; any other kind is "Ok" and "Cancel".
enum class MESSAGE_BOX_KIND : uint8_t { Ok = 1, YesNo = 3 };

// 0 after Ok or Yes; 1 after Cancel or No, or when the box was left otherwise.
inline constexpr uint32_t kMessageBoxAccepted = 0;
inline constexpr uint32_t kMessageBoxRefused = 1;
extern uint32_t gMessageBoxResult;

// The tree that every message box of the front end shares.
UI_NODE* MessageBoxRoot();

void BuildMessageBoxLayout();
// Title, text, "Ok" and "Cancel", and the buttons' command.
void SetMessageBoxContent(const MESSAGE_BOX_RECORD& record, UI_COMMAND command);

// Runs the box until it is answered, and gives gMessageBoxResult.
uint32_t ShowMessageBox(const MESSAGE_BOX_RECORD& record, uint8_t kind);

// The same with the title's id and the text given. The answer goes to `result` when there is one.
EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, const char16_t* text, uint8_t kind,
                              uint8_t* result);
EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, uint8_t kind,
                             uint8_t* result);
// The POST services' message box while setup runs.
EFI_STATUS EFIAPI ShowMessageBoxStrings(const char16_t* title, const char16_t* text,
                                        MESSAGE_BOX_TYPE kind, uint8_t* result);

// Esc: the box is answered as by its second button, or refused when it has one button.
void CancelMessageBox();

// Command 22: ends the box's nested loop with `answer`; after Ok, the current page's rows are read
// again unless the last page whose templates were expanded lists options to delete.
void CloseMessageBox(uint32_t answer);

// The buttons' callbacks.
void MessageBoxOk(UI_NODE_BINDING& binding);
void MessageBoxCancel(UI_NODE_BINDING& binding);

// The root's role, which takes Esc; once, before the box is first shown.
void RegisterMessageBoxRoles();

}  // namespace qx
