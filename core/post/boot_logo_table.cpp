#include "core/post/boot_logo_table.h"

#include <numeric>

#include "build_settings.h"
#include "runtime/services.h"

namespace qx {
namespace {

using BootLogoTable = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;

constexpr uint32_t kOemRevision = 0x01072009;
constexpr uint32_t kCreatorRevision = 0x00010013;

// What the table's image address points to.
Buffer gBootLogoImage;

template <size_t kLength>
void SetName(char (&field)[kLength], std::string_view name) {
  name.copy(field, kLength);
}

BootLogoTable DescribeLogo(const Buffer& image, size_t x, size_t y) {
  BootLogoTable table{};
  SetName(table.Header.Signature, "BGRT");
  table.Header.Length = sizeof table;
  table.Header.Revision = 1;
  SetName(table.Header.OemId, "KORVAN");
  SetName(table.Header.OemTableId, settings::kAcpiOemTableId);
  table.Header.OemRevision = kOemRevision;
  SetName(table.Header.CreatorId, "ORV ");
  table.Header.CreatorRevision = kCreatorRevision;
  table.Version = 1;
  table.Status = EFI_ACPI_BGRT_STATUS_DISPLAYED;
  table.ImageType = EFI_ACPI_BGRT_IMAGE_TYPE_BMP;
  table.ImageAddress = reinterpret_cast<uintptr_t>(image.data());
  table.ImageOffsetX = x;
  table.ImageOffsetY = y;
  const ByteView bytes = BytesOf(table);
  table.Header.Checksum = -std::accumulate(bytes.begin(), bytes.end(), 0);
  return table;
}

EFI_STATUS Install(const BootLogoTable& table) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi) return EFI_NOT_FOUND;
  return acpi->InstallAcpiTable(acpi, &table, sizeof table, &gBootLogoTableKey);
}

bool Uninstall() {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBootLogoTableKey))) return false;
  gBootLogoTableKey = 0;
  return true;
}

}  // namespace

std::unique_ptr<BootLogoTable> gBootLogoTable;
size_t gBootLogoTableKey;

void InstallBootGraphicsTable(Buffer image, size_t x, size_t y) {
  RemoveBootLogoTable();
  if (!image || gBootLogoTable) return;
  auto table = std::make_unique<BootLogoTable>(DescribeLogo(image, x, y));
  if (EFI_ERROR(Install(*table))) return;
  gBootLogoTable = std::move(table);
  gBootLogoImage = std::move(image);
}

void InvalidateBootLogoTable() {
  if (!gBootLogoTable) return;
  gBootLogoTable->Header.Checksum += std::exchange(gBootLogoTable->Status, 0);
  if (Uninstall()) Install(*gBootLogoTable);
}

void RemoveBootLogoTable() {
  if (!gBootLogoTable || !Uninstall()) return;
  gBootLogoTable.reset();
  gBootLogoImage = {};
}

}  // namespace qx
