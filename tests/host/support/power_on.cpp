#include "tests/host/support/power_on.h"

#include "runtime/imaging/bmp.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "uefi/acpi_table.h"
#include "uefi/board/key_code_reader.h"

namespace qx::fake {
namespace {

EFI_STATUS EFIAPI ReadKey(KEY_CODE_READER_PROTOCOL*, KEY_RECORD* record) {
  auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  EFI_KEY_DATA key{};
  const EFI_STATUS status = input->ReadKeyStrokeEx(input, &key);
  *record = {key.Key.ScanCode, key.Key.UnicodeChar, key.KeyState.KeyShiftState,
             EFI_KEY_STATE_EXPOSED};
  return status;
}

EFI_STATUS EFIAPI InstallTable(EFI_ACPI_TABLE_PROTOCOL*, const void* table, size_t size,
                               size_t* key) {
  static size_t lastKey;
  AcpiTables()[*key = ++lastKey] = CopyOf({static_cast<const uint8_t*>(table), size});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UninstallTable(EFI_ACPI_TABLE_PROTOCOL*, size_t key) {
  return AcpiTables().erase(key) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace

void InstallKeyCodeReader() {
  Keyboard();
  static KEY_CODE_READER_PROTOCOL reader{nullptr, ReadKey, gST->ConIn->WaitForKey};
  InstallProtocol(gST->ConsoleInHandle, reader);
}

std::map<size_t, Bytes>& AcpiTables() {
  static EFI_ACPI_TABLE_PROTOCOL acpi{InstallTable, UninstallTable};
  if (!LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>()) InstallProtocol(acpi);
  static auto& tables = Permanent<std::map<size_t, Bytes>>();
  return tables;
}

Bytes PlainBmp(uint32_t width, uint32_t height, uint32_t rgb) {
  std::vector<Pixel> pixels(size_t{width} * height, RecordFrom<Pixel>(BytesOf(rgb)));
  Bytes file(EncodedBmpSize({width, height}));
  EncodeBmp({pixels.data(), {width, height}}, file);
  return file;
}

}  // namespace qx::fake
