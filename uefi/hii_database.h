// HII Database protocol.
#pragma once

#include "uefi/hii.h"

inline constexpr size_t EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x1;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x2;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x4;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x8;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(uint8_t packageType,
                                                    const EFI_GUID* packageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* package,
                                                    EFI_HII_HANDLE handle, size_t notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;
  using Self = const EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS(EFIAPI* NewPackageList)
  (Self* self, const void* packageList, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* RemovePackageList)(Self* self, EFI_HII_HANDLE handle);
  EFI_STATUS(EFIAPI* UpdatePackageList)(Self* self, EFI_HII_HANDLE handle, const void* packageList);
  EFI_STATUS(EFIAPI* ListPackageLists)
  (Self* self, uint8_t packageType, const EFI_GUID* packageGuid, size_t* bufferSize,
   EFI_HII_HANDLE* handles);
  EFI_STATUS(EFIAPI* ExportPackageLists)
  (Self* self, EFI_HII_HANDLE handle, size_t* bufferSize, void* buffer);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)
  (Self* self, uint8_t packageType, const EFI_GUID* packageGuid, EFI_HII_DATABASE_NOTIFY notify,
   size_t notifyType, EFI_HANDLE* notifyHandle);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(Self* self, EFI_HANDLE notifyHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS(EFIAPI* GetPackageListHandle)(Self* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
