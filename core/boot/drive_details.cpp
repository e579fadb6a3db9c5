#include "core/boot/drive_details.h"

#include <algorithm>

#include "core/boot/boot_option.h"
#include "core/boot/boot_paths.h"
#include "core/library/component_name.h"
#include "core/strings/hii_strings.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/block_io.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/disk_info.h"
#include "uefi/legacy_bios.h"
#include "uefi/pci_io.h"
#include "uefi/simple_file_system.h"

namespace qx {
namespace {

constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr unsigned kMebibyteShift = 20;
constexpr size_t kMaxDiskNameLength = 99;

// How the board's connectors are wired to its SATA controllers.
constexpr uint32_t kChipsetPortOfChannel[] = {0, 1, 4, 5, 2, 3, 6, 7};
constexpr uint32_t kProcessorDeviceIds[] = {0x7901, 0x7904};
constexpr uint8_t kHubSataDevice = 17;
constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint32_t kPortsPerIdeFunction = 4;

bool IsOneOf(uint32_t value, std::span<const uint32_t> values) {
  return std::ranges::find(values, value) != values.end();
}

bool IsShownWithSize(DevicePathNode node) {
  if (node.Is(BBS_DRIVE_DEVICE_PATH::kType, BBS_DRIVE_DEVICE_PATH::kSubType)) return true;
  const uint8_t bus = node.SubType();
  return node.Type() == MESSAGING_DEVICE_PATH &&
         (bus == MSG_ATAPI_DP || bus == MSG_USB_DP || bus == MSG_SATA_DP ||
          bus == MSG_NVME_NAMESPACE_DP);
}

DevicePath WithoutLastNode(const DevicePath& path) {
  const auto nodes = path.Nodes();
  DevicePath shorter;
  for (size_t i = 0; i + 1 < nodes.size(); ++i) shorter.AppendNode(nodes[i]);
  return shorter;
}

// The first parent that made the disk as its child names it, even when it has no name to give.
std::optional<std::u16string> NameFromParents(EFI_HANDLE disk) {
  DevicePath path = WithoutLastNode(DevicePath::OfHandle(disk));
  for (; !path.Empty(); path = WithoutLastNode(path)) {
    const auto parent = LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
    if (!parent) break;
    if (auto named = GetControllerComponentName(parent->handle, disk); named.found) {
      return named.name;
    }
  }
  return std::nullopt;
}

uint32_t ControllerIdentity(const DevicePath& diskPath) {
  const auto controller = LocateDevicePath(EFI_PCI_IO_PROTOCOL::kGuid, diskPath);
  if (!controller) return 0;
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller->handle);
  uint32_t identity = 0;
  const EFI_STATUS status =
      pci->Pci.Read(pci, EfiPciIoWidthUint32, PCI_VENDOR_ID_OFFSET, 1, &identity);
  return EFI_ERROR(status) ? 0 : identity;
}

std::optional<uint32_t> AhciPort(const PCI_DEVICE_PATH& pci, uint32_t identity, uint32_t channel) {
  if (pci.Device == kHubSataDevice && pci.Function == 0) return channel == 1 ? kM2Port : channel;
  if (pci.Device != 0) return std::nullopt;

  if (pci.Function == 1 && IsOneOf(identity, kChipsetSataIdentities) &&
      channel < std::size(kChipsetPortOfChannel)) {
    return kChipsetPortOfChannel[channel];
  }
  if (!IsOneOf(identity >> 16, kProcessorDeviceIds)) return std::nullopt;
  if (pci.Function == 2) return channel == 3 ? kM2Port : channel;
  if (pci.Function == 0) return channel == 1 || channel == 5 ? kM2Port : channel;
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> GetDriveSizeText(const DevicePath& path) {
  if (std::ranges::none_of(path.Nodes(), IsShownWithSize)) return std::nullopt;
  return FormatDriveSizeText(path);
}

std::optional<std::u16string> FormatDriveSizeText(const DevicePath& path) {
  const auto device = LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
  if (!device) return std::nullopt;
  const auto* disk = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(GetWholeDiskHandle(device->handle));
  const EFI_BLOCK_IO_MEDIA& media = *disk->Media;
  if (!media.MediaPresent || media.BlockSize == kUnknownBlockSize) return std::nullopt;
  return Format(u" (%dMB) ", media.BlockSize * (media.LastBlock + 1) >> kMebibyteShift);
}

void AddDriveDetailsToBootNames() {
  for (BOOT_OPTION& option : gBootOptions) {
    // Setup can be entered many times between two enumerations.
    if (option.hasDriveDetails || !StartsWithHardDriveNode(option.devicePath)) continue;
    if (auto description = BuildDriveDetailDescription(option.devicePath, option.description)) {
      option.description = std::move(*description);
      option.hasDriveDetails = true;
    }
  }
}

std::optional<std::u16string> BuildDriveDetailDescription(const DevicePath& shortPath,
                                                          std::u16string_view description) {
  const auto path = ExpandHardDrivePath(shortPath);
  if (!path || !LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, *path)) {
    return OwnText(StringId::DriveNotPresent, description);
  }
  const auto partition = LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, *path);
  if (!partition) return std::nullopt;
  EFI_HANDLE disk = GetWholeDiskHandle(partition->handle);
  if (disk == partition->handle) return std::nullopt;

  const std::u16string name = GetDiskControllerName(disk);
  const auto port = GetSataPortNumber(disk);
  if (port == kM2Port) return Format(u"%s (M.2: %s)", description, name);
  if (port) return Format(u"%s (SATA6G_%d: %s)", description, *port + 1, name);
  return name.empty() ? std::u16string(description) : Format(u"%s (%s)", description, name);
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
  if (!IsPartition(handle)) return handle;
  DevicePath path = WithoutLastNode(DevicePath::OfHandle(handle));
  for (; !path.Empty(); path = WithoutLastNode(path)) {
    const auto parent = LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
    if (!parent) break;
    if (!IsPartition(parent->handle)) return parent->handle;
  }
  return handle;
}

std::u16string GetDiskControllerName(EFI_HANDLE disk) {
  disk = GetWholeDiskHandle(disk);
  auto name = GetControllerComponentName(disk).name;
  if (!name) name = NameFromParents(disk);
  return TrimTrailingBlanks(name.value_or(u"").substr(0, kMaxDiskNameLength));
}

std::optional<uint32_t> GetSataPortNumber(EFI_HANDLE disk) {
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!info || EFI_ERROR(info->WhichIde(info, &channel, &device))) return std::nullopt;

  const DevicePath path = DevicePath::OfHandle(disk);
  std::optional<uint8_t> bus;
  std::optional<PCI_DEVICE_PATH> pci;
  for (const DevicePathNode node : path.Nodes()) {
    if (node.Type() == MESSAGING_DEVICE_PATH) bus = node.SubType();
    if (const auto function = node.As<PCI_DEVICE_PATH>()) pci = function;
  }
  if (!pci || bus == MSG_NVME_NAMESPACE_DP) return std::nullopt;
  if (bus == MSG_ATAPI_DP) {
    return 2 * device + channel + (pci->Function == kSecondIdeFunction ? kPortsPerIdeFunction : 0);
  }
  return AhciPort(*pci, ControllerIdentity(path), channel);
}

}  // namespace qx
