#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "uefi/board/post_services.h"
#include "uefi/simple_text_output.h"

namespace qx {

void ShowUnrecoverableError(const char16_t* text) {
  constexpr size_t kSeconds = 20;
  const auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  EFI_EVENT timer = nullptr;
  if (services &&
      services->ShowTextBox(u" Unrecoverable Error", text, kSeconds, &timer) == EFI_SUCCESS) {
    return;
  }
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text);
}

}  // namespace qx
