// CHIPSET_BRIDGE_INFO_PROTOCOL: which bus-0 bridge the chipset hangs behind.
#pragma once

#include "uefi/base.h"

inline constexpr uint8_t kNoChipsetBridge = 0xFF;

struct CHIPSET_BRIDGE_RECORD {
  uint8_t Reserved0[29];
  uint8_t BridgeIndex;  // Into the board's list of bridge functions, or kNoChipsetBridge.
  uint8_t Reserved30[2];
};
static_assert(offsetof(CHIPSET_BRIDGE_RECORD, BridgeIndex) == 29);

struct CHIPSET_BRIDGE_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"_guid;

  uint64_t Reserved[3];
  const CHIPSET_BRIDGE_RECORD* Bridge;
};
static_assert(offsetof(CHIPSET_BRIDGE_INFO_PROTOCOL, Bridge) == 24);
