#include "board/settings/information.h"

#include "board/settings/settings_driver.h"
#include "board_forms.h"
#include "build_settings.h"
#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"
#include "runtime/firmware_facts.h"
#include "runtime/format.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/smbios.h"

namespace qx {
namespace {

constexpr char16_t kUnknown[] = u"N/A";

std::u16string ProcessorName() {
  constexpr uint32_t kBrandLeaves[] = {0x80000002, 0x80000003, 0x80000004};
  ByteWriter brand;
  for (const uint32_t leaf : kBrandLeaves) brand.Record(hardware::Cpuid(leaf));
  const std::string name = AsciiFromBytes(brand.Written());
  const size_t start = name.find_first_not_of(' ');
  if (start == name.npos) return kUnknown;
  return AsciiToUnicode(name.substr(start, name.find_last_not_of(' ') + 1 - start));
}

uint64_t MegabytesOf(const EFI_SMBIOS_TABLE_HEADER& memoryDevice) {
  constexpr size_t kSizeOffset = 0x0C;
  constexpr size_t kExtendedSizeOffset = 0x1C;
  constexpr uint16_t kSeeExtendedSize = 0x7FFF;  // Above it: kilobytes, or unknown.
  const ByteView record(reinterpret_cast<const uint8_t*>(&memoryDevice), memoryDevice.Length);
  const uint16_t size = ByteReader(record, kSizeOffset).U16();
  if (size == kSeeExtendedSize) return ByteReader(record, kExtendedSizeOffset).U32();
  return size < kSeeExtendedSize ? size : 0;
}

std::u16string MemorySize() {
  const auto* smbios = LocateProtocol<EFI_SMBIOS_PROTOCOL>();
  uint64_t megabytes = 0;
  uint16_t handle = SMBIOS_HANDLE_PI_RESERVED;
  const EFI_SMBIOS_TABLE_HEADER* record = nullptr;
  while (smbios && !EFI_ERROR(smbios->GetNext(smbios, &handle, &EFI_SMBIOS_TYPE_MEMORY_DEVICE,
                                              &record, nullptr))) {
    megabytes += MegabytesOf(*record);
  }
  return megabytes != 0 ? Format(u"%lu MB", megabytes) : kUnknown;
}

}  // namespace

void ShowSystemInformation() {
  using namespace board_forms;
  SetFormText(kBoardModelText, settings::kBoardModel);
  // The ROM's facts file and not this build's settings: a flashed capsule rewrites only that file.
  const ROM_FACTS running = RunningRomFacts(
      {UnicodeToAscii(settings::kBoardModel), settings::kFirmwareVersion, settings::kFirmwareDate});
  SetFormText(kFirmwareVersionText, AsciiToUnicode(running.version));
  SetFormText(kFirmwareDateText, AsciiToUnicode(running.date));
  SetFormText(kProcessorText, ProcessorName());
  SetFormText(kMemorySizeText, MemorySize());
}

}  // namespace qx
