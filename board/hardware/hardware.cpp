// The hardware seam of the reference board. What the emulator has is passed on to it; what a
// desktop board has beyond that is simulated here:
// - the processor reports a signature and package of the family whose tables the board carries;
// - the processor's PCI configuration window (kPciExpressWindow) leads to the emulator's own;
// - the chipset's SATA function behind its bridge names the chipset as its maker;
// - the memory controller's system-management network answers with the timings of one channel,
//   in the unit that a controller with exchanged channels reads as its first;
// - the fan-mode switch registers hold what was last written.
#include <iterator>

#include "runtime/hardware/instructions.h"
#include "uefi/board/chipset_registers.h"

namespace qx::hardware {
namespace {

constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
constexpr uint32_t kBoardSignature = 0x00660F11;
constexpr uint32_t kPackageShift = 28;
constexpr uint32_t kBoardPackage = 2;
constexpr uint32_t kPackageMask = (1u << kPackageShift) - 1;

constexpr uint64_t kEmulatorWindow = 0xB0000000;
// 64 buses: a window of 256 would reach over the flash at 0xFF000000.
constexpr uint64_t kWindowSize = 64ull << 20;
constexpr uint64_t kRegisterMask = 0xFFF;

// The kind that the board's hardware monitor reports exchanges the channels.
constexpr uint32_t kFirstChannelUnit = kMemoryChannelUnitB;

constexpr uint32_t kEmulatorSata = 0x29228086;
constexpr uint32_t kChipsetSata = kChipsetSataIdentities[2];

// The populated channel's registers, by their offset in its unit.
struct NetworkRegister {
  uint32_t offset;
  uint32_t value;
};
constexpr NetworkRegister kFirstChannel[] = {
    {kMemoryUnitPopulated, 0x00000001},
    {0x204, 0x00122610},  // CAS latency 16, row active time 38, row precharge 18.
    {0x208, 0x00381212},  // Row to read and to write 18, row cycle time 56.
    {0x21C, 0x23400000},
    {0x260, 0x0C83020C},
};

uint32_t gNetworkAddress = 0;
uint32_t gFanModeSet = 0;
uint32_t gFanModeClear = 0;

uint32_t NetworkRead() {
  for (const NetworkRegister& entry : kFirstChannel) {
    if (gNetworkAddress == kFirstChannelUnit + entry.offset) return entry.value;
  }
  return 0;
}

bool InWindow(uint64_t address) {
  return address >= kPciExpressWindow && address < kPciExpressWindow + kWindowSize;
}

// A SATA function 1 of device 0 behind a bridge stands for the chipset's own controller.
uint32_t WindowRead(uint64_t address, Width width) {
  const uint64_t offset = address - kPciExpressWindow;
  const uint32_t value = instructions::ReadMmio(kEmulatorWindow + offset, width);
  const bool chipsetSata = (offset >> kPciExpressBusShift) != 0 &&
                           ((offset >> kPciExpressDeviceShift) & 0x1F) == 0 &&
                           ((offset >> kPciExpressFunctionShift) & 7) == 1 &&
                           (offset & kRegisterMask) == 0 && width == Width::Dword;
  return chipsetSata && value == kEmulatorSata ? kChipsetSata : value;
}

}  // namespace

uint32_t ReadPort(uint16_t port, Width width) {
  return instructions::ReadPort(port, width);
}

void WritePort(uint16_t port, uint32_t value, Width width) {
  instructions::WritePort(port, value, width);
}

uint32_t ReadMmio(uint64_t address, Width width) {
  if (address == kNetworkData) return NetworkRead();
  if (address == kNetworkIndex) return gNetworkAddress;
  if (address == kFanModeSetRegister) return gFanModeSet;
  if (address == kFanModeClearRegister) return gFanModeClear;
  if (InWindow(address)) return WindowRead(address, width);
  return instructions::ReadMmio(address, width);
}

void WriteMmio(uint64_t address, uint32_t value, Width width) {
  if (address == kNetworkIndex) {
    gNetworkAddress = value;
  } else if (address == kFanModeSetRegister) {
    gFanModeSet = value;
  } else if (address == kFanModeClearRegister) {
    gFanModeClear = value;
  } else if (InWindow(address)) {
    // The board's own configuration writes go nowhere; the emulator's devices are the platform's.
    (void)value;
  } else {
    instructions::WriteMmio(address, value, width);
  }
}

uint64_t ReadMsr(uint32_t index) {
  return instructions::ReadMsr(index);
}

void WriteMsr(uint32_t index, uint64_t value) {
  instructions::WriteMsr(index, value);
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result = instructions::Cpuid(leaf, subleaf);
  if (leaf == kExtendedSignatureLeaf) {
    result.eax = kBoardSignature;
    result.ebx = (result.ebx & kPackageMask) | kBoardPackage << kPackageShift;
  }
  return result;
}

uint64_t ReadTimeStampCounter() {
  return instructions::ReadTimeStampCounter();
}

void Halt() {
  instructions::Halt();
}

}  // namespace qx::hardware
