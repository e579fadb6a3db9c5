// The board's stand-in for a device that needs repairing: when the variable "SimulateHealthFault"
// holds a byte other than 0, it makes one controller, reports it through Driver Health as needing a
// repair, and reports it healthy once repaired. Without the variable it installs nothing.
#include "runtime/device_path.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/component_name.h"
#include "uefi/driver_health.h"

namespace qx {
namespace {

constexpr EFI_GUID kRepairableDeviceGuid = "B15AE7F6-DE80-4DAF-B611-8ACE3B014FD9"_guid;
constexpr VariableId kSimulateFaultVariable{u"SimulateHealthFault", kRepairableDeviceGuid};

EFI_HANDLE gController = nullptr;
DevicePath gControllerPath;  // The firmware keeps the pointer to it.
EFI_DRIVER_HEALTH_STATUS gStatus = EfiDriverHealthStatusRepairRequired;

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller,
                                  EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
                                  EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
  if (!status || child || (controller && controller != gController)) return EFI_UNSUPPORTED;
  *status = gStatus;
  if (messages) *messages = nullptr;
  if (form) *form = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY*) {
  if (controller != gController || child) return EFI_UNSUPPORTED;
  gStatus = EfiDriverHealthStatusHealthy;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, const char16_t** name) {
  *name = u"Repairable Device Driver";
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE controller,
                                    EFI_HANDLE child, const char*, const char16_t** name) {
  if (controller != gController || child) return EFI_UNSUPPORTED;
  *name = u"Repairable Device";
  return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL gDriverHealth{GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL gNames{GetDriverName, GetControllerName, "en-US;en"};

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const auto fault = GetEfiVariable<uint8_t>(kSimulateFaultVariable);
  if (!fault || *fault == 0) return EFI_SUCCESS;

  gControllerPath.AppendNode(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kRepairableDeviceGuid));
  EFI_STATUS status = gBS->InstallProtocolInterface(
      &gController, &EFI_DEVICE_PATH_PROTOCOL::kGuid, EFI_NATIVE_INTERFACE,
      const_cast<EFI_DEVICE_PATH_PROTOCOL*>(gControllerPath.Get()));
  if (EFI_ERROR(status)) return status;
  status = InstallProtocol(image, gNames);
  if (EFI_ERROR(status)) return status;
  return InstallProtocol(image, gDriverHealth);
}

}  // namespace qx
