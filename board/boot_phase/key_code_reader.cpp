#include "board/boot_phase/key_code_reader.h"

#include "runtime/services.h"
#include "uefi/board/key_code_reader.h"

namespace qx {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gConsole;

EFI_STATUS EFIAPI Reset(KEY_CODE_READER_PROTOCOL*, BOOLEAN extendedVerification) {
  return gConsole->Reset(gConsole, extendedVerification);
}

// The console does not tell which physical key was pressed, so that field stays zero. It matters
// only for the lock keys, which the console never delivers as keys.
EFI_STATUS EFIAPI ReadKey(KEY_CODE_READER_PROTOCOL*, KEY_RECORD* record) {
  if (!record) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA key{};
  const EFI_STATUS status = gConsole->ReadKeyStrokeEx(gConsole, &key);
  if (EFI_ERROR(status)) return status;
  *record = {
      .scanCode = key.Key.ScanCode,
      .character = key.Key.UnicodeChar,
      .shiftState = key.KeyState.KeyShiftState,
      .toggleState = static_cast<uint8_t>(key.KeyState.KeyToggleState | EFI_KEY_STATE_EXPOSED)};
  return EFI_SUCCESS;
}

KEY_CODE_READER_PROTOCOL gReader{Reset, ReadKey};

}  // namespace

EFI_STATUS InstallKeyCodeReader() {
  gConsole = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (!gConsole) return EFI_NOT_FOUND;
  gReader.WaitForKey = gConsole->WaitForKeyEx;
  return InstallProtocol(gST->ConsoleInHandle, gReader);
}

}  // namespace qx
