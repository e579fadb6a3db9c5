// HII String protocol.
#pragma once

#include "uefi/hii.h"

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;
  using Self = const EFI_HII_STRING_PROTOCOL;

  EFI_STATUS(EFIAPI* NewString)
  (Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
   const char16_t* languageName, const char16_t* text, const void* fontInfo);
  EFI_STATUS(EFIAPI* GetString)
  (Self* self, const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
   size_t* size, void** fontInfo);
  EFI_STATUS(EFIAPI* SetString)
  (Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text,
   const void* fontInfo);
  EFI_STATUS(EFIAPI* GetLanguages)
  (Self* self, EFI_HII_HANDLE handle, char* languages, size_t* size);
  void* GetSecondaryLanguages;
};
