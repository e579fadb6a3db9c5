// Names a volume after the drive that it is on.
#pragma once

#include <string>

#include "runtime/device_path.h"

namespace qx {

// Such as "QEMU HARDDISK, Partition 1".
std::u16string DescribeVolume(const DevicePath& volume);

}  // namespace qx
