#include "core/platform/engine_members.h"

#include "core/boot/boot_popup.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/ata_devices.h"

namespace qx {
namespace {

constexpr EFI_GUID kBootMenuVariableGuid = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;
constexpr VariableId kBbsPopupCalledVariable{u"BbsPopupCalled", kBootMenuVariableGuid};
constexpr VariableId kLastBootVariable{u"LastBoot", kBootMenuVariableGuid};
constexpr uint32_t kBbsPopupCalledMark = 0x55AA55AA;

// IDENTIFY DEVICE words and bits.
constexpr size_t kSataCapabilitiesWord = 76;
constexpr uint16_t kNotSata = 0xFFFF;
constexpr size_t kSataFeaturesWord = 78;
constexpr uint16_t kSettingsPreservationSupported = 1 << 6;
constexpr size_t kSecurityStatusWord = 128;
constexpr uint16_t kSecurityEnabled = 1 << 1;
constexpr uint16_t kSecurityLocked = 1 << 2;

constexpr uint8_t kSetFeatures = 0xEF;
constexpr uint8_t kDisableSataFeature = 0x90;
constexpr uint16_t kSoftwareSettingsPreservation = 6;

bool KeepsSecuredSettings(const ATA_DEVICE_RECORD& device) {
  const uint16_t security = device.Identify[kSecurityStatusWord];
  return device.Identify[kSataCapabilitiesWord] != kNotSata &&
         (device.Identify[kSataFeaturesWord] & kSettingsPreservationSupported) &&
         (security & kSecurityEnabled) && !(security & kSecurityLocked);
}

}  // namespace

void SetBbsPopupCalled() {
  WriteVariable(kBbsPopupCalledVariable, kVolatileBootVariable, BytesOf(kBbsPopupCalledMark));
  LaunchBootPopupChoice();
}

void ClearLastBoot() {
  DeleteVariable(kLastBootVariable);
}

void DisableAtaSettingsPreservation() {
  for (EFI_HANDLE handle : LocateHandles(ATA_DEVICE_LIST_PROTOCOL::kGuid)) {
    auto* list = HandleProtocol<ATA_DEVICE_LIST_PROTOCOL>(handle);
    if (!list) continue;
    for (ATA_DEVICE_RECORD* device = list->First; device; device = device->Next) {
      if (!KeepsSecuredSettings(*device)) continue;
      ATA_COMMAND_BLOCK command{.Features = kDisableSataFeature,
                                .SectorCount = kSoftwareSettingsPreservation,
                                .Command = kSetFeatures};
      list->SendCommand(device, &command);
    }
  }
}

}  // namespace qx
