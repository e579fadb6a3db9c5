/*
 * Keeps five text buffers, one for each storage slot, and fills them with a label and the disk
 * found there. A build first writes "N/A" into every slot, then walks the handles that carry disk
 * information. For each disk the device path tells whether it hangs on the chipset bridge or on
 * the processor's own controller, and the channel and device numbers are then turned into a slot
 * index. The buffers are allocated once and rewritten in place, so an address handed out by
 * BoardGetStorageText stays good over a later build.
 */
#include "frontend/board/storage_list.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/platform/processor.h"
#include "frontend/board/ata_identify.h"
#include "frontend/board/board_texts.h"
#include "runtime/device_path.h"
#include "runtime/format.h"
#include "runtime/hardware.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "uefi/board/chipset_bridge_info.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/disk_info.h"
#include "uefi/pci_root_bridge_io.h"

namespace qx {
namespace {

constexpr uint8_t kMessagingPath = 3;
constexpr uint8_t kSataNode = 0x12;
constexpr uint8_t kHardwarePath = 1;
constexpr uint8_t kPciNode = 1;
constexpr size_t kPciNodeFunction = 4;
constexpr size_t kPciNodeDevice = 5;

constexpr uint64_t kSecondaryBus = 0x19;
constexpr uint8_t kSubClass = 0x0A;
constexpr uint8_t kIdeSubClass = 1;
constexpr uint8_t kM2Slot = 4;
constexpr uint8_t kSecondIdeFunction = 5;
constexpr size_t kIdentifySize = 512;

// One row of a processor table: the signature and package are the key, the PCI device and function
// the result.
struct Location {
  uint32_t signature;
  uint32_t package;
  uint8_t device;
  uint8_t function;
};

constexpr uint32_t kSignature66 = 0x00660F00;
constexpr uint32_t kSignature80 = 0x00800F00;
constexpr uint32_t kSignature81 = 0x00810F00;
constexpr uint32_t kSignature82 = 0x00820F00;
constexpr uint32_t kSignature818 = 0x00810F80;
constexpr uint32_t kSignature87 = 0x00870F00;
// Drops the low eight bits, so that processors differing only there share a row: 0x00800F11 is
// looked up as 0x00800F00.
constexpr uint32_t kSignatureMask = 0x0FFF0F00;

// For the first row only its presence counts; PlaceOf compares that processor's disks with
// kOwnSataDevice66 instead of the device given here.
constexpr Location kSataLocations[] = {{kSignature66, 2, 0, 0},
                                       {kSignature80, 2, 8, 1},
                                       {kSignature81, 2, 8, 2},
                                       {kSignature87, 2, 8, 3}};
constexpr Location kChipsetBridges[] = {{kSignature66, 2, 2, 4},  {kSignature80, 2, 1, 3},
                                        {kSignature81, 2, 1, 2},  {kSignature82, 2, 1, 2},
                                        {kSignature818, 2, 1, 2}, {kSignature87, 2, 1, 3}};
// The processor of the first row reaches its SATA controller at this function.
constexpr uint8_t kOwnSataDevice66 = 0x11;

// Indexed by the channel and holding port numbers from 1. Channel 4 is port 3, slot index 2;
// channel 2 is port 5, slot index 4, the M.2 slot. Ports 6 to 8 have no slot and are dropped by
// the range check in ListDisk.
constexpr uint8_t kChipsetPortMap[] = {1, 2, 5, 6, 3, 4, 7, 8};

// The channel on which the processor's own path leads to the M.2 slot.
uint32_t M2Channel(uint32_t signature) {
  switch (signature) {
    case kSignature80: return 3;
    case kSignature66:
    case kSignature81: return 1;
    case kSignature87: return 5;
    // No channel has this number, so the comparison in ListDisk never picks the M.2 slot.
    default: return UINT32_MAX;
  }
}

// The list owns these buffers; an entry is null until the first build allocates it.
std::array<char16_t*, kStoragePortCount> gStorageTexts{};

std::u16string SlotText(std::u16string_view label, std::u16string_view value) {
  std::u16string text(kGreyEscape);
  text += label;
  text += kValueEscape;
  text += value;
  return text;
}

std::u16string PortLabel(size_t index) {
  return Format(u"SATA6G_%d: ", index + 1);
}

// The slot must already be allocated. At most 127 units are copied, the colour escapes included;
// filling the whole buffer with zeros first ends the text and removes the rest of a longer earlier
// one.
void SetSlot(size_t index, const std::u16string& text) {
  char16_t* slot = gStorageTexts[index];
  const size_t length = std::min(text.size(), kStorageTextUnits - 1);
  std::fill_n(slot, kStorageTextUnits, u'\0');
  std::copy_n(text.data(), length, slot);
}

std::optional<Location> Find(std::span<const Location> table, uint32_t signature,
                             uint32_t package) {
  for (const Location& row : table) {
    if (row.signature == signature && row.package == package) return row;
  }
  return std::nullopt;
}

uint8_t PciByte(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& pci, uint8_t bus, uint8_t device, uint8_t function,
                uint8_t offset) {
  uint8_t value = 0;
  if (EFI_ERROR(pci.Pci.Read(&pci, EfiPciWidthUint8, EFI_PCI_ADDRESS(bus, device, function, offset),
                             1, &value))) {
    // Zero differs from kIdeSubClass, so a controller that cannot be read is handled as not being
    // in IDE mode.
    value = 0;
  }
  return value;
}

// The offset addresses a bridge's configuration space within the memory-mapped window. The byte
// read is the number of the bus behind that bridge, where the controller itself sits.
uint8_t WindowSecondaryBus(uint64_t offset) {
  return static_cast<uint8_t>(
      hardware::ReadMmio(kPciExpressWindow + offset + kSecondaryBus, hardware::Width::Byte));
}

Buffer IdentifyData(EFI_DISK_INFO_PROTOCOL& disk) {
  Buffer data = Buffer::Allocate(kIdentifySize);
  if (!data) return data;
  uint32_t size = kIdentifySize;
  EFI_STATUS status = disk.Identify(&disk, data.data(), &size);
  // The driver has put the size it needs into the variable, so a second try with a buffer of that
  // size follows. A failure after that gives an empty buffer.
  if (status == EFI_BUFFER_TOO_SMALL) {
    data = Buffer::Allocate(size);
    if (!data) return data;
    status = disk.Identify(&disk, data.data(), &size);
  }
  if (EFI_ERROR(status)) return {};
  return data;
}

struct DiskPlace {
  bool chipset;
  uint8_t device;
  uint8_t function;
};

std::optional<DiskPlace> PlaceOf(const DevicePath& path, uint32_t signature, const Location& sata,
                                 const Location& bridge) {
  if (!path.FindNode(kMessagingPath, kSataNode)) return std::nullopt;
  const auto pci = path.FindNode(kHardwarePath, kPciNode);
  // The node's bytes include its four-byte header, so function and device are at 4 and 5, and a
  // shorter node is refused before they are read.
  if (!pci || pci->bytes.size() <= kPciNodeDevice) return std::nullopt;
  const uint8_t device = pci->bytes[kPciNodeDevice];
  const uint8_t function = pci->bytes[kPciNodeFunction];
  // The chipset bridge is compared first; a disk that matches neither place belongs to no slot of
  // this list.
  if (device == bridge.device && function == bridge.function) {
    return DiskPlace{true, device, function};
  }
  const bool own = signature == kSignature66 ? device == kOwnSataDevice66 && function == 0
                                             : device == sata.device && function == sata.function;
  if (own) return DiskPlace{false, device, function};
  return std::nullopt;
}

// Skipped passes over one disk only, while StopBuild ends the walk and leaves the remaining slots
// as they are.
enum class Outcome { Listed, Skipped, StopBuild };

Outcome ListDisk(EFI_HANDLE handle, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& pci, uint32_t signature,
                 const Location& sata, const Location& bridge) {
  auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  const DevicePath path = DevicePath::OfHandle(handle);
  const auto place = disk ? PlaceOf(path, signature, sata, bridge) : std::nullopt;
  if (!place) return Outcome::Skipped;

  uint8_t subClass = 0;
  if (place->chipset) {
    if (IsSataOrNvmeController(path.Get())) return Outcome::Skipped;
    const auto* info = LocateProtocol<CHIPSET_BRIDGE_INFO_PROTOCOL>();
    const uint8_t index = info && info->Bridge ? info->Bridge->BridgeIndex : kNoChipsetBridge;
    // The index selects an entry of kChipsetBridgeFunctions below, so anything past its end, or no
    // bridge information at all, ends the build here.
    if (index >= std::size(kChipsetBridgeFunctions)) return Outcome::StopBuild;
    const uint8_t bus = WindowSecondaryBus(kChipsetBridgeFunctions[index]);
    // The chipset's controller is read at device 0, function 1 of the bus behind the bridge.
    subClass = PciByte(pci, bus, 0, 1, kSubClass);
  } else if (signature == kSignature66) {
    subClass = PciByte(pci, 0, kOwnSataDevice66, 0, kSubClass);
  } else {
    const uint8_t bus = WindowSecondaryBus(uint64_t{place->device} << kPciExpressDeviceShift |
                                           uint64_t{place->function} << kPciExpressFunctionShift);
    subClass = PciByte(pci, bus, 0, signature == kSignature80 ? 2 : 0, kSubClass);
  }

  uint32_t channel = 0, device = 0;
  if (EFI_ERROR(disk->WhichIde(disk, &channel, &device))) return Outcome::Skipped;
  size_t index = 0;
  if (subClass == kIdeSubClass) {
    // In IDE mode each channel has two devices, and the two middle results change places: channel
    // 0 device 1 gives 1 and becomes slot 2, channel 1 device 0 gives 2 and becomes slot 1.
    index = device + 2 * channel;
    if (index == 1 || index == 2) index = 3 - index;
    if (place->function == kSecondIdeFunction) index += 4;
  } else if (place->chipset) {
    // A channel past the map is no port of this board.
    if (channel >= std::size(kChipsetPortMap)) return Outcome::Skipped;
    index = kChipsetPortMap[channel] - 1u;
  } else {
    // On the processor's own path the channel is the slot index, except for the one that leads to
    // the M.2 slot. With kSignature80, channel 0 is SATA6G_1 and channel 3 goes to slot 4.
    index = channel == M2Channel(signature) ? kM2Slot : channel;
  }

  const Buffer identify = IdentifyData(*disk);
  // This one range check serves all three ways of finding the index and has to come before
  // SetSlot, which does not check.
  if (!identify || index >= kStoragePortCount) return Outcome::Skipped;
  const ByteView data(identify.data(), identify.size());
  const bool packet = IsPacketDevice(data);
  // A packet device at the M.2 index is labelled as a port instead, SATA6G_5.
  const std::u16string label = index == kM2Slot && !packet ? u"M.2: " : PortLabel(index);
  // If two disks lead to the same slot, the later one replaces the earlier.
  SetSlot(index, SlotText(label, DiskValue(data)));
  return Outcome::Listed;
}

}  // namespace

void BoardBuildStorageList() {
  for (size_t index = 0; index < kStoragePortCount; ++index) {
    // Only a slot without a buffer gets one, so building again neither leaks memory nor moves a
    // text.
    if (!gStorageTexts[index]) {
      gStorageTexts[index] =
          static_cast<char16_t*>(EngineAllocateZeroPool(kStorageTextUnits * sizeof(char16_t)));
    }
    // A failed allocation ends the build; slots not reached in a first build stay null.
    if (!gStorageTexts[index]) return;
    SetSlot(index, SlotText(index == kM2Slot ? u"M.2: " : PortLabel(index), kNotAvailable));
  }
  const ProcessorSignature processor = ReadProcessorSignature();
  const uint32_t signature = processor.extendedSignature & kSignatureMask;
  const auto sata = Find(kSataLocations, signature, processor.packageType);
  const auto bridge = Find(kChipsetBridges, signature, processor.packageType);
  auto* pci = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
  // On a processor that is not in both tables, or without PCI access, the texts remain at "N/A".
  if (!sata || !bridge || !pci) return;
  for (EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
    if (ListDisk(handle, *pci, signature, *sata, *bridge) == Outcome::StopBuild) return;
  }
}

EFI_STATUS BoardGetStorageText(uint8_t port, uint64_t* text) {
  *text = port < kStoragePortCount ? reinterpret_cast<uintptr_t>(gStorageTexts[port]) : 0;
  // A port past the last slot also returns success, with a null address, so callers have to test
  // the address and not the status.
  return EFI_SUCCESS;
}

}  // namespace qx
