// Driver Health: shows what drivers report about the health of their controllers, carries out the
// action that each report asks for, and lets the boot launch repair a device before trying again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/model/setup_control.h"
#include "runtime/device_path.h"
#include "uefi/driver_health.h"

namespace qx {

// One controller, or one of its children, that the current driver reports a status for.
struct DRIVER_HEALTH_ENTRY {
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE child = nullptr;  // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
};

// The entries of the driver whose list was built last, in the order they were found.
extern std::vector<DRIVER_HEALTH_ENTRY> gDriverHealthList;
extern EFI_DRIVER_HEALTH_PROTOCOL* gDriverHealthProtocol;
extern EFI_HANDLE gDriverHealthDriverHandle;

// The label of the n-th handle that carries Driver Health (from 0): its name and overall status.
// The labels' own words are in `language`, or in the current one when it is empty.
std::optional<std::u16string> GetDriverHealthDriverText(size_t n, std::string_view language = {});

// Makes the n-th such driver the current one and appends an entry for every controller and child
// that it reports a status for. Returns how many were appended.
uint16_t BuildDriverHealthList(size_t n);

// Builds the list anew and stores its length in "DrvHealthCtrlCnt".
EFI_STATUS RefreshDriverHealthList(size_t n);

// The label of one entry: its name and its status, which is read again.
std::optional<std::u16string> GetDriverHealthControllerText(DRIVER_HEALTH_ENTRY& entry,
                                                            std::string_view language = {});

// Shows the texts of a list that ends with a null HII handle, at most the first 15.
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);

// Acts on the n-th entry for the control that the user chose: repairs, opens the driver's form
// under the control's page, reconnects the controller or restarts the machine.
EFI_STATUS RunDriverHealthAction(SETUP_CONTROL& control, size_t n);

// Whether `target` opened a protocol of `controller`, directly or through a chain of drivers.
bool IsControllerManagedBy(EFI_HANDLE controller, EFI_HANDLE target);

// Whether a driver that carries Driver Health manages the device.
bool IsDeviceManagedByDriverHealth(EFI_HANDLE device);

// EFI_SUCCESS when the driver of the device now reports it healthy, so that a boot is worth another
// try; EFI_UNSUPPORTED when no driver looks after its health or the repair did not help.
EFI_STATUS RepairBootDeviceHealth(const DevicePath& path);

}  // namespace qx
