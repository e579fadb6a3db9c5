// Numbers the devices of the BBS table in the order in which a legacy boot is to try them.
#pragma once

#include <span>

#include "core/boot/boot_option.h"

namespace qx {

// The groups of the legacy options in `restOfOrder`, or of `option` alone when that is empty.
void SetBbsPrioritiesFromBootOrder(const BOOT_OPTION& option,
                                   std::span<const uint16_t> restOfOrder);

// One device of the option's group first, and all others after it in the order of BootOrder.
EFI_STATUS PrioritizeLegacyDevice(const BOOT_OPTION& option, size_t position);

}  // namespace qx
