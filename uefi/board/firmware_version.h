// The board's numbered records about its firmware.
#pragma once

#include "uefi/base.h"

// ASCII "M.mm.bbbb.yyyy": the setup utility's major, minor and build number, and the year.
inline constexpr uint32_t FIRMWARE_RECORD_SETUP_VERSION = 18;

struct FIRMWARE_VERSION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "17843A87-5F49-4AD4-BE5E-E9EEEA706525"_guid;

  // The text is terminated and stays the board's.
  EFI_STATUS(EFIAPI* GetRecord)
  (FIRMWARE_VERSION_PROTOCOL* self, uint32_t record, const char** text);
};
