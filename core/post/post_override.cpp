#include "core/post/post_override.h"

#include "core/boot/boot_option.h"
#include "core/console/graphics_screen.h"
#include "core/post/boot_logo_table.h"
#include "core/post/console_bring_up.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "runtime/services.h"

namespace qx {
namespace {

POST_OVERRIDE_PROTOCOL* gPostOverride;

// Gives the status of the last call.
EFI_STATUS ShareEngineData(const POST_OVERRIDE_PROTOCOL& postOverride) {
  static size_t languageCount;
  languageCount = gLanguages.size();

  using enum POST_SHARED_DATA;
  const struct {
    POST_SHARED_DATA what;
    void* first;
    void* second;
  } shared[] = {
      {HiiHandle, gOwnHiiHandle, nullptr},
      {Languages, gLanguages.data(), &languageCount},
      {GraphicsOutput, gGraphicsOutput, nullptr},
      {PostStage, nullptr, &gPostStage},
      {LogoEnabled, nullptr, &gLogoEnabled},
      {ConsoleFlags, nullptr, &gConsoleFlags},
      {UnusedBootNumber, nullptr, &gUnusedBootNumber},
      {UnusedDriverNumber, nullptr, &gUnusedDriverNumber},
      {BootLogoTable, nullptr, gBootLogoTable.get()},
      {BootLogoTableKey, nullptr, &gBootLogoTableKey},
  };
  EFI_STATUS status = EFI_SUCCESS;
  for (const auto& [what, first, second] : shared) {
    status = postOverride.Share(what, 1, first, second);
  }
  return status;
}

}  // namespace

POST_OVERRIDE_PROTOCOL* LocatePostOverride() {
  if (!gPostOverride) gPostOverride = LocateProtocol<POST_OVERRIDE_PROTOCOL>();
  if (!gPostOverride) return nullptr;
  const EFI_STATUS status = ShareEngineData(*gPostOverride);
  gPostOverride->Initialize(gImageHandle, gST);
  return EFI_ERROR(status) ? nullptr : gPostOverride;
}

}  // namespace qx
