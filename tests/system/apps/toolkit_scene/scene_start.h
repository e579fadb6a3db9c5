// What the scene loaders do first: the screen behind the compositor, the pointer in graphics mode
// over the whole screen, the desktop's root and the fonts of the volume; and last, the desktop run
// on their scene, which the tests wait for by the debug line "scene shown".
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/desktop/desktop_host.h"
#include "toolkit/desktop/pointer.h"
#include "uefi/board/mouse.h"

namespace qx {

// EFI_NOT_FOUND without a screen or a pointer, EFI_OUT_OF_RESOURCES without the root's memory.
EFI_STATUS StartScene(MOUSE_PROTOCOL** mouse, Size* screen);

// Shows the scene, which is both the desktop's host and its pointer, and runs the desktop on it.
void RunScene(CDesktopHost& host, CPointerDevice& pointer);

}  // namespace qx
