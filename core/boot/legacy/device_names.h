// The names under which setup and the boot menus show legacy boot devices.
#pragma once

#include <optional>
#include <string>

#include "core/boot/legacy/bbs_table.h"

namespace qx {

// The device's own description, or else its place and type; then its size. At most 50 characters.
std::u16string GetLegacyDeviceName(const BbsInfo& bbs, uint16_t index);

// The place that the last bus on the device's path gives it, such as "USB 2".
std::optional<std::u16string> GetBbsDevicePathName(const BbsInfo& bbs, uint16_t index);

}  // namespace qx
