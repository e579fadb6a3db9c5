// The board's MOUSE_PROTOCOL. It is there whether or not a pointing device is plugged in.
#include "uefi/board/mouse.h"

#include "board/mouse/pointer_tracker.h"
#include "board/mouse/usb_pointer.h"
#include "runtime/event.h"
#include "runtime/services.h"

namespace qx {
namespace {

// Reports interrupt everything below TPL_NOTIFY, so whoever changes the tracker holds that level.
PointerTracker gTracker;
bool gStarted = false;
bool gSuspended = false;

void OnReport(const PointerReportLayout& layout, ByteView report) {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  if (gStarted && !gSuspended) gTracker.TakeReport(layout, report);
}

EFI_STATUS ChangeFlag(bool& flag, bool value) {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  flag = value;
  gTracker.Flush();
  return EFI_SUCCESS;
}

MOUSE_STATE StateCode(PointerButton button) {
  switch (button) {
    case PointerButton::Left: return MouseLeftButton;
    case PointerButton::Right: return MouseRightButton;
    case PointerButton::Third: return MouseThirdButton;
    case PointerButton::WheelUp: return MouseWheelUp;
    case PointerButton::WheelDown: return MouseWheelDown;
    case PointerButton::None: break;
  }
  return MouseNoButton;
}

EFI_STATUS EFIAPI Update(MOUSE_PROTOCOL*) {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  gTracker.Advance();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetRange(MOUSE_PROTOCOL*, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) {
  if (left < 0 || top < 0 || right <= left || bottom <= top) return EFI_INVALID_PARAMETER;
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  gTracker.SetRange(left, top, right, bottom);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Resume(MOUSE_PROTOCOL*) {
  return ChangeFlag(gSuspended, false);
}

EFI_STATUS EFIAPI Suspend(MOUSE_PROTOCOL*) {
  return ChangeFlag(gSuspended, true);
}

EFI_STATUS EFIAPI SetMode(MOUSE_PROTOCOL*, uint32_t mode) {
  return mode == MOUSE_MODE_GRAPHICS ? ChangeFlag(gStarted, true) : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI Stop(MOUSE_PROTOCOL*) {
  return ChangeFlag(gStarted, false);
}

EFI_STATUS EFIAPI GetPosition(MOUSE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  if (!x || !y) return EFI_INVALID_PARAMETER;
  *x = gTracker.Current().x;
  *y = gTracker.Current().y;
  if (z) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetButtonState(MOUSE_PROTOCOL*, MOUSE_STATE* state) {
  if (!state) return EFI_INVALID_PARAMETER;
  *state = StateCode(gTracker.Current().button);
  return EFI_SUCCESS;
}

// This board has no pointer of its own to show, as setup draws one. Clicks that were made while
// the pointer counted as hidden must not land on what is shown afterwards.
EFI_STATUS EFIAPI SetPointerDisplay(MOUSE_PROTOCOL*, MOUSE_POINTER_DISPLAY) {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  gTracker.Flush();
  return EFI_SUCCESS;
}

BOOLEAN EFIAPI IsButtonHeld(MOUSE_PROTOCOL*) {
  return gTracker.IsButtonHeld();
}

MOUSE_PROTOCOL gMouse{.Update = Update,
                      .SetRange = SetRange,
                      .Resume = Resume,
                      .Suspend = Suspend,
                      .GetPosition = GetPosition,
                      .SetMode = SetMode,
                      .GetButtonState = GetButtonState,
                      .Stop = Stop,
                      .SetPointerDisplay = SetPointerDisplay,
                      .IsButtonHeld = IsButtonHeld};

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  EFI_STATUS status = InstallProtocol(image, gMouse);
  if (EFI_ERROR(status)) return status;
  status = InstallUsbPointerDriver(OnReport);
  if (EFI_ERROR(status)) UninstallProtocol(image, gMouse);
  return status;
}

}  // namespace qx
