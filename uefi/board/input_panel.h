// The board's on-screen input panel: a keyboard for the pointer. It draws only through the
// graphics output that it is given and reads the pointer only through the mouse table that it is
// given, so setup can show its picture as a window of its own and decide when it sees the pointer.
// Every member takes the instance first; positions are given y before x.
#pragma once

#include "uefi/board/mouse.h"
#include "uefi/graphics_output.h"

// What the keys offer.
enum INPUT_PANEL_MODE : uint32_t {
  InputPanelModeNone = 0,
  InputPanelModeDecimal = 1,
  InputPanelModeHexadecimalAndText = 3,
};

struct INPUT_PANEL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;
  using Self = INPUT_PANEL_PROTOCOL;

  // Once, after the graphics output and the mouse table have been given.
  EFI_STATUS(EFIAPI* Start)(Self* self);
  void* Reserved1[2];
  // Draws the picture and sets Active.
  EFI_STATUS(EFIAPI* Show)(Self* self);
  // Clears Active; the picture is no longer drawn.
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  void* Reserved5[2];
  EFI_STATUS(EFIAPI* SetInputMode)(Self* self, INPUT_PANEL_MODE mode);
  EFI_STATUS(EFIAPI* GetSize)(Self* self, uint32_t* width, uint32_t* height);
  // The screen position of the picture's top left corner. `place` is always 0.
  EFI_STATUS(EFIAPI* Move)(Self* self, uint32_t place, int32_t y, int32_t x);
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, uint32_t place, int32_t* y, int32_t* x);
  // Given while the pointer is over the panel, and null otherwise. The panel reads the pointer
  // through the table when it is given.
  EFI_STATUS(EFIAPI* SetMouse)(Self* self, MOUSE_PROTOCOL* mouse);
  uint8_t Active;  // Read, never called.
  uint8_t Reserved12[7];
  // Forgets what Start set up.
  EFI_STATUS(EFIAPI* Unload)(Self* self);
  EFI_STATUS(EFIAPI* SetGraphicsOutput)
  (Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t count);
  void* Reserved15;
  // Fills `picture` with GetSize's width x height pixels, row after row.
  EFI_STATUS(EFIAPI* CopyPicture)(Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* picture);
};
static_assert(offsetof(INPUT_PANEL_PROTOCOL, Show) == 3 * 8);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetInputMode) == 7 * 8);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, GetPosition) == 10 * 8);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, Active) == 12 * 8);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetGraphicsOutput) == 14 * 8);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, CopyPicture) == 16 * 8);
