#include "core/boot/legacy/bbs_table.h"

#include "runtime/services.h"

namespace qx {
namespace {

EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios = nullptr;

}  // namespace

EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios() {
  if (!gLegacyBios) gLegacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  return gLegacyBios;
}

BBS_TABLE* BbsInfo::Device(size_t index) const {
  return index < devices.size() ? &devices[index] : nullptr;
}

DevicePath BbsInfo::PathOf(size_t index) const {
  const BBS_TABLE* device = Device(index);
  return device && device->DeviceHandle ? DevicePath::OfHandle(device->DeviceHandle) : DevicePath();
}

Result<BbsInfo> GetBbsInfo() {
  EFI_LEGACY_BIOS_PROTOCOL* bios = LocateLegacyBios();
  if (!bios) return Failure{EFI_NOT_FOUND};

  uint16_t controllerCount = 0;
  uint16_t deviceCount = 0;
  HDD_INFO* controllers = nullptr;
  BBS_TABLE* devices = nullptr;
  const EFI_STATUS status =
      bios->GetBbsInfo(bios, &controllerCount, &controllers, &deviceCount, &devices);
  if (EFI_ERROR(status)) return Failure{status};
  return BbsInfo{{devices, deviceCount}, {controllers, controllerCount}};
}

}  // namespace qx
