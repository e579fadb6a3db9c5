// The board's chipset as the driver reaches it through the hardware seam (runtime/hardware.h):
// the addresses of the registers that it reads or writes itself, and the identities of the chipset
// functions that it treats apart. A port sets them to what its chipset has; the reference board's
// seam (board/hardware) simulates the ones that the emulator lacks.
#pragma once

#include <iterator>

#include "uefi/base.h"
#include "uefi/board/setup_prompts.h"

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
// The bus-0 bridges behind which the chipset can hang, by their configuration space's offset in
// the window, in the order of the bridge index that CHIPSET_BRIDGE_INFO_PROTOCOL reports.
inline constexpr uint32_t kChipsetBridgeFunctions[] = {
    0x11000, 0x12000, 0x13000, 0x14000, 0x15000, 0x9000,  0xA000,  0xB000,  0xC000,  0xD000,
    0xE000,  0xF000,  0x19000, 0x1A000, 0x1B000, 0x1C000, 0x1D000, 0x1E000, 0x1F000, 0x21000};

// The memory controller, in the configuration spaces of the processor's functions. Which family
// of controller the processor has, its kind, is the low four bits of a hardware-monitor register.
inline constexpr uint8_t kDirectMemoryController = 1;
// The other families reach their controller through the system-management network.
constexpr bool IsNetworkMemoryController(uint8_t kind) {
  return kind >= 2 && kind <= 5;
}
// Some of those read channel A in the unit that the others read as channel B.
constexpr bool MemoryChannelsExchanged(uint8_t kind) {
  return kind == 2 || kind == 5;
}

// The direct controller: one register set per controller, the one that the select register's low
// bits choose. Channel A is controller 0, channel B controller 1.
inline constexpr uint64_t kMemoryControllerSelect = kPciExpressWindow + 0xC110C;
inline constexpr uint32_t kMemoryControllerSelectMask = 7;
inline constexpr uint32_t kMemoryController1SelectClear = 6;
inline constexpr uint32_t kMemoryController1Select = 1;
// A selected controller has memory when either of these is not 0.
inline constexpr uint64_t kMemoryChipSelectBase0 = kPciExpressWindow + 0xC2040;
inline constexpr uint64_t kMemoryChipSelectBase2 = kPciExpressWindow + 0xC2048;
// The controller's indexed registers: write the index, wait for the ready bit, read the data.
inline constexpr uint64_t kMemoryIndirectIndex = kPciExpressWindow + 0xC2098;
inline constexpr uint64_t kMemoryIndirectData = kPciExpressWindow + 0xC209C;
inline constexpr uint32_t kMemoryIndirectReady = 1u << 31;

// The system-management network: write an address to the index, read its register at the data.
inline constexpr uint64_t kNetworkIndex = kPciExpressWindow + 0xB8;
inline constexpr uint64_t kNetworkData = kPciExpressWindow + 0xBC;
// Each channel's controller is a unit of the network; its registers are offsets in the unit.
inline constexpr uint32_t kMemoryChannelUnitA = 0x50000;
inline constexpr uint32_t kMemoryChannelUnitB = 0x150000;
// A unit's channel has memory when the low bits of this register are not 0.
inline constexpr uint32_t kMemoryUnitPopulated = 0x200;
inline constexpr uint32_t kMemoryUnitPopulatedMask = 0x7F;

// The timing registers, by the prompt of the board's row that shows them: the value is
// (register >> shift) & mask. A shift of kMemoryBothChannels marks a register that holds both
// channels, channel A in its low bits.
struct MEMORY_TIMING_REGISTER {
  EFI_STRING_ID prompt;
  uint32_t address;
  uint32_t mask;
  uint32_t shift;
};
inline constexpr uint32_t kMemoryBothChannels = 0xFFFFFFFF;

// The direct controller's, at offsets in the configuration window; then its indexed registers,
// by their index; then those of the network's units, at offsets in a channel's unit. The prompts
// that setup_prompts.h names are those of the reference board's rows; the numbered ones belong to
// timings that its forms leave out, and a board that adds such a row gives its prompt that id.
inline constexpr MEMORY_TIMING_REGISTER kControllerTimingRegisters[] = {
    {kCasLatencyPrompt, 0xC2200, 0x1F, 0},
    {2055, 0xC2200, 0x3F, 8},
    {kRowPrechargePrompt, 0xC2200, 0x3F, 16},
    {kRowActiveTimePrompt, 0xC2200, 0x3F, 24},
    {kLooseTimingPrompt, 0xC2094, 0x1, 20},
    {2061, 0xC2204, 0x3F, 0},
    {2160, 0xC2204, 0x1F, 8},
    {2162, 0xC2204, 0x1F, 16},
    {kRowCycleTimePrompt, 0xC2204, 0x1F, 24},
    {2063, 0xC2208, 0xFF, 0},
    {2170, 0xC2208, 0x1F, 16},
    {2158, 0xC220C, 0x3F, 0},
    {2164, 0xC220C, 0x1F, 8},
    {2166, 0xC220C, 0x1F, 16},
    {kBothChannelsWordPrompt, 0xC22A0, 0x7FF, kMemoryBothChannels},
    {2180, 0xC2210, 0xF, 0},
    {2182, 0xC2210, 0xF, 8},
    {2184, 0xC2210, 0xF, 16},
    {2186, 0xC2210, 0xF, 24},
    {2188, 0xC2214, 0xF, 0},
    {2190, 0xC2214, 0xF, 8},
    {2192, 0xC2214, 0xF, 16},
    {2194, 0xC2214, 0xF, 24},
    {2196, 0xC2218, 0x3F, 0},
    {2223, 0xC2218, 0x3F, 8},
    {2225, 0xC2218, 0x3F, 16},
    {2227, 0xC2218, 0x3F, 24},
    {2229, 0xC221C, 0x1F, 0},
    {2221, 0xC221C, 0x1F, 8},
    {2231, 0xC221C, 0x1F, 16},
    {2233, 0xC221C, 0x1F, 24},
    {2235, 0xC2220, 0xFF, 0},
    {2237, 0xC2220, 0xFF, 8},
    {2239, 0xC2220, 0xFF, 16},
    {2241, 0xC2224, 0xFF, 0},
    {2243, 0xC2224, 0xFF, 8},
    {kBothChannelsBytePrompt, 0xC2228, 0xFF, kMemoryBothChannels},
    {2249, 0xC222C, 0xFF, 24},
};
static_assert(std::size(kControllerTimingRegisters) == 38);

inline constexpr MEMORY_TIMING_REGISTER kControllerIndexedRegisters[] = {
    {kFirstDriveStrengthPrompt, 0x3041, 0x3F, 0},
    {kFirstDriveStrengthPrompt + 1, 0x209041, 0x3F, 0},
    {kFirstDriveStrengthPrompt + 2, 0x4041, 0x3F, 0},
    {kLastDriveStrengthPrompt, 0x102041, 0x3F, 0},
    {kFirstTerminationPrompt, 0x10041, 0x7F, 0},
    {kFirstTerminationPrompt + 1, 0x18041, 0x7F, 0},
    {kLastTerminationPrompt, 0x1B04D, 0xF, 0},
};

inline constexpr MEMORY_TIMING_REGISTER kNetworkTimingRegisters[] = {
    {kCasLatencyPrompt, 0x204, 0x3F, 0},
    {kRowPrechargePrompt, 0x204, 0x3F, 16},
    {kRowActiveTimePrompt, 0x204, 0x7F, 8},
    {kRowToReadDelayPrompt, 0x208, 0x3F, 0},
    {kRowToWriteDelayPrompt, 0x208, 0x3F, 8},
    {kRowCycleTimePrompt, 0x208, 0xFF, 16},
    {2162, 0x208, 0x1F, 24},
    {2251, 0x20C, 0xFF, 0},
    {2253, 0x20C, 0x3F, 8},
    {2255, 0x20C, 0x3F, 16},
    {2257, 0x210, 0xFF, 0},
    {2259, 0x210, 0x1F, 16},
    {2261, 0x214, 0x1F, 0},
    {2263, 0x214, 0x1F, 8},
    {2265, 0x21C, 0xFFF, 20},
    {2267, 0x218, 0x3F, 0},
    {2269, 0x218, 0x3F, 8},
    {2271, 0x260, 0x7FF, 0},
    {2273, 0x260, 0x7FF, 11},
    {2275, 0x260, 0x3FF, 22},
    {2277, 0x220, 0xF, 0},
    {2279, 0x220, 0xF, 8},
    {2281, 0x220, 0xF, 16},
    {2283, 0x220, 0xF, 24},
    {2285, 0x224, 0xF, 0},
    {2287, 0x224, 0xF, 8},
    {2289, 0x224, 0xF, 16},
    {2291, 0x224, 0xF, 24},
    {2293, 0x228, 0x3F, 0},
    {2295, 0x228, 0x3F, 8},
    {2297, 0x228, 0x3F, 16},
};
static_assert(std::size(kNetworkTimingRegisters) == 31);
