#include "core/platform/boot_mode.h"

#include "core/platform/board_setup.h"
#include "runtime/event.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/platform_services.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

constexpr VariableId kVgaNotFoundVariable{u"VgaNotFoundFlag", kSetupVariableGuid};
constexpr VariableId kForceCsmVariable{u"ForceCsmEnable", kSetupVariableGuid};
constexpr EFI_GUID kSecureBootSetupGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
constexpr VariableId kDefaultBootOrder{u"DefaultBootOrder",
                                       "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};
constexpr VariableId kDefaultLegacyDevOrder{u"DefaultLegacyDevOrder",
                                            "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid};
constexpr uint8_t kSecureBootOn = 1;

constexpr LAUNCH_POLICIES kUefiOnlyPolicies{LaunchPolicy::Ignore, LaunchPolicy::Automatic,
                                            LaunchPolicy::Automatic, LaunchPolicy::UefiOnly,
                                            LaunchPolicy::Automatic};

BootMode gBootModeAtSetupStart = BootMode::Compatible;
bool gForceCsmPresent;

// The cache's own buffer; empty without a value.
ByteSpan CachedValue(const char16_t* name, const EFI_GUID& guid) {
  void* buffer = nullptr;
  size_t size = 0;
  if (EFI_ERROR(BoardFindCachedVariable(name, &guid, &buffer, &size))) return {};
  return {static_cast<uint8_t*>(buffer), size};
}

}  // namespace

EFI_STATUS ForceCsmWithoutVga() {
  gRT->SetVariable(kVgaNotFoundVariable.name, &kVgaNotFoundVariable.guid, EFI_VARIABLE_NON_VOLATILE,
                   0, nullptr);
  const auto setup = ReadRecordVariable<SETUP_DATA>();
  gBootModeAtSetupStart = setup ? setup->bootMode : BootMode::Compatible;
  gForceCsmPresent = static_cast<bool>(GetEfiVariable<uint8_t>(kForceCsmVariable));
  auto watch = WatchProtocol(kBootModeReadyGuid, DeriveBootModeSettings);
  if (!watch) return watch.Status();
  watch->Release();
  return EFI_SUCCESS;
}

void EFIAPI DeriveBootModeSettings(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  const ByteSpan setupValue = CachedValue(SETUP_DATA::kName, SETUP_DATA::kGuid);
  const ByteSpan secureBoot = CachedValue(u"SecureBootSetup", kSecureBootSetupGuid);
  if (secureBoot.empty() || setupValue.size() < sizeof(SETUP_DATA)) return;

  auto setup = RecordFrom<SETUP_DATA>(setupValue);
  if (setup.chosenBootMode != BootMode::Automatic) {
    setup.bootMode = setup.chosenBootMode;
  } else {
    setup.bootMode =
        secureBoot.front() == kSecureBootOn ? BootMode::UefiOnly : BootMode::Compatible;
    setup.launchPolicies = kUefiOnlyPolicies;
    if (gForceCsmPresent) setup.bootMode = BootMode::Compatible;
  }
  CopyBytes(setupValue, BytesOf(setup));

  if (gBootModeAtSetupStart == BootMode::UefiOnly && setup.bootMode == BootMode::Compatible) {
    DeleteVariable(kDefaultBootOrder);
    DeleteVariable(kDefaultLegacyDevOrder);
  }
}

}  // namespace qx
