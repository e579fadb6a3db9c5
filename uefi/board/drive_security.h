// What the firmware's drive security driver publishes: one DRIVE_SECURITY_PROTOCOL for each drive
// with the ATA security feature, and an arrival protocol whenever drives appear.
#pragma once

#include "uefi/base.h"

// Installed on each drive handle whenever the driver has found drives.
inline constexpr EFI_GUID kDriveArrivalProtocolGuid = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;

// The engine's marks, for modules that follow the drives: each new handle is given the first,
// and the second is announced once the drives are listed.
inline constexpr EFI_GUID kDriveListedGuid = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
inline constexpr EFI_GUID kDrivesListedGuid = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;

enum class DRIVE_PASSWORD_CONTROL : uint16_t { User = 0, Master = 1 };

// Bits of ReturnSecurityStatus.
inline constexpr uint16_t kDriveSecuritySupported = 1 << 0;
inline constexpr uint16_t kDriveSecurityEnabled = 1 << 1;
inline constexpr uint16_t kDriveSecurityLocked = 1 << 2;
inline constexpr uint16_t kDriveSecurityFrozen = 1 << 3;
inline constexpr uint16_t kDriveAttemptsExpired = 1 << 4;

// Bits of ReturnPasswordFlags.
inline constexpr uint32_t kDriveMasterPasswordSet = 1u << 16;  // Also: the master may unlock.
inline constexpr uint32_t kDriveUserPasswordSet = 1u << 17;

inline constexpr size_t kDrivePasswordBytes = 33;  // ASCII, zero-filled, 32 characters at most.
inline constexpr uint16_t kDrivePasswordRevision = 0;

enum class DRIVE_BUS_KIND : uint32_t { Ata = 1, Nvme = 2 };

struct DRIVE_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;
  using Self = DRIVE_SECURITY_PROTOCOL;

  EFI_STATUS(EFIAPI* ReturnSecurityStatus)(Self* self, uint16_t* status);
  EFI_STATUS(EFIAPI* SetPassword)
  (Self* self, DRIVE_PASSWORD_CONTROL control, const uint8_t* password, uint16_t revision);
  EFI_STATUS(EFIAPI* UnlockPassword)
  (Self* self, DRIVE_PASSWORD_CONTROL control, const uint8_t* password);
  EFI_STATUS(EFIAPI* DisablePassword)
  (Self* self, DRIVE_PASSWORD_CONTROL control, const uint8_t* password);
  // The drive's last security step before an operating system starts, such as a freeze lock.
  EFI_STATUS(EFIAPI* SecureForBoot)(Self* self);
  void* Reserved28;
  EFI_STATUS(EFIAPI* ReturnPasswordFlags)(Self* self, uint32_t* flags);
  void* Reserved38;
  DRIVE_BUS_KIND BusKind;
  uint32_t Reserved44;
  // Set by the engine, for the driver to read.
  const uint16_t* EngineDriveCount;
  const void* EngineDriveList;
  // The drive's identify data: for ATA 256 words as the drive sent them, for NVMe the controller's
  // 4096 bytes.
  const uint8_t* IdentifyData;
  uint32_t IdentifySize;
};
static_assert(offsetof(DRIVE_SECURITY_PROTOCOL, SecureForBoot) == 0x20);
static_assert(offsetof(DRIVE_SECURITY_PROTOCOL, ReturnPasswordFlags) == 0x30);
static_assert(offsetof(DRIVE_SECURITY_PROTOCOL, BusKind) == 0x40);
static_assert(offsetof(DRIVE_SECURITY_PROTOCOL, EngineDriveCount) == 0x48);
static_assert(offsetof(DRIVE_SECURITY_PROTOCOL, EngineDriveList) == 0x50);
