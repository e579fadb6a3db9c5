// SIO_BANK_REGISTER_PROTOCOL: the banked byte registers of the Super I/O's fan controller. Each
// access takes effect at once.
#pragma once

#include "uefi/base.h"

struct SIO_BANK_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

  void* Reserved[4];
  EFI_STATUS(EFIAPI* ReadBankRegister)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS(EFIAPI* WriteBankRegister)(uint8_t bank, uint8_t index, uint8_t value);
};
static_assert(offsetof(SIO_BANK_REGISTER_PROTOCOL, ReadBankRegister) == 32);
