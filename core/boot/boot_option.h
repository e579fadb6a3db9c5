// The boot and driver options as the engine holds them in memory.
//
// In a cached order a disabled place holds a number that no option of that kind uses: the marker.
// A pointer to a record lasts until the options are enumerated again or one of them is deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/load_option.h"

namespace qx {

struct LEGACY_DEVICE_ENTRY {
  uint16_t bbsIndex = 0;
  std::u16string name;
};

struct BOOT_OPTION : LoadOption {
  uint16_t number = 0;
  std::u16string variableName;
  bool hasDriveDetails = false;  // Whether the description has come to name the drive.

  // A legacy option names a type of device; these say where its group lies in "LegacyDevOrder"
  // and which devices it holds.
  size_t groupOffset = 0;
  std::vector<LEGACY_DEVICE_ENTRY> groupDevices;

  uint16_t GroupCount() const { return static_cast<uint16_t>(groupDevices.size()); }
  bool IsLegacy() const;
  uint16_t BbsDeviceType() const;  // Zero unless the option is a legacy one.
};

// Boot options stand in the order of BootOrder.
extern std::vector<BOOT_OPTION> gBootOptions;
extern std::vector<BOOT_OPTION> gDriverOptions;

// The markers. The boot options' also stands for a disabled device in the cached "LegacyDevOrder".
extern uint16_t gUnusedBootNumber;
extern uint16_t gUnusedDriverNumber;

BOOT_OPTION* FindBootOption(uint16_t number);
BOOT_OPTION* FindDriverOption(uint16_t number);

bool IsLegacyPath(const DevicePath& path);

// A legacy option goes by the name of its first device.
std::u16string GetBootOptionDisplayName(const BOOT_OPTION& option);

}  // namespace qx
