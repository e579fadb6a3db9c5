#include "core/boot/boot_paths.h"

#include <algorithm>

#include "runtime/load_option.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/block_io.h"
#include "uefi/disk_io.h"
#include "uefi/simple_file_system.h"
#include "uefi/usb_io.h"

namespace qx {
namespace {

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b) {
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         std::ranges::equal(a.Signature, b.Signature);
}

std::optional<DevicePath> FindPartition(const HARDDRIVE_DEVICE_PATH& wanted) {
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    if (!IsPartition(handle)) continue;
    DevicePath path = DevicePath::OfHandle(handle);
    if (path.Empty()) continue;
    const auto partition = path.Nodes().back().As<HARDDRIVE_DEVICE_PATH>();
    if (partition && IsSamePartition(*partition, wanted)) return path;
  }
  return std::nullopt;
}

// A field of all ones in a USB class node stands for any value.
template <typename Field>
bool Admits(Field wanted, Field actual) {
  return wanted == actual || wanted == static_cast<Field>(-1);
}

bool MatchesClass(const USB_CLASS_DEVICE_PATH& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  return Admits(node.VendorId, device.IdVendor) && Admits(node.ProductId, device.IdProduct) &&
         Admits(node.DeviceClass, device.DeviceClass) &&
         Admits(node.DeviceSubClass, device.DeviceSubClass) &&
         Admits(node.DeviceProtocol, device.DeviceProtocol);
}

std::u16string ReadSerialNumber(EFI_USB_IO_PROTOCOL& usb, uint8_t index) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  if (EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) || size == 0) return {};
  char16_t* text = nullptr;
  if (EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], index, &text))) return {};
  const PoolPtr<char16_t> owner(text);
  return std::u16string(TextOrEmpty(text));
}

bool MatchesUsbNode(DevicePathNode node, EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device))) return false;
  if (const auto byClass = node.As<USB_CLASS_DEVICE_PATH>()) return MatchesClass(*byClass, device);

  const auto wwid = node.As<USB_WWID_DEVICE_PATH>();
  return wwid && wwid->VendorId == device.IdVendor && wwid->ProductId == device.IdProduct &&
         TextFromBytes(node.bytes.subspan(sizeof *wwid)) ==
             ReadSerialNumber(usb, device.StrSerialNumber);
}

bool HasDefaultLoader(EFI_HANDLE volume) {
  if (!HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume)) return false;
  const auto image = LoadBootImage(BuildFileDevicePath(volume, kDefaultLoaderPath));
  if (image) gBS->UnloadImage(*image);
  return static_cast<bool>(image);
}

}  // namespace

Result<EFI_HANDLE> LoadBootImage(const DevicePath& path) {
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path.Get(), nullptr, 0, &image);
  if (!EFI_ERROR(status)) return image;
  // An image that fails verification is loaded all the same, and must never be started.
  if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
  return Failure{status};
}

bool IsPartition(EFI_HANDLE handle) {
  const auto* blockIo = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return blockIo && blockIo->Media->LogicalPartition;
}

bool StartsWithHardDriveNode(const DevicePath& path) {
  return path.Get()->Type == MEDIA_DEVICE_PATH && path.Get()->SubType == MEDIA_HARDDRIVE_DP;
}

std::optional<DevicePath> ExpandHardDrivePath(const DevicePath& shortPath) {
  const auto nodes = shortPath.Nodes();
  const auto wanted = nodes.empty() ? std::nullopt : nodes.front().As<HARDDRIVE_DEVICE_PATH>();
  auto path = wanted ? FindPartition(*wanted) : std::nullopt;
  if (!path) return std::nullopt;
  for (const DevicePathNode node : std::span(nodes).subspan(1)) path->AppendNode(node);
  return path;
}

EFI_HANDLE LoadFromUsbClassPath(const DevicePath& path) {
  if (path.Empty()) return nullptr;
  const DevicePathNode node = path.Nodes().front();
  if (!node.As<USB_CLASS_DEVICE_PATH>() && !node.As<USB_WWID_DEVICE_PATH>()) return nullptr;

  for (EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
    if (!MatchesUsbNode(node, *HandleProtocol<EFI_USB_IO_PROTOCOL>(device))) continue;
    // Whoever has the disk open is one of its partitions, or the file system on the whole of it.
    for (const auto& opener : ProtocolOpeners(device, EFI_DISK_IO_PROTOCOL::kGuid)) {
      if (HasDefaultLoader(opener.ControllerHandle)) return opener.ControllerHandle;
    }
  }
  return nullptr;
}

}  // namespace qx
