// A short text that tells a person which device a path leads to.
#pragma once

#include <string>

#include "runtime/device_path.h"

namespace qx {

// One piece for each node, such as "PCI(1F|2)\", cut to 511 characters in all.
std::u16string DevicePathToDisplayText(const DevicePath& path);

}  // namespace qx
