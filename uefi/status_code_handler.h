// Report Status Code Handler protocol: subscriptions to the status codes of every module.
#pragma once

#include "uefi/status_code.h"

using EFI_RSC_HANDLER_CALLBACK = EFI_STATUS(EFIAPI*)(uint32_t type, uint32_t value,
                                                     uint32_t instance, const EFI_GUID* callerId,
                                                     const EFI_STATUS_CODE_DATA* data);

struct EFI_RSC_HANDLER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "86212936-0E76-41C8-A03A-2AF2FC1C39E2"_guid;

  EFI_STATUS(EFIAPI* Register)(EFI_RSC_HANDLER_CALLBACK callback, EFI_TPL tpl);
  EFI_STATUS(EFIAPI* Unregister)(EFI_RSC_HANDLER_CALLBACK callback);
};
