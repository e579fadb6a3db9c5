#include "core/platform/processor.h"

#include <algorithm>

#include "runtime/hardware.h"
#include "runtime/services.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/pci_io.h"

namespace qx {
namespace {

constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
constexpr uint32_t kPackageTypeShift = 28;
constexpr uint32_t kFamilyModelMask = 0x00FF0FF0;
constexpr uint32_t kFamily17Model8 = 0x00800F80;

constexpr size_t kDeviceMask = 0x1F;
constexpr size_t kFunctionMask = 0x7;
constexpr uint64_t kIdentifierOffset = 0x00;
constexpr uint64_t kClassOffset = 0x0A;

constexpr uint16_t kSataClass = 0x0106;
constexpr uint16_t kNvmeClass = 0x0108;

uint64_t ConfigurationAddress(size_t bus, size_t device, size_t function) {
  return kPciExpressWindow + (uint64_t{bus} << kPciExpressBusShift) +
         (uint64_t{device & kDeviceMask} << kPciExpressDeviceShift) +
         (uint64_t{function & kFunctionMask} << kPciExpressFunctionShift);
}

}  // namespace

ProcessorSignature ReadProcessorSignature() {
  const auto result = hardware::Cpuid(kExtendedSignatureLeaf);
  return {result.eax, result.ebx >> kPackageTypeShift};
}

bool IsCpuFamily17Model8() {
  return (ReadProcessorSignature().extendedSignature & kFamilyModelMask) == kFamily17Model8;
}

bool IsSataOrNvmeController(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE handle = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL* remaining = path;
  if (!path || EFI_ERROR(gBS->LocateDevicePath(&EFI_PCI_IO_PROTOCOL::kGuid, &remaining, &handle))) {
    return false;
  }
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
  size_t segment = 0, bus = 0, device = 0, function = 0;
  if (!pci || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) return false;

  const uint64_t base = ConfigurationAddress(bus, device, function);
  const auto kind =
      static_cast<uint16_t>(hardware::ReadMmio(base + kClassOffset, hardware::Width::Word));
  if (kind != kSataClass && kind != kNvmeClass) return false;
  if (device == 0 && function == 1) {
    // Function 1 of device 0 on the chipset reports a storage class without being a drive's.
    const uint32_t identifier = hardware::ReadMmio(base + kIdentifierOffset);
    if (identifier == kChipsetStorageBridgeIdentity ||
        std::ranges::find(kChipsetSataIdentities, identifier) != std::end(kChipsetSataIdentities)) {
      return false;
    }
  }
  return true;
}

}  // namespace qx
