// CPU_NAME_PROTOCOL: the processor's marketing name.
#pragma once

#include "uefi/base.h"

struct CPU_NAME_RECORD {
  uint64_t Reserved0;
  uint64_t Reserved8;
  char* Name;  // NUL-terminated ASCII; the reader may change it in place.
};
static_assert(offsetof(CPU_NAME_RECORD, Name) == 16);

struct CPU_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"_guid;
  using Self = CPU_NAME_PROTOCOL;

  // `processor` is 0 for the boot processor.
  EFI_STATUS(EFIAPI* GetRecord)(Self* self, uint64_t processor, CPU_NAME_RECORD** record);
};
