/*
 * Connects a scene to the screen, the pointer and the desktop. StartScene has to succeed before
 * RunScene, which draws through the blitter and root set up there.
 */
#include "scene_start.h"

#include "runtime/debug.h"
#include "runtime/services.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/font_host.h"

namespace qx {

EFI_STATUS StartScene(MOUSE_PROTOCOL** mouse, Size* screen) {
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  *mouse = LocateProtocol<MOUSE_PROTOCOL>();
  // Both are checked before either is used, so a failure here leaves the screen and pointer
  // untouched.
  if (!graphics || !*mouse) return EFI_NOT_FOUND;
  CGopBlitter::GetInstance().Initialize(graphics);
  *screen = CGopBlitter::GetInstance().GetScreenSize();
  (*mouse)->SetRange(*mouse, 0, 0, screen->width, screen->height);
  (*mouse)->SetMode(*mouse, MOUSE_MODE_GRAPHICS);
  (*mouse)->SetPointerDisplay(*mouse, MousePointerTracked);

  if (!CRootController::BringUp(*screen)) return EFI_OUT_OF_RESOURCES;
  LoadVolumeFonts();
  return EFI_SUCCESS;
}

void RunScene(CDesktopHost& host, CPointerDevice& pointer) {
  CDesktop& desktop = CDesktop::GetInstance();
  desktop.SetHost(&host);
  desktop.SetPointerDevice(&pointer);
  // The first frame is drawn before the debug line, so whoever waits for that line finds the scene
  // composed.
  CCompositor::GetInstance().Flush();
  DebugPrint("scene shown\n");
  desktop.Run();
}

}  // namespace qx
