#include "frontend/bring_up/pointer_device.h"

#include "toolkit/widgets/input_panel/input_panel_bridge.h"

namespace qx {
namespace {

PointerState StateOfCode(int32_t code) {
  switch (code) {
    case MouseLeftButton: return PointerState::Left;
    case MouseRightButton: return PointerState::Right;
    case MouseThirdButton: return PointerState::Third;
    case MouseWheelUp: return PointerState::WheelUp;
    case MouseWheelDown: return PointerState::WheelDown;
    default: return PointerState::None;
  }
}

}  // namespace

POINTER_DEVICE::POINTER_DEVICE(MOUSE_PROTOCOL* mouse) : mouse_(mouse) {
  if (!mouse_) return;
  int32_t depth = 0;
  MOUSE_STATE state = MouseNoButton;
  mouse_->Update(mouse_);
  mouse_->GetPosition(mouse_, &lastX_, &lastY_, &depth);
  mouse_->GetButtonState(mouse_, &state);
  lastState_ = state;
}

EFI_STATUS PointerDeviceGetState(POINTER_DEVICE& device, POINTER_SAMPLE& sample) {
  MOUSE_PROTOCOL* mouse = device.mouse_;
  if (!mouse) return EFI_NOT_STARTED;
  int32_t x = 0;
  int32_t y = 0;
  int32_t depth = 0;
  mouse->Update(mouse);
  mouse->GetPosition(mouse, &x, &y, &depth);
  if (IsPointerOverPanel(x, y)) {
    sample = {{x, y}, PointerState::None};
    device.lastX_ = x;
    device.lastY_ = y;
    device.lastState_ = MouseNoButton;
    return EFI_SUCCESS;
  }
  MOUSE_STATE state = MouseNoButton;
  mouse->GetButtonState(mouse, &state);
  if (x == device.lastX_ && y == device.lastY_ && state == device.lastState_) return EFI_NOT_READY;
  device.lastX_ = x;
  device.lastY_ = y;
  device.lastState_ = state;
  sample = {{x, y}, StateOfCode(state)};
  return EFI_SUCCESS;
}

std::optional<POINTER_SAMPLE> POINTER_DEVICE::GetState() {
  POINTER_SAMPLE sample;
  if (EFI_ERROR(PointerDeviceGetState(*this, sample))) return std::nullopt;
  return sample;
}

}  // namespace qx
