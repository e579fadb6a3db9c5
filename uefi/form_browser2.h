// Form Browser 2 protocol.
#pragma once

#include "uefi/hii_config_access.h"

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;
  using Self = const EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS(EFIAPI* SendForm)
  (Self* self, EFI_HII_HANDLE* handles, size_t handleCount, const EFI_GUID* formSetGuid,
   EFI_FORM_ID formId, const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
  EFI_STATUS(EFIAPI* BrowserCallback)
  (Self* self, size_t* resultsSize, char16_t* results, BOOLEAN retrieve,
   const EFI_GUID* variableGuid, const char16_t* variableName);
};
