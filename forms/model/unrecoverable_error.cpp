#include "core/strings/hii_strings.h"
#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "uefi/board/post_services.h"
#include "uefi/simple_text_output.h"

namespace qx {

void ShowUnrecoverableError(StringId id) {
  constexpr size_t kSeconds = 20;
  const std::u16string text = OwnText(id);
  const auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  EFI_EVENT timer = nullptr;
  if (services && services->ShowTextBox(OwnText(StringId::UnrecoverableErrorTitle).c_str(),
                                        text.c_str(), kSeconds, &timer) == EFI_SUCCESS) {
    return;
  }
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text.c_str());
}

}  // namespace qx
