// The texts of the board's four SATA ports and its M.2 slot, each with the disk on it or "N/A".
// They are built once, when the graphical pages start, from the disks that the firmware's disk
// drivers publish.
#pragma once

#include <cstdint>

#include "uefi/base.h"

namespace qx {

inline constexpr size_t kStoragePortCount = 5;
inline constexpr size_t kStorageTextUnits = 128;

void BoardBuildStorageList();

// Stores the address of the port's text, which the list keeps; null before the list is built.
EFI_STATUS BoardGetStorageText(uint8_t port, uint64_t* text);

}  // namespace qx
