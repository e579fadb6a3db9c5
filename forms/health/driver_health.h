// Driver Health: lets a driver repair a device that it reports as unwell.
#pragma once

#include "runtime/device_path.h"

namespace qx {

// EFI_SUCCESS when the driver of the device now reports it healthy, so that a boot is worth another
// try; EFI_UNSUPPORTED when no driver looks after its health.
// SEAM: driver health
inline EFI_STATUS RepairBootDeviceHealth(const DevicePath&) {
  return EFI_UNSUPPORTED;
}

}  // namespace qx
