// The devices that the compatibility support module can boot from.
#pragma once

#include <span>

#include "runtime/device_path.h"
#include "runtime/result.h"
#include "uefi/legacy_bios.h"

namespace qx {

// Null on a platform without the module.
EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios();

// Views of the module's own tables.
struct BbsInfo {
  std::span<BBS_TABLE> devices;
  std::span<const HDD_INFO> controllers;

  // Indexes come from a variable, so these give null and the empty path for one beyond the table.
  BBS_TABLE* Device(size_t index) const;
  DevicePath PathOf(size_t index) const;
};

Result<BbsInfo> GetBbsInfo();

}  // namespace qx
