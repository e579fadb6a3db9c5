// What the scene loaders do first: the screen behind the compositor, the pointer in graphics mode
// over the whole screen, the desktop's root and the fonts of the volume.
#pragma once

#include "toolkit/base/geometry.h"
#include "uefi/board/mouse.h"

namespace qx {

// EFI_NOT_FOUND without a screen or a pointer, EFI_OUT_OF_RESOURCES without the root's memory.
EFI_STATUS StartScene(MOUSE_PROTOCOL** mouse, Size* screen);

}  // namespace qx
