// The live size of the driver's text screen, for modules that draw on it.
#pragma once

#include "uefi/base.h"

struct TEXT_SCREEN_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

  // Tells the operating system that the logo has left the screen.
  EFI_STATUS(EFIAPI* InvalidateLogo)();
  size_t Rows;
  size_t Columns;
};
static_assert(sizeof(TEXT_SCREEN_INFO_PROTOCOL) == 24);
