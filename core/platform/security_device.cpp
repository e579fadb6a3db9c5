#include "core/platform/security_device.h"

#include "core/platform/board_setup.h"
#include "core/variables/variable_cache.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/board/platform_services.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

constexpr VariableId kPcrBitmapVariable{u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid};
constexpr size_t kPcrBitmapSize = 20;
constexpr size_t kPcrBanks = 5;

// The access register of the device's locality 0 reads all ones when no device answers.
constexpr uint8_t kNobodyAnswers = 0xFF;

// Which byte of the device's record goes to which field of "Setup", in the order of writing.
constexpr struct {
  size_t setupOffset;
  size_t dataIndex;
} kCopiedFields[] = {
    {offsetof(SETUP_DATA, securityDevice.deviceKind), 19},
    {offsetof(SETUP_DATA, securityDevice.interfaceKind), 3},
    {offsetof(SETUP_DATA, securityDevice.enabled), 4},
    {offsetof(SETUP_DATA, securityDevice.error), 8},
    {offsetof(SETUP_DATA, securityDevice.operation), 9},
    {offsetof(SETUP_DATA, securityDevice.hardwareState), 10},
    {offsetof(SETUP_DATA, securityDevice.enabledStatus), 11},
    {offsetof(SETUP_DATA, securityDevice.activeStatus), 12},
    {offsetof(SETUP_DATA, securityDevice.ownedStatus), 13},
    {offsetof(SETUP_DATA, securityDevice.hidden), 14},
};
constexpr size_t kNotFoundOffset = offsetof(SETUP_DATA, securityDevice.notFound);
constexpr size_t kHashPolicyOffset = offsetof(SETUP_DATA, securityDevice.hashPolicy);
constexpr size_t kHashPolicyIndex = 23;
constexpr size_t kPcrBanksOffset = offsetof(SETUP_DATA, securityDevice.pcrBanks);

EFI_STATUS SetSetupByte(size_t offset, uint8_t value) {
  return SetVariableCacheRange(variable_index::kSetup, offset, BytesOf(value));
}

}  // namespace

EFI_STATUS UpdatePcrBitmap() {
  if (!LocateProtocol<BOARD_SETUP_PROTOCOL>()) return EFI_NOT_FOUND;
  const Bytes setupValue = GetCachedSetupVariable(variable_index::kSetup);
  if (setupValue.size() < sizeof(SETUP_DATA)) return EFI_NOT_FOUND;
  const auto setup = RecordFrom<SETUP_DATA>(setupValue);

  uint8_t banks = 0;
  if (const auto bitmap = ReadVariableAllocated(kPcrBitmapVariable);
      bitmap && bitmap->size() >= kPcrBitmapSize) {
    banks = bitmap->front();
  }
  const bool noDevice =
      setup.securityDeviceSupport != 0 &&
      hardware::ReadMmio(kSecurityDeviceLocalityZero, hardware::Width::Byte) == kNobodyAnswers;

  const auto* device = LocateProtocol<SECURITY_DEVICE_DATA_PROTOCOL>();
  if (!device) return EFI_NOT_FOUND;
  const uint8_t* data = device->Data;

  EFI_STATUS status = EFI_SUCCESS;
  for (const auto& [setupOffset, dataIndex] : kCopiedFields) {
    status = SetSetupByte(setupOffset, data[dataIndex]);
  }
  status = SetSetupByte(kNotFoundOffset, noDevice ? 1 : 0);
  status = SetSetupByte(kHashPolicyOffset, data[kHashPolicyIndex]);
  for (size_t bank = 0; bank < kPcrBanks; ++bank) {
    status = SetSetupByte(kPcrBanksOffset + bank, banks & (1u << bank));
  }
  return status;
}

}  // namespace qx
