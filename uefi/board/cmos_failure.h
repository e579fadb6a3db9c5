// The board's handling of lost CMOS settings, which the boot flow lets speak before its wait.
#pragma once

#include "uefi/base.h"

// What Report returns when the user is to be taken to setup.
inline constexpr EFI_STATUS kCmosFailureWantsSetup = 0x88000001;

struct CMOS_FAILURE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;

  uint8_t Reserved0;
  uint8_t SettingsLost;  // Either of these at 1 asks for a report.
  uint8_t OtherFailure;
  uint8_t Reserved3[5];
  EFI_STATUS(EFIAPI* Report)(uint8_t* enterSetup);
  void* Reserved[2];
  void(EFIAPI* Check)();
};
static_assert(offsetof(CMOS_FAILURE_PROTOCOL, Check) == 32);

struct CMOS_FAILURE_GATE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;

  // Success allows the handler to report.
  EFI_STATUS(EFIAPI* Permit)(CMOS_FAILURE_PROTOCOL* handler);
};
