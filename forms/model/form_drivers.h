// The drivers behind the pages.
#pragma once

#include <string_view>
#include <vector>

#include "forms/model/setup_page.h"
#include "runtime/result.h"
#include "uefi/hii_config_access.h"

namespace qx {

// The driver handle that published the package list, and its Config Access protocol.
Result<EFI_HANDLE> GetFormsDriver(EFI_HII_HANDLE handle);
Result<const EFI_HII_CONFIG_ACCESS_PROTOCOL*> GetConfigAccess(EFI_HII_HANDLE handle);

// The pages whose driver's device path reads exactly as this text, in list order.
std::vector<SETUP_PAGE*> FindPagesOfDevice(std::u16string_view devicePathText);

}  // namespace qx
