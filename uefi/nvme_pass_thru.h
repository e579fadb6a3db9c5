// NVM Express Pass Thru protocol, as far as sending a command.
#pragma once

#include "uefi/base.h"

inline constexpr uint8_t NVME_ADMIN_QUEUE = 0;
inline constexpr uint8_t NVME_CDW10_VALID = 0x04;

struct EFI_NVM_EXPRESS_COMMAND {
  uint32_t Cdw0;
  uint8_t Flags;
  uint32_t Nsid;
  uint32_t Cdw2;
  uint32_t Cdw3;
  uint32_t Cdw10;
  uint32_t Cdw11To15[5];
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  uint32_t Dw[4];
};

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  uint64_t CommandTimeout;
  void* TransferBuffer;
  uint32_t TransferLength;
  void* MetadataBuffer;
  uint32_t MetadataLength;
  uint8_t QueueType;
  EFI_NVM_EXPRESS_COMMAND* NvmeCmd;
  EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET) == 56);

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr EFI_GUID kGuid = "52C78312-8EDC-4233-98F2-1A1AA5E388A5"_guid;

  void* Mode;
  EFI_STATUS(EFIAPI* PassThru)
  (EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* self, uint32_t namespaceId,
   EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet, EFI_EVENT event);
  void* GetNextNamespace;
  void* BuildDevicePath;
  void* GetNamespace;
};
