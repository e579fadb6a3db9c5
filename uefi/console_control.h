// Console Control protocol: whether the screen belongs to text or to graphics, and the input lock.
#pragma once

#include "uefi/base.h"

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : uint32_t {
  EfiConsoleControlScreenText,
  EfiConsoleControlScreenGraphics
};

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F42F7782-012E-4C12-9956-49F94304F721"_guid;
  using Self = EFI_CONSOLE_CONTROL_PROTOCOL;

  EFI_STATUS(EFIAPI* GetMode)
  (Self* self, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, BOOLEAN* graphicsExists,
   BOOLEAN* inputLocked);
  EFI_STATUS(EFIAPI* SetMode)(Self* self, EFI_CONSOLE_CONTROL_SCREEN_MODE mode);
  EFI_STATUS(EFIAPI* LockStdIn)(Self* self, const char16_t* password);
};
