// Services of the board's other modules that the engine's platform members call around a boot and
// around setup. Only the fields named here are the engine's business.
#pragma once

#include "uefi/base.h"

// A module asks for a reset during the power-on screen.
struct RESET_REQUEST_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

  uint8_t Requested;
  uint8_t ResetType;  // An EFI_RESET_TYPE; 0 is a cold reset.
};

// Polled together with the hot keys.
struct POLL_HELPER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

  void* Reserved;
  EFI_STATUS(EFIAPI* Poll)(POLL_HELPER_PROTOCOL* self, uintptr_t reserved);
};

// Copies data into the legacy memory region below 1 MiB.
struct LEGACY_REGION_COPY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;

  void* Reserved;
  EFI_STATUS(EFIAPI* Copy)(const void* data, size_t alignment, size_t length, void** region);
};

// Called around every loader that the engine starts.
struct BOOT_PLATFORM_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

  EFI_STATUS(EFIAPI* BeforeImage)();
  EFI_STATUS(EFIAPI* AfterImage)();
};

struct WINDOWS_BOOT_RECORD {
  uint8_t FromDisk;  // 1: the boot manager is to be started from a fixed disk.
  char16_t Directory[64];
};

struct WINDOWS_BOOT_SUPPORT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

  EFI_STATUS(EFIAPI* PrepareBootOptions)();
  void* Reserved;
  BOOLEAN(EFIAPI* MayStart)();
  EFI_STATUS(EFIAPI* GetBootRecord)(WINDOWS_BOOT_RECORD* record);
};

// The security device's own record of its state, one byte a field.
struct SECURITY_DEVICE_DATA_PROTOCOL {
  static constexpr EFI_GUID kGuid = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

  uint8_t Data[24];
};

// Installed by the module that decides the boot mode; the engine then derives its settings.
inline constexpr EFI_GUID kBootModeReadyGuid = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
