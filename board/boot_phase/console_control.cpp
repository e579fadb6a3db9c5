#include "board/boot_phase/console_control.h"

#include <optional>
#include <string>

#include "runtime/services.h"
#include "uefi/console_control.h"
#include "uefi/graphics_output.h"
#include "uefi/simple_text_input_ex.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

using Control = EFI_CONSOLE_CONTROL_PROTOCOL;
using Input = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
using InputEx = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

// While input is locked, the console's two read functions are replaced with ones that lose the key.
struct InputLock {
  std::u16string password;
  decltype(Input::ReadKeyStroke) read;
  decltype(InputEx::ReadKeyStrokeEx) readEx;
};

EFI_CONSOLE_CONTROL_SCREEN_MODE gMode = EfiConsoleControlScreenText;
InputEx* gInputEx;
std::optional<InputLock> gLock;

EFI_STATUS EFIAPI LoseKey(Input* self, EFI_INPUT_KEY* key) {
  gLock->read(self, key);
  if (key) *key = {};
  return EFI_NOT_READY;
}

EFI_STATUS EFIAPI LoseKeyEx(InputEx* self, EFI_KEY_DATA* key) {
  gLock->readEx(self, key);
  if (key) *key = {};
  return EFI_NOT_READY;
}

bool GraphicsExists() {
  return LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() != nullptr;
}

EFI_STATUS EFIAPI GetMode(Control*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, BOOLEAN* graphicsExists,
                          BOOLEAN* inputLocked) {
  if (mode) *mode = gMode;
  if (graphicsExists) *graphicsExists = GraphicsExists();
  if (inputLocked) *inputLocked = gLock.has_value();
  return EFI_SUCCESS;
}

// Text still reaches the screen in graphics mode: loaders write without asking for text mode.
EFI_STATUS EFIAPI SetMode(Control*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (mode > EfiConsoleControlScreenGraphics) return EFI_INVALID_PARAMETER;
  if (mode == EfiConsoleControlScreenGraphics) {
    if (!GraphicsExists()) return EFI_UNSUPPORTED;
    gST->ConOut->EnableCursor(gST->ConOut, false);
  }
  gMode = mode;
  return EFI_SUCCESS;
}

// A second call with the same password releases the lock.
EFI_STATUS EFIAPI LockStdIn(Control*, const char16_t* password) {
  if (!password) return EFI_INVALID_PARAMETER;
  if (!gLock) {
    gLock = InputLock{password, gST->ConIn->ReadKeyStroke, gInputEx->ReadKeyStrokeEx};
    gST->ConIn->ReadKeyStroke = LoseKey;
    gInputEx->ReadKeyStrokeEx = LoseKeyEx;
    return EFI_SUCCESS;
  }
  if (gLock->password != password) return EFI_ACCESS_DENIED;
  gST->ConIn->ReadKeyStroke = gLock->read;
  gInputEx->ReadKeyStrokeEx = gLock->readEx;
  gLock.reset();
  return EFI_SUCCESS;
}

Control gControl{GetMode, SetMode, LockStdIn};

}  // namespace

EFI_STATUS InstallConsoleControl() {
  gInputEx = HandleProtocol<InputEx>(gST->ConsoleInHandle);
  return gInputEx ? InstallProtocol(gControl) : EFI_NOT_FOUND;
}

}  // namespace qx
