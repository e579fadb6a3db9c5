#include "board/input_panel/input_panel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/input_panel/keyboard.h"

namespace qx {
namespace {

// Between the panel and the bottom of the screen, where it comes up first.
constexpr int kBottomMargin = 24;

struct PanelState {
  OnScreenKeyboard keyboard;
  std::vector<PanelPixel> picture =
      std::vector<PanelPixel>(OnScreenKeyboard::kWidth * OnScreenKeyboard::kHeight);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  MOUSE_PROTOCOL* mouse = nullptr;
  PanelKeySink sink = nullptr;
  int x = 0;
  int y = 0;
  std::optional<size_t> pressed;
};

PanelState& State() {
  static auto& state = *new PanelState;
  return state;
}

INPUT_PANEL_PROTOCOL gPanel{};

void Blit(const KeyArea& area) {
  PanelState& state = State();
  if (!state.output || !gPanel.Active) return;
  state.output->Blt(
      state.output, state.picture.data(), EfiBltBufferToVideo, static_cast<size_t>(area.x),
      static_cast<size_t>(area.y), static_cast<size_t>(state.x) + static_cast<size_t>(area.x),
      static_cast<size_t>(state.y) + static_cast<size_t>(area.y), static_cast<size_t>(area.width),
      static_cast<size_t>(area.height), OnScreenKeyboard::kWidth * sizeof(PanelPixel));
}

void DrawAll() {
  PanelState& state = State();
  state.keyboard.Draw(state.picture);
  Blit({0, 0, OnScreenKeyboard::kWidth, OnScreenKeyboard::kHeight});
}

void DrawKey(size_t key, bool pressed) {
  PanelState& state = State();
  state.keyboard.DrawKey(state.picture, key, pressed);
  Blit(state.keyboard.AreaOf(key));
}

void Release() {
  PanelState& state = State();
  if (!state.pressed) return;
  DrawKey(*std::exchange(state.pressed, std::nullopt), false);
}

// A key is typed when the button goes up over the key that it went down on.
void FollowPointer() {
  PanelState& state = State();
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  MOUSE_STATE button = MouseNoButton;
  if (EFI_ERROR(state.mouse->GetPosition(state.mouse, &x, &y, &z)) ||
      EFI_ERROR(state.mouse->GetButtonState(state.mouse, &button))) {
    return Release();
  }
  const auto key = state.keyboard.KeyAt(x - state.x, y - state.y);
  if (button == MouseLeftButton) {
    if (state.pressed && state.pressed != key) Release();
    if (!state.pressed && key) DrawKey(*(state.pressed = key), true);
    return;
  }
  if (!state.pressed) return;
  const size_t released = *state.pressed;
  Release();
  if (key != released) return;
  if (const auto typed = state.keyboard.Press(released)) {
    if (state.sink) state.sink(*typed);
  } else {
    DrawAll();
  }
}

void PlaceAtBottom() {
  PanelState& state = State();
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info =
      state.output && state.output->Mode ? state.output->Mode->Info : nullptr;
  if (!info) return;
  state.x =
      std::max(0, static_cast<int>(info->HorizontalResolution) - OnScreenKeyboard::kWidth) / 2;
  state.y = std::max(
      0, static_cast<int>(info->VerticalResolution) - OnScreenKeyboard::kHeight - kBottomMargin);
}

EFI_STATUS EFIAPI Start(INPUT_PANEL_PROTOCOL*) {
  PlaceAtBottom();
  State().keyboard.Draw(State().picture);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Show(INPUT_PANEL_PROTOCOL*) {
  if (!State().output) return EFI_NOT_READY;
  gPanel.Active = 1;
  DrawAll();
  return EFI_SUCCESS;
}

// Drawing nothing is how the panel's window is told to go.
EFI_STATUS EFIAPI Stop(INPUT_PANEL_PROTOCOL*) {
  PanelState& state = State();
  state.pressed.reset();
  if (gPanel.Active && state.output) {
    state.output->Blt(state.output, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
  }
  gPanel.Active = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetInputMode(INPUT_PANEL_PROTOCOL*, INPUT_PANEL_MODE mode) {
  PanelState& state = State();
  state.keyboard.SetMode(mode);
  state.pressed.reset();
  state.keyboard.Draw(state.picture);
  if (gPanel.Active) DrawAll();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSize(INPUT_PANEL_PROTOCOL*, uint32_t* width, uint32_t* height) {
  if (!width || !height) return EFI_INVALID_PARAMETER;
  *width = OnScreenKeyboard::kWidth;
  *height = OnScreenKeyboard::kHeight;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Move(INPUT_PANEL_PROTOCOL*, uint32_t, int32_t y, int32_t x) {
  State().x = x;
  State().y = y;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(INPUT_PANEL_PROTOCOL*, uint32_t, int32_t* y, int32_t* x) {
  if (!x || !y) return EFI_INVALID_PARAMETER;
  *x = State().x;
  *y = State().y;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMouse(INPUT_PANEL_PROTOCOL*, MOUSE_PROTOCOL* mouse) {
  PanelState& state = State();
  state.mouse = mouse;
  if (!mouse) {
    Release();
  } else if (gPanel.Active && mouse->GetPosition && mouse->GetButtonState) {
    FollowPointer();
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Unload(INPUT_PANEL_PROTOCOL*) {
  State().mouse = nullptr;
  State().pressed.reset();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetGraphicsOutput(INPUT_PANEL_PROTOCOL*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output,
                                    uint32_t count) {
  State().output = count > 0 ? output : nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CopyPicture(INPUT_PANEL_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* picture) {
  if (!picture) return EFI_INVALID_PARAMETER;
  std::copy(State().picture.begin(), State().picture.end(), picture);
  return EFI_SUCCESS;
}

}  // namespace

INPUT_PANEL_PROTOCOL& InputPanel(PanelKeySink sink) {
  State().sink = sink;
  gPanel.Start = Start;
  gPanel.Show = Show;
  gPanel.Stop = Stop;
  gPanel.SetInputMode = SetInputMode;
  gPanel.GetSize = GetSize;
  gPanel.Move = Move;
  gPanel.GetPosition = GetPosition;
  gPanel.SetMouse = SetMouse;
  gPanel.Unload = Unload;
  gPanel.SetGraphicsOutput = SetGraphicsOutput;
  gPanel.CopyPicture = CopyPicture;
  return gPanel;
}

}  // namespace qx
