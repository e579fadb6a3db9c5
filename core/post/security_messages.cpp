#include "core/post/security_messages.h"

#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/post/boot_logo_table.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"

namespace qx {
namespace {

// The message box's flags for an error.
constexpr uint32_t kErrorBoxFlags = 5;

void ShowBox() {
  SelectTextModeBySize();
  ClearTextScreen();
  const EFI_STRING_ID button = IdOf(StringId::Ok);
  uint8_t choice = kNoButton;
  PostServicesMessageBoxEx(OwnText(StringId::SecureBootViolation).c_str(),
                           OwnText(StringId::SecureBootViolationText).c_str(), nullptr,
                           kErrorBoxFlags, MESSAGE_BOX_TYPE::CustomButtons, &button, 1, nullptr, 0,
                           &choice, nullptr);
}

}  // namespace

void ShowSecurityViolationBox(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowBox();
}

void ShowSecurityViolationOrDeniedBox(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  // In this stage the box puts the text screen back when it closes.
  const ScopedPostStage stage(POST_STAGE::GraphicalSetup);
  ShowBox();
  InvalidateBootLogoTable();
}

}  // namespace qx
