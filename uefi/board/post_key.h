// POST_KEY_PROTOCOL, which the engine installs so that other modules can poll the power-on hot
// keys, and the board's key-status record, which is there before the engine.
#pragma once

#include "uefi/base.h"

struct POST_KEY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

  // Success when setup or a boot flow has been asked for.
  EFI_STATUS(EFIAPI* PollAndReport)(uint8_t* setupRequested, uint32_t* bootFlow);
  EFI_STATUS(EFIAPI* StopTimer)();
  void(EFIAPI* CallHddSecurityBootHandlers)();
};

struct POST_KEY_STATUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

  // Set when the board's own power-on path has taken care of the first password, as a fast boot
  // that starts no keyboard does.
  uint8_t PasswordPromptSkipped;
  uint8_t Reserved1[68];
  // 1 asks for the first password whatever the byte above says.
  uint8_t PasswordPromptForced;
};
static_assert(offsetof(POST_KEY_STATUS_PROTOCOL, PasswordPromptForced) == 69);
