// BOARD_SETUP_PROTOCOL: how the board's other modules reach the setup engine once setup starts.
#pragma once

#include "uefi/board/post_services.h"
#include "uefi/hii.h"

// Signalled after each install, for the modules that wait for the protocol.
inline constexpr EFI_GUID kBoardSetupAnnouncement = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;

// The HII handle that stands for the driver's own strings.
inline const EFI_HII_HANDLE kOwnStringsHandle = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});

struct MESSAGE_BOX_RECORD {
  uint16_t Reserved0;
  EFI_STRING_ID Title;  // 0 for none.
  uint32_t Reserved4;
  EFI_HII_HANDLE Strings;
  EFI_STRING_ID Text;
};
static_assert(offsetof(MESSAGE_BOX_RECORD, Strings) == 8 &&
              offsetof(MESSAGE_BOX_RECORD, Text) == 16);

// The engine's cache: one buffer and size for each variable index, and the setup data's variable
// table, which names them.
struct BOARD_VARIABLE_CACHE_VIEW {
  const void* Cache;
  const void* VariableTable;
};

// What a board module hands the front end's file dialog with an overclocking profile. The dialog
// calls it with a BOARD_FILE_REQUEST.
using BOARD_FILE_CALLBACK = EFI_STATUS(EFIAPI*)(void* file);

enum class BOARD_FILE_OPERATION : uint32_t {
  Load = 0,  // Data and Size hold a file's bytes, which stay the dialog's.
  Save = 1,  // The module sets Data to a pool buffer, which the dialog frees, and Size.
};

struct BOARD_FILE_REQUEST {
  BOARD_FILE_OPERATION Operation;
  uint32_t Reserved;
  uint64_t Size;
  void* Data;
};
static_assert(sizeof(BOARD_FILE_REQUEST) == 24 && offsetof(BOARD_FILE_REQUEST, Data) == 16);

// What a load returns besides EFI_SUCCESS; any other error is a failure without a reason.
inline constexpr EFI_STATUS kBoardFileDamaged = static_cast<EFI_STATUS>(-1);
inline constexpr EFI_STATUS kBoardFileOtherPlatform = static_cast<EFI_STATUS>(-2);
inline constexpr EFI_STATUS kBoardFileOtherCpuFamily = static_cast<EFI_STATUS>(-3);

struct BOARD_SETUP_PROTOCOL {
  static constexpr EFI_GUID kGuid = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;

  EFI_STATUS(EFIAPI* GetVariableCache)(BOARD_VARIABLE_CACHE_VIEW* view);
  EFI_STATUS(EFIAPI* WriteSetupVariable)(uint32_t index, const void* buffer, size_t size);
  // The caller frees the buffer with FreePool.
  void*(EFIAPI* ReadSetupVariable)(uint32_t index, size_t* size);
  // 0xFF when the box could not be shown.
  uint8_t(EFIAPI* ShowMessageBox)(const MESSAGE_BOX_RECORD* record, MESSAGE_BOX_TYPE type);
  // The cache's own buffer, not a copy.
  EFI_STATUS(EFIAPI* FindCachedVariable)
  (const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size);
  // Not 0 only while an edit box reports a committed value.
  uint64_t(EFIAPI* GetValue)();
  EFI_STATUS(EFIAPI* ReturnSuccess)();
  uint64_t(EFIAPI* ShowEditBox)(void* a, void* b, void* c, void* d, void* e);
  EFI_STATUS(EFIAPI* LaunchOcProfileFromUsb)(BOARD_FILE_CALLBACK callback);
  void(EFIAPI* LoadDefaults)();
};
static_assert(sizeof(BOARD_SETUP_PROTOCOL) == 10 * sizeof(void*));
