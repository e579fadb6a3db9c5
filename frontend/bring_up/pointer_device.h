// The front end's pointer: the board's mouse driver, read once in every turn of the desktop.
#pragma once

#include "toolkit/desktop/pointer.h"
#include "uefi/board/mouse.h"

namespace qx {

class POINTER_DEVICE final : public CPointerDevice {
 public:
  explicit POINTER_DEVICE(MOUSE_PROTOCOL* mouse);

  std::optional<POINTER_SAMPLE> GetState() override;

  MOUSE_PROTOCOL* Mouse() const { return mouse_; }

 private:
  friend EFI_STATUS PointerDeviceGetState(POINTER_DEVICE& device, POINTER_SAMPLE& sample);

  MOUSE_PROTOCOL* mouse_;
  int32_t lastState_ = MouseNoButton;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
};

// EFI_NOT_READY while neither the position nor the buttons have changed. Over the input panel the
// position is reported without any button, since the panel takes the pointer there.
EFI_STATUS PointerDeviceGetState(POINTER_DEVICE& device, POINTER_SAMPLE& sample);

}  // namespace qx
