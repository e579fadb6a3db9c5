// The commands that end setup or change all values at once. The message box carries a UI_COMMAND
// on both buttons; MessageBoxCommand carries it out for Ok or Cancel. The prompts that raise the
// commands come from the engine's exit-page actions (gExitActionTable), the hot keys
// (hot_keys.h) and the pages' own buttons.
//
// A save that SaveAllSetupChanges refuses (a no-submit check, or a variable that could not be
// written) leaves setup open with the changes pending: nothing is marked saved, no reset is asked
// for and the current page comes back.
#pragma once

#include <string>

#include "frontend/popups/message_box.h"
#include "resources/string_ids.h"
#include "runtime/load_option.h"

namespace qx {

// The first bytes of the platform language, taken whenever the values are saved.
inline constexpr size_t kSavedLanguageLength = 20;
extern std::string gSavedLanguage;

// Ok (`ok`) or Cancel on a message box of that command. Gives the shell's status for a command
// that starts it, otherwise the save's status (EFI_SUCCESS for the commands that do not save).
EFI_STATUS RunMessageBoxCommand(uint32_t command, bool ok);
// The same as the page service.
void MessageBoxCommand(uint32_t command, bool ok);

// The page service: the shared message box with that title, text and command, in front with no
// focus; it is answered in the desktop loop. Nothing is shown before the box is built.
void ShowPromptBox(StringId title, StringId text, uint32_t command);

// The prompts of the exit-page actions. Each argument is ignored.
void SaveAndExitPrompt();
void ExitWithoutSavingPrompt();
void ResetWithoutSavingPrompt();
void SaveValuesPrompt();
void LoadPreviousValuesPrompt();
void LoadOptimizedDefaultsPrompt();
void SaveUserDefaultsPrompt();
void RestoreUserDefaultsPrompt();
// Switches the computer off, after asking when changes are pending.
void PowerOffPrompt();
// A driver's request to leave its form: the parent of the engine page in front, or at the top
// "Exit Without Saving" with UI_COMMAND::DiscardAndLeave.
void LeaveCurrentForm();
// "Save & reset" built anew, with its Ok button focused.
void ShowSaveAndResetPopup();
void EnterFlashUpdaterAction();

// The engine's exit-page actions. Only the low byte of an action is compared; the table ends with
// kEndOfExitActions.
using ExitActionHandler = void (*)(void* unused);
struct EXIT_ACTION_ROW {
  uint64_t action;
  ExitActionHandler handler;
};
inline constexpr uint8_t kEndOfExitActions = 0xFF;
extern const EXIT_ACTION_ROW gExitActionTable[];
// Null for an action that the table does not have.
ExitActionHandler FindExitAction(uint64_t action);

// The timer that the flash updater arms after a successful flash: a cold reset.
void EFIAPI ResetAfterFlashTimer(EFI_EVENT event, void* context);

// Every page whose values a change of all values reaches is read again when next applied.
void MarkAllPagesDirty();

// The start page's fallback for a board without the built-in shell.
inline constexpr std::u16string_view kShellFileName = u"shell.efi";

// The built-in shell from the firmware volumes, else `fallback` from the first file system that
// starts it. The status of the last attempt.
EFI_STATUS LaunchShell(std::u16string_view fallback = kDefaultLoaderPath);

}  // namespace qx
