// The board's pointer driver, which the graphical setup polls once in every turn. The table ends
// with IsButtonHeld, and setup calls only the slots that have a name here.
#pragma once

#include "uefi/base.h"

enum MOUSE_STATE : int32_t {
  MouseNoButton = 0,  // Any code that is not named here means the same.
  MouseRightButton = 1,
  MouseThirdButton = 4,
  MouseLeftButton = 6,
  MouseWheelUp = 7,
  MouseWheelDown = 10,
};

enum MOUSE_POINTER_DISPLAY : uint32_t { MousePointerHidden = 0, MousePointerTracked = 2 };

inline constexpr uint32_t MOUSE_MODE_GRAPHICS = 3;

struct MOUSE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;
  using Self = MOUSE_PROTOCOL;

  void* Reserved0;
  // Brings the position and the button state up to date.
  EFI_STATUS(EFIAPI* Update)(Self* self);
  EFI_STATUS(EFIAPI* SetRange)
  (Self* self, int32_t left, int32_t top, int32_t right, int32_t bottom);
  EFI_STATUS(EFIAPI* Resume)(Self* self);
  EFI_STATUS(EFIAPI* Suspend)(Self* self);
  void* Reserved5;
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, int32_t* x, int32_t* y, int32_t* z);
  void* Reserved7;
  EFI_STATUS(EFIAPI* SetMode)(Self* self, uint32_t mode);
  EFI_STATUS(EFIAPI* GetButtonState)(Self* self, MOUSE_STATE* state);
  void* Reserved10[2];
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  void* Reserved13[3];
  EFI_STATUS(EFIAPI* SetPointerDisplay)(Self* self, MOUSE_POINTER_DISPLAY display);
  void* Reserved17[2];
  BOOLEAN(EFIAPI* IsButtonHeld)(Self* self);
};
static_assert(offsetof(MOUSE_PROTOCOL, GetPosition) == 6 * 8);
static_assert(offsetof(MOUSE_PROTOCOL, Stop) == 12 * 8);
static_assert(offsetof(MOUSE_PROTOCOL, SetPointerDisplay) == 16 * 8);
static_assert(offsetof(MOUSE_PROTOCOL, IsButtonHeld) == 19 * 8);
static_assert(sizeof(MOUSE_PROTOCOL) == 20 * 8);
