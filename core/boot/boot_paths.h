// Finds the devices that the short forms of a boot option's path stand for.
#pragma once

#include <optional>

#include "runtime/device_path.h"
#include "runtime/result.h"

namespace qx {

// An image that the platform refuses to run is unloaded again.
Result<EFI_HANDLE> LoadBootImage(const DevicePath& path);

bool IsPartition(EFI_HANDLE handle);
bool StartsWithHardDriveNode(const DevicePath& path);

// The full path of the partition that the first node describes, with the other nodes behind it.
std::optional<DevicePath> ExpandHardDrivePath(const DevicePath& shortPath);

// For a path that starts with a USB class or WWID node: the first volume of a matching device whose
// default loader can be loaded. Null otherwise.
EFI_HANDLE LoadFromUsbClassPath(const DevicePath& path);

}  // namespace qx
