// Tests of the processor and of storage controllers that the front end and the board members use.
#pragma once

#include <cstdint>

#include "uefi/device_path.h"

namespace qx {

struct ProcessorSignature {
  uint32_t extendedSignature;  // EAX of CPUID 0x80000001.
  uint32_t packageType;        // Bits 28 to 31 of its EBX.
};
ProcessorSignature ReadProcessorSignature();

// Family 0x17, model 8.
bool IsCpuFamily17Model8();

// The controller that the path leads to, by its class code in PCI configuration space.
bool IsSataOrNvmeController(const EFI_DEVICE_PATH_PROTOCOL* path);

}  // namespace qx
