// The device class of a boot option, which picks the icon of its entry in the "Boot Order"
// popup.
#pragma once

#include <cstdint>

#include "runtime/device_path.h"

namespace qx {

enum class BOOT_OPTION_CLASS : uint8_t {
  Floppy = 1,    // A legacy floppy.
  HardDisk = 2,  // A hard disk, and anything that is none of the others.
  CdRom = 3,     // A legacy CD-ROM, or a media CD-ROM node first in the path.
  Usb = 5,       // A legacy USB device.
};

BOOT_OPTION_CLASS ClassifyDevicePath(const DevicePath& path);

// An option number without a record (one deleted in setup, or named by BootOrder alone) is a
// hard disk.
BOOT_OPTION_CLASS ClassifyBootOption(uint16_t optionNumber);

}  // namespace qx
