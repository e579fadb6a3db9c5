// The in-memory firmware's HII database, strings, font and configuration routing.
#pragma once

#include <map>
#include <string>

#include "runtime/bytes.h"
#include "uefi/hii.h"

namespace qx::fake {

// Installs the four protocols, once.
void InstallHii();

// Gives the driver's image its own strings as a resource, for the entry point to find.
void AttachDriverStrings();

// Registers a package list, as `driver` would. Configuration requests are routed by its device
// path.
EFI_HII_HANDLE AddPackageList(ByteView packageList, EFI_HANDLE driver = nullptr);

// The driver's own strings, for a test that does not run the entry point:
// gOwnHiiHandle = fake::AddDriverStrings();
EFI_HII_HANDLE AddDriverStrings();

Bytes MakePackage(uint8_t type, ByteView body);
Bytes MakeStringPackage(const std::string& language,
                        const std::map<EFI_STRING_ID, std::u16string>& texts);
Bytes MakePackageList(const std::vector<Bytes>& packages, const EFI_GUID& guid = {});

// The font is double-width from the East Asian blocks on, and draws every glyph as a filled box.
constexpr bool HasWideGlyph(char16_t character) {
  return character >= 0x2E80;
}

}  // namespace qx::fake
