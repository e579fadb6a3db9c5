// The board's chipset as the driver reaches it through the hardware seam (runtime/hardware.h):
// the addresses of the registers that it reads or writes itself, and the identities of the chipset
// functions that it treats apart. A port sets them to what its chipset has; the reference board's
// seam (board/hardware) simulates the ones that the emulator lacks.
#pragma once

#include "uefi/base.h"

// The memory-mapped PCI express configuration window: a function's space lies at
// window + bus << 20 + device << 15 + function << 12.
inline constexpr uint64_t kPciExpressWindow = 0xF8000000;
inline constexpr uint32_t kPciExpressBusShift = 20;
inline constexpr uint32_t kPciExpressDeviceShift = 15;
inline constexpr uint32_t kPciExpressFunctionShift = 12;

// The fan-mode switch: writing a fan's bit to the first register sets it, to the second clears it.
inline constexpr uint64_t kFanModeSetRegister = 0xFEC30000;
inline constexpr uint64_t kFanModeClearRegister = 0xFEC30008;

// The access register of the security device's locality 0, where the PC puts it.
inline constexpr uint64_t kSecurityDeviceLocalityZero = 0xFED40000;

// The chipset's SATA controllers, by the first dword of their configuration space: the device id
// above the vendor id. Their connectors are wired to the channels in an order of their own.
inline constexpr uint32_t kChipsetSataIdentities[] = {0x43B51022, 0x43B61022, 0x43B71022,
                                                      0x43B81022, 0x43C81022};
// A further chipset function that reports a storage class without leading to drives.
inline constexpr uint32_t kChipsetStorageBridgeIdentity = 0x43BD1022;
