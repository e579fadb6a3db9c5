// Driver Binding protocol, through which a driver is offered controllers.
#pragma once

#include "uefi/device_path.h"

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "18A031AB-B443-4D1A-A5C0-0C09261E9F71"_guid;
  using Self = EFI_DRIVER_BINDING_PROTOCOL;

  EFI_STATUS(EFIAPI* Supported)
  (Self* self, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS(EFIAPI* Start)
  (Self* self, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS(EFIAPI* Stop)
  (Self* self, EFI_HANDLE controller, size_t childCount, EFI_HANDLE* children);
  uint32_t Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
