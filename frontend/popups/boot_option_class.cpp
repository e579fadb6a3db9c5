#include "frontend/popups/boot_option_class.h"

#include "core/boot/boot_option.h"
#include "uefi/device_path.h"
#include "uefi/legacy_bios.h"

namespace qx {
namespace {

BOOT_OPTION_CLASS ClassOfBbsDevice(uint16_t deviceType) {
  switch (deviceType) {
    case BBS_FLOPPY: return BOOT_OPTION_CLASS::Floppy;
    case BBS_CDROM: return BOOT_OPTION_CLASS::CdRom;
    case BBS_USB: return BOOT_OPTION_CLASS::Usb;
    default: return BOOT_OPTION_CLASS::HardDisk;
  }
}

bool IsNode(const DevicePathNode& node, uint8_t type, uint8_t subType) {
  return node.Type() == type && node.SubType() == subType;
}

}  // namespace

BOOT_OPTION_CLASS ClassifyDevicePath(const DevicePath& path) {
  const std::vector<DevicePathNode> nodes = path.Nodes();
  if (nodes.empty()) return BOOT_OPTION_CLASS::HardDisk;
  const DevicePathNode& first = nodes.front();
  if (IsNode(first, BBS_DEVICE_PATH, BBS_BBS_DP)) {
    const ByteView data = first.Data();
    if (data.size() < sizeof(uint16_t)) return BOOT_OPTION_CLASS::HardDisk;
    return ClassOfBbsDevice(RecordFrom<uint16_t>(data));
  }
  if (IsNode(first, MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return BOOT_OPTION_CLASS::CdRom;
  return BOOT_OPTION_CLASS::HardDisk;
}

BOOT_OPTION_CLASS ClassifyBootOption(uint16_t optionNumber) {
  const BOOT_OPTION* option = FindBootOption(optionNumber);
  return option ? ClassifyDevicePath(option->devicePath) : BOOT_OPTION_CLASS::HardDisk;
}

}  // namespace qx
