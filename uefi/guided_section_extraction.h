// EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL (PI): installed under the GUID of the sections that it
// opens. The output buffer is the caller's to free.
#pragma once

#include "uefi/base.h"

struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  using Self = EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractSection)
  (Self* self, const void* inputSection, void** outputBuffer, size_t* outputSize,
   uint32_t* authenticationStatus);
};
