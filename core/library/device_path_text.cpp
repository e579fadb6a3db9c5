#include "core/library/device_path_text.h"

#include "runtime/format.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr size_t kLongestText = 511;
constexpr uint8_t kOldEndType = 0xFF;

constexpr uint16_t Kind(uint8_t type, uint8_t subType) {
  return type << 8 | subType;
}

std::u16string PartitionText(const HARDDRIVE_DEVICE_PATH& drive) {
  const uint32_t number = drive.PartitionNumber;
  switch (drive.SignatureType) {
    case SIGNATURE_TYPE_MBR:
      return Format(u"HD(Part%d,Sig%08X)", number, RecordFrom<uint32_t>(drive.Signature));
    case SIGNATURE_TYPE_GUID:
      return Format(u"HD(Part%d,Sig%g)", number, RecordFrom<EFI_GUID>(drive.Signature));
    default:
      return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, drive.MbrType,
                    drive.SignatureType);
  }
}

std::u16string NodeText(DevicePathNode node) {
  if (node.Type() == ACPI_DEVICE_PATH || node.Type() == END_DEVICE_PATH_TYPE) return u"";
  if (node.Type() == kOldEndType) return u"|";

  const ByteView data = node.Data();
  const auto bytes = RecordFrom<std::array<uint8_t, 2>>(data);
  const auto words = RecordFrom<std::array<uint16_t, 2>>(data);
  const auto vendor = RecordFrom<EFI_GUID>(data);
  switch (Kind(node.Type(), node.SubType())) {
    case Kind(HARDWARE_DEVICE_PATH, HW_PCI_DP): return Format(u"PCI(%X|%X)\\", bytes[1], bytes[0]);
    case Kind(HARDWARE_DEVICE_PATH, HW_PCCARD_DP): return Format(u"Pccard(Socket %x)\\", bytes[0]);
    case Kind(HARDWARE_DEVICE_PATH, HW_VENDOR_DP): return Format(u"VenHw(%g)\\", vendor);
    case Kind(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP):
      return Format(u"ATA(%s,%s)\\", bytes[0] ? u"Sec" : u"Pri", bytes[1] ? u"Sl" : u"Ma");
    case Kind(MESSAGING_DEVICE_PATH, MSG_SCSI_DP):
      return Format(u"SCSI(%x,%x)\\", words[0], words[1]);
    case Kind(MESSAGING_DEVICE_PATH, MSG_USB_DP):
      return Format(u"USB(%x,%x)\\", bytes[0], bytes[1]);
    case Kind(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP): return Format(u"VenMsg(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP):
      return PartitionText(RecordFrom<HARDDRIVE_DEVICE_PATH>(node.bytes));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP):
      return Format(u"CDROM(Entry%x)\\", RecordFrom<uint32_t>(data));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP): return Format(u"VenMedia(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP): return TextFromBytes(data);
    default: return Format(u"DevicePath(Type %x, SubType %x)", node.Type(), node.SubType());
  }
}

}  // namespace

std::u16string DevicePathToDisplayText(const DevicePath& path) {
  std::u16string text;
  for (const DevicePathNode node : path.Nodes()) text += NodeText(node);
  return text.substr(0, kLongestText);
}

}  // namespace qx
