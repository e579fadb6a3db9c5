// The board's status-code sink: debug text and error codes go to the emulator's debug console.
#include <string_view>

#include "runtime/event.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "uefi/status_code_handler.h"

namespace qx {
namespace {

constexpr uint16_t kDebugConsolePort = 0x402;
constexpr uint32_t kCodeTypeMask = 0xFF;

void Write(std::string_view text) {
  for (const char character : text) hardware::WritePort(kDebugConsolePort, character);
}

// Codes arrive at any task priority, where nothing may be allocated.
void WriteErrorCode(uint32_t value) {
  Write("Error code ");
  for (int shift = 28; shift >= 0; shift -= 4)
    Write({&"0123456789ABCDEF"[value >> shift & 0xF], 1});
  Write("\n");
}

EFI_STATUS EFIAPI OnStatusCode(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                               const EFI_STATUS_CODE_DATA* data) {
  if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
    const auto& string = *reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
    if (string.StringType == EfiStringAscii && string.Ascii) Write(string.Ascii);
  } else if ((type & kCodeTypeMask) == EFI_ERROR_CODE) {
    WriteErrorCode(value);
  }
  return EFI_SUCCESS;
}

// The router lives on under the operating system, and this driver does not.
void EFIAPI OnExitBootServices(EFI_EVENT, void* router) {
  static_cast<EFI_RSC_HANDLER_PROTOCOL*>(router)->Unregister(OnStatusCode);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto* router = LocateProtocol<EFI_RSC_HANDLER_PROTOCOL>();
  if (!router) return EFI_NOT_FOUND;
  auto exit = CreateNotifyEvent(OnExitBootServices, router, TPL_NOTIFY,
                                &EFI_EVENT_GROUP_EXIT_BOOT_SERVICES);
  if (!exit) return exit.Status();

  // Only at this level is a handler called at once, while the text that it is given still exists.
  const EFI_STATUS status = router->Register(OnStatusCode, TPL_HIGH_LEVEL);
  if (!EFI_ERROR(status)) exit->Release();
  return status;
}

}  // namespace qx
