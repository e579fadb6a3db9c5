#include "board/boot_phase/drive_name.h"

#include <array>

#include "runtime/event.h"
#include "runtime/format.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/disk_info.h"
#include "uefi/nvme_pass_thru.h"
#include "uefi/usb_io.h"

namespace qx {
namespace {

constexpr size_t kAtaIdentifySize = 512;
constexpr size_t kAtaModelOffset = 54;
constexpr size_t kAtaModelSize = 40;

constexpr uint32_t kNvmeIdentify = 0x06;
constexpr uint32_t kNvmeIdentifyController = 1;
constexpr uint32_t kNvmeIdentifySize = 4096;
constexpr size_t kNvmeModelOffset = 24;
constexpr size_t kNvmeModelSize = 40;

// The vendor's name, followed by the product's.
constexpr size_t kScsiInquirySize = 96;
constexpr size_t kScsiNamesOffset = 8;
constexpr size_t kScsiNamesSize = 24;

template <typename Protocol>
Protocol* ProtocolOnTheWayTo(const DevicePath& path) {
  const auto device = LocateDevicePath(Protocol::kGuid, path);
  return device ? HandleProtocol<Protocol>(device->handle) : nullptr;
}

// Drives pad their names with blanks.
std::u16string WithSingleBlanks(std::u16string_view text) {
  std::u16string name;
  for (const std::u16string_view word : Split(text, u' ')) {
    if (word.empty()) continue;
    if (!name.empty()) name += u' ';
    name += word;
  }
  return name;
}

std::u16string UsbProduct(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* text = nullptr;
  if (EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device)) ||
      EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) || size == 0 ||
      EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], device.StrProduct, &text))) {
    return {};
  }
  return PoolPtr<char16_t>(text).get();
}

std::u16string AtaModel(EFI_DISK_INFO_PROTOCOL& disk) {
  std::array<uint8_t, kAtaIdentifySize> data{};
  uint32_t size = data.size();
  if (EFI_ERROR(disk.Identify(&disk, data.data(), &size))) return {};
  const ByteSpan model = ByteSpan(data).subspan(kAtaModelOffset, kAtaModelSize);
  for (size_t i = 0; i < model.size(); i += 2) std::swap(model[i], model[i + 1]);
  return AsciiToUnicode(AsciiFromBytes(model));
}

std::u16string NvmeModel(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& nvme) {
  Bytes data(kNvmeIdentifySize);
  EFI_NVM_EXPRESS_COMMAND command{
      .Cdw0 = kNvmeIdentify, .Flags = NVME_CDW10_VALID, .Cdw10 = kNvmeIdentifyController};
  EFI_NVM_EXPRESS_COMPLETION completion{};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{.CommandTimeout = Seconds(5),
                                                  .TransferBuffer = data.data(),
                                                  .TransferLength = kNvmeIdentifySize,
                                                  .QueueType = NVME_ADMIN_QUEUE,
                                                  .NvmeCmd = &command,
                                                  .NvmeCompletion = &completion};
  if (EFI_ERROR(nvme.PassThru(&nvme, 0, &packet, nullptr))) return {};
  return AsciiToUnicode(AsciiFromBytes(ByteView(data).subspan(kNvmeModelOffset, kNvmeModelSize)));
}

std::u16string ScsiProduct(EFI_DISK_INFO_PROTOCOL& disk) {
  std::array<uint8_t, kScsiInquirySize> data{};
  uint32_t size = data.size();
  if (EFI_ERROR(disk.Inquiry(&disk, data.data(), &size))) return {};
  return AsciiToUnicode(AsciiFromBytes(ByteView(data).subspan(kScsiNamesOffset, kScsiNamesSize)));
}

std::u16string ReportedName(const DevicePath& volume) {
  if (auto* usb = ProtocolOnTheWayTo<EFI_USB_IO_PROTOCOL>(volume)) return UsbProduct(*usb);
  if (auto* nvme = ProtocolOnTheWayTo<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(volume)) {
    return NvmeModel(*nvme);
  }
  auto* disk = ProtocolOnTheWayTo<EFI_DISK_INFO_PROTOCOL>(volume);
  if (!disk) return {};
  const bool isAta = disk->Interface == EFI_DISK_INFO_AHCI_INTERFACE ||
                     disk->Interface == EFI_DISK_INFO_IDE_INTERFACE;
  return isAta ? AtaModel(*disk) : ScsiProduct(*disk);
}

}  // namespace

std::u16string DescribeVolume(const DevicePath& volume) {
  std::u16string name = WithSingleBlanks(ReportedName(volume));
  if (name.empty()) name = u"Drive";
  const auto node = volume.FindNode(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
  if (const auto partition = node ? node->As<HARDDRIVE_DEVICE_PATH>() : std::nullopt) {
    name += Format(u", Partition %u", uint32_t{partition->PartitionNumber});
  }
  return name;
}

}  // namespace qx
