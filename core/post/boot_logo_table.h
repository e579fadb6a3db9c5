// The boot graphics ACPI table, by which an operating system keeps the logo up while it starts.
#pragma once

#include "runtime/pool.h"
#include "uefi/acpi_table.h"

namespace qx {

// Null while none is installed.
extern std::unique_ptr<EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE> gBootLogoTable;
extern size_t gBootLogoTableKey;

// `image` is the BMP file of what the screen shows at x and y. An earlier table is replaced.
void InstallBootGraphicsTable(Buffer image, size_t x, size_t y);

// Marks the logo as no longer displayed.
void InvalidateBootLogoTable();

void RemoveBootLogoTable();

}  // namespace qx
