// The board's voltage services: each publishes one operation under a GUID of its own, which
// stores the present voltage of one rail in millivolts.
#pragma once

#include "uefi/base.h"

struct VOLTAGE_READER_PROTOCOL {
  EFI_STATUS(EFIAPI* Read)(uint64_t* millivolts);
};

// The memory voltage.
struct DRAM_VOLTAGE_PROTOCOL : VOLTAGE_READER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"_guid;
};

inline constexpr EFI_GUID kCoreVoltageReaderGuid = "2AE82C66-56F0-47CC-AC88-6413DF3D2B13"_guid;
inline constexpr EFI_GUID kSocVoltageReaderGuid = "6AFC9097-9A43-4BDC-80BF-487167967DB8"_guid;
inline constexpr EFI_GUID kChipsetVoltageReaderGuid = "D9E31335-3EAE-43A0-927D-353E730E9C02"_guid;
inline constexpr EFI_GUID kTerminationVoltageReaderGuid =
    "7A820971-026C-4413-8509-D128274A2B7B"_guid;
inline constexpr EFI_GUID kPhyVoltageReaderGuid = "100B7135-7E0D-4F78-A011-5CBD6839E92A"_guid;
inline constexpr EFI_GUID kStandbyVoltageReaderGuid = "9655D846-8F47-4C1C-BC18-97C1837393AE"_guid;
