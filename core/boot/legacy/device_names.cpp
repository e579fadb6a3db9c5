#include "core/boot/legacy/device_names.h"

#include "core/boot/drive_details.h"
#include "core/strings/hii_strings.h"
#include "runtime/byte_reader.h"
#include "runtime/format.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/block_io.h"

namespace qx {
namespace {

constexpr size_t kMaxNameLength = 50;

constexpr size_t kSataCapabilitiesWord = 76;
constexpr uint16_t kSataSpeedBits = 0x0006;
constexpr uint8_t kUsbPhysicalClass = 5;
constexpr uint8_t kUsbMassStorageClass = 8;
constexpr size_t kMacAddressSize = 6;

// Offsets of the fields that are shown, counted from the start of their nodes.
constexpr size_t kFirstField = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr size_t kScsiLun = 6;
constexpr size_t kFibreWwn = 8;
constexpr size_t kFibreLun = 16;
constexpr size_t kInfiniBandDeviceId = 40;
constexpr size_t kIpv4LocalPort = 12;
constexpr size_t kIpv6LocalPort = 36;
constexpr size_t kUartBaudRate = 8;
constexpr size_t kIscsiLun = 8;

// The description lies in real-mode memory.
std::u16string ReadDescription(const BBS_TABLE& device) {
  const uint64_t address = uint64_t{device.DescStringSegment} * 16 + device.DescStringOffset;
  std::u16string text;
  while (address != 0 && text.size() < kMaxNameLength) {
    const uint32_t character = hardware::ReadMmio(address + text.size(), hardware::Width::Byte);
    if (character == 0) break;
    text += static_cast<char16_t>(character);
  }
  return text;
}

// Behind the floppy at index 0, the table lists each controller's master and then its slave.
bool IsSataDrive(const BbsInfo& bbs, uint16_t index) {
  const size_t drive = index - size_t{1};
  if (index == 0 || drive / 2 >= bbs.controllers.size()) return false;
  const uint16_t capabilities =
      bbs.controllers[drive / 2].IdentifyDrive[drive % 2][kSataCapabilitiesWord];
  return capabilities != UINT16_MAX && (capabilities & kSataSpeedBits) != 0;
}

std::u16string AtapiName(DevicePathNode node, bool isSata) {
  ByteReader in(node.Data());
  const bool secondary = in.U8() != 0;
  const bool slave = in.U8() != 0;
  if (isSata) return OwnText(StringId::SataDevice, 2 * secondary + slave);
  if (secondary) return OwnText(slave ? StringId::SecondarySlave : StringId::SecondaryMaster);
  return OwnText(slave ? StringId::PrimarySlave : StringId::PrimaryMaster);
}

std::u16string MacName(DevicePathNode node) {
  std::string digits;
  for (const uint8_t byte : ByteReader(node.Data()).Bytes(kMacAddressSize)) {
    digits += FormatAscii("%02X", byte);
  }
  return OwnText(StringId::MacDevice, digits);
}

std::u16string UsbClassName(DevicePathNode node) {
  const uint8_t deviceClass = RecordFrom<USB_CLASS_DEVICE_PATH>(node.bytes).DeviceClass;
  if (deviceClass == kUsbPhysicalClass) return OwnText(StringId::UsbPhysicalDevice, deviceClass);
  if (deviceClass == kUsbMassStorageClass)
    return OwnText(StringId::UsbMassStorageDevice, deviceClass);
  return OwnText(StringId::UsbClassDevice, deviceClass);
}

std::optional<std::u16string> MessagingNodeName(DevicePathNode node, bool isSata) {
  const auto at = [node](size_t offset) { return ByteReader(node.bytes, offset); };
  switch (node.SubType()) {
    case MSG_ATAPI_DP: return AtapiName(node, isSata);
    case MSG_SCSI_DP:
      return OwnText(StringId::ScsiDevice, at(kFirstField).U16(), at(kScsiLun).U16());
    case MSG_FIBRECHANNEL_DP:
      return OwnText(StringId::FibreChannelDevice, at(kFibreWwn).U64(), at(kFibreLun).U64());
    case MSG_1394_DP: return OwnText(StringId::FireWireDevice);
    case MSG_USB_DP: return OwnText(StringId::UsbDevice, at(kFirstField).U8());
    case MSG_I2O_DP: return OwnText(StringId::I2oDevice, at(kFirstField).U32());
    case MSG_INFINIBAND_DP:
      return OwnText(StringId::InfiniBandDevice, at(kInfiniBandDeviceId).U64());
    case MSG_VENDOR_DP: return OwnText(StringId::VendorDevice);
    case MSG_MAC_ADDR_DP: return MacName(node);
    case MSG_IPv4_DP: return OwnText(StringId::Ipv4Device, at(kIpv4LocalPort).U16());
    case MSG_IPv6_DP: return OwnText(StringId::Ipv6Device, at(kIpv6LocalPort).U16());
    case MSG_UART_DP: return OwnText(StringId::UartDevice, at(kUartBaudRate).U64());
    case MSG_USB_CLASS_DP: return UsbClassName(node);
    case MSG_DEVICE_LOGICAL_UNIT_DP:
      return OwnText(StringId::UsbLogicalDevice, at(kFirstField).U8());
    case MSG_SATA_DP: return OwnText(StringId::UsbSataDevice, at(kFirstField).U16());
    case MSG_ISCSI_DP: return OwnText(StringId::UsbIscsiDevice, at(kIscsiLun).U64());
    default: return std::nullopt;
  }
}

std::u16string TypeName(uint16_t deviceType) {
  constexpr std::pair<uint16_t, StringId> kNames[] = {
      {BBS_FLOPPY, StringId::Fdd},
      {BBS_HARDDISK, StringId::Hdd},
      {BBS_CDROM, StringId::CdDvdRom},
      {BBS_USB, StringId::Usb},
      {BBS_EMBED_NETWORK, StringId::EmbeddedNetwork},
      {BBS_BEV_DEVICE, StringId::Bev},
  };
  for (const auto& [type, name] : kNames) {
    if (type == deviceType) return OwnText(name);
  }
  return OwnText(StringId::UnknownDevicePart);
}

// The path of the Block I/O handle that the module made for a drive of an option ROM.
DevicePath FindOptionRomDrive(const BBS_TABLE& device) {
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    DevicePath path = DevicePath::OfHandle(handle);
    for (const DevicePathNode node : path.Nodes()) {
      const auto drive = node.As<BBS_DRIVE_DEVICE_PATH>();
      if (drive && drive->Bus == device.Bus && drive->Device == device.Device &&
          drive->Function == device.Function && drive->DriveNumber == device.AssignedDriveNumber) {
        return path;
      }
    }
  }
  return {};
}

}  // namespace

std::u16string GetLegacyDeviceName(const BbsInfo& bbs, uint16_t index) {
  const BBS_TABLE* device = bbs.Device(index);
  if (!device) return OwnText(StringId::UnknownDevicePart);

  std::u16string name = ReadDescription(*device);
  if (name.empty()) {
    const auto place = GetBbsDevicePathName(bbs, index);
    name = Format(u"%s %s", place ? *place : OwnText(StringId::UnknownDevicePart),
                  TypeName(device->DeviceType));
  }

  DevicePath path = bbs.PathOf(index);
  if (path.Empty() && device->DeviceType != BBS_CDROM) path = FindOptionRomDrive(*device);
  if (const auto size = GetDriveSizeText(path)) {
    name = Format(u"%s %s ", TrimTrailingBlanks(name), *size);
  }
  return name.substr(0, kMaxNameLength);
}

std::optional<std::u16string> GetBbsDevicePathName(const BbsInfo& bbs, uint16_t index) {
  const DevicePath path = bbs.PathOf(index);
  std::optional<std::u16string> name;
  for (const DevicePathNode node : path.Nodes()) {
    if (node.Type() != MESSAGING_DEVICE_PATH) continue;
    if (auto next = MessagingNodeName(node, IsSataDrive(bbs, index))) name = std::move(next);
  }
  return name;
}

}  // namespace qx
