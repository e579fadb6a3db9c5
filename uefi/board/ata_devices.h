// The board's list of ATA devices, through which commands reach a drive directly.
#pragma once

#include "uefi/base.h"

inline constexpr size_t kIdentifyWords = 256;

#pragma pack(push, 1)
struct ATA_DEVICE_RECORD {
  uint8_t Reserved0[35];
  uint16_t Identify[kIdentifyWords];  // IDENTIFY DEVICE, as the drive sent it.
  uint8_t Reserved547[373];
  ATA_DEVICE_RECORD* Next;  // Null at the end.
};
static_assert(offsetof(ATA_DEVICE_RECORD, Identify) == 35);
static_assert(offsetof(ATA_DEVICE_RECORD, Next) == 0x398);

struct ATA_COMMAND_BLOCK {
  uint8_t Reserved0[12];
  uint8_t Features;
  uint8_t Reserved13;
  uint16_t SectorCount;
  uint8_t Reserved16[7];
  uint8_t Command;
  uint8_t Reserved24[25];
};
static_assert(sizeof(ATA_COMMAND_BLOCK) == 49);
static_assert(offsetof(ATA_COMMAND_BLOCK, SectorCount) == 14);
static_assert(offsetof(ATA_COMMAND_BLOCK, Command) == 23);
#pragma pack(pop)

struct ATA_DEVICE_LIST_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

  void* Reserved0[11];
  ATA_DEVICE_RECORD* First;
  void* Reserved60[10];
  EFI_STATUS(EFIAPI* SendCommand)(ATA_DEVICE_RECORD* device, ATA_COMMAND_BLOCK* command);
};
static_assert(offsetof(ATA_DEVICE_LIST_PROTOCOL, First) == 0x58);
static_assert(offsetof(ATA_DEVICE_LIST_PROTOCOL, SendCommand) == 0xB0);
