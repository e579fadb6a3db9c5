// A loader that reports on the debug console what the board's settings did, and switches off.
#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/simple_file_system.h"
#include "uefi/simple_text_input_ex.h"
#include "uefi/smbios.h"

namespace qx {
namespace {

const char* OemString() {
  const auto* smbios = LocateProtocol<EFI_SMBIOS_PROTOCOL>();
  uint16_t handle = SMBIOS_HANDLE_PI_RESERVED;
  const EFI_SMBIOS_TABLE_HEADER* record = nullptr;
  if (EFI_ERROR(smbios->GetNext(smbios, &handle, &EFI_SMBIOS_TYPE_OEM_STRINGS, &record, nullptr))) {
    return "none";
  }
  return reinterpret_cast<const char*>(record) + record->Length;
}

std::string Alarm() {
  BOOLEAN enabled = false;
  BOOLEAN pending = false;
  EFI_TIME time{};
  gRT->GetWakeupTime(&enabled, &pending, &time);
  return enabled ? FormatAscii("%02d:%02d", time.Hour, time.Minute) : "off";
}

// A keyboard reports its state also when it has no key to give.
bool IsNumLockOn() {
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>()) {
    auto* keyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(handle);
    EFI_KEY_DATA key{};
    keyboard->ReadKeyStrokeEx(keyboard, &key);
    if (key.KeyState.KeyToggleState & EFI_NUM_LOCK_ACTIVE) return true;
  }
  return false;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DebugPrint("settings volumes=%u numlock=%u alarm=%a tag=%a\n",
             LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>().size(), IsNumLockOn(), Alarm(),
             OemString());
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
