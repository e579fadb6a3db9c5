#include "toolkit/widgets/input_panel/input_panel_bridge.h"

#include <algorithm>

#include "runtime/services.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/widgets/input_panel/pointer_image_panel.h"

namespace qx {
namespace {

INPUT_PANEL_PROTOCOL* gPanel = nullptr;
MOUSE_PROTOCOL* gRealMouse = nullptr;
MOUSE_PROTOCOL gPanelMouse{};
EFI_GRAPHICS_OUTPUT_PROTOCOL gPanelGraphics{};
Weak<CPointerImagePanel> gPanelWidget;
// Who opened the panel. Both marks outlast a popup that hides the panel for a while.
bool gShownByToggle = false;
bool gOpenedByEditBox = false;
bool gHiddenByPopup = false;

// Coordinates are cut down to this before they are added up.
constexpr size_t kFarBeyondAnyScreen = size_t{1} << 30;

// The panel's edges belong to what lies around it, and a window being dragged gets no input.
bool IsInsidePanel(int x, int y) {
  if (!gPanel || !gPanel->Active) return false;
  const CPointerImagePanel* widget = gPanelWidget.Get();
  if (widget && widget->IsBeingDragged()) return false;
  const PanelArea area = QueryPanelArea(gPanel);
  return area.x < x && x < area.x + area.width && area.y < y && y < area.y + area.height;
}

EFI_STATUS ReadRealPosition(int32_t* x, int32_t* y, int32_t* z) {
  if (!gRealMouse || !gRealMouse->GetPosition) return EFI_NOT_READY;
  return gRealMouse->GetPosition(gRealMouse, x, y, z);
}

EFI_STATUS EFIAPI PanelGetPointerPosition(MOUSE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  if (!gPanel) return EFI_SUCCESS;
  if (!gPanel->Active) return EFI_UNSUPPORTED;
  if (!x || !y) return EFI_INVALID_PARAMETER;
  int32_t realX = 0;
  int32_t realY = 0;
  int32_t realZ = 0;
  if (!EFI_ERROR(ReadRealPosition(&realX, &realY, &realZ)) && IsInsidePanel(realX, realY)) {
    *x = realX;
    *y = realY;
    if (z) *z = realZ;
    return EFI_SUCCESS;
  }
  *x = *y = 0;
  if (z) *z = 0;
  return EFI_NOT_READY;
}

EFI_STATUS EFIAPI PanelGetPointerButtons(MOUSE_PROTOCOL*, MOUSE_STATE* state) {
  if (!gPanel) return EFI_SUCCESS;
  if (!gPanel->Active) return EFI_UNSUPPORTED;
  if (!state) return EFI_INVALID_PARAMETER;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  if (!EFI_ERROR(ReadRealPosition(&x, &y, &z)) && IsInsidePanel(x, y) &&
      gRealMouse->GetButtonState) {
    return gRealMouse->GetButtonState(gRealMouse, state);
  }
  *state = MouseNoButton;
  return EFI_NOT_READY;
}

EFI_GRAPHICS_OUTPUT_PROTOCOL* RealGraphics() {
  return CGopBlitter::GetInstance().GetGraphicsOutput();
}

EFI_STATUS EFIAPI PanelQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
                                 EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = RealGraphics();
  return real ? real->QueryMode(real, mode, size, info) : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI PanelSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = RealGraphics();
  return real ? real->SetMode(real, mode) : EFI_UNSUPPORTED;
}

// A rectangle of the caller's buffer and the part of the panel's picture that it meets, both in
// pixels of the picture. Nothing of it lies outside either.
struct BltCopy {
  size_t bufferX, bufferY;  // Of the first pixel copied.
  size_t bufferStride;      // Pixels from one row of the buffer to the next.
  int pictureX, pictureY;
  int width, height;
};

// `screenX` and `screenY` are where the rectangle lies on the screen.
std::optional<BltCopy> Clip(const PanelArea& panel, size_t bufferX, size_t bufferY, size_t screenX,
                            size_t screenY, size_t width, size_t height, size_t delta) {
  const auto toInt = [](size_t value) {
    return static_cast<int64_t>(std::min<size_t>(value, kFarBeyondAnyScreen));
  };
  const int64_t left = std::max<int64_t>(toInt(screenX), panel.x);
  const int64_t top = std::max<int64_t>(toInt(screenY), panel.y);
  const int64_t right = std::min<int64_t>(toInt(screenX) + toInt(width), panel.x + panel.width);
  const int64_t bottom = std::min<int64_t>(toInt(screenY) + toInt(height), panel.y + panel.height);
  if (left >= right || top >= bottom) return std::nullopt;
  return BltCopy{bufferX + static_cast<size_t>(left - toInt(screenX)),
                 bufferY + static_cast<size_t>(top - toInt(screenY)),
                 delta ? delta / sizeof(Pixel32) : width,
                 static_cast<int>(left - panel.x),
                 static_cast<int>(top - panel.y),
                 static_cast<int>(right - left),
                 static_cast<int>(bottom - top)};
}

void PanelBltBufferToVideo(CPointerImagePanel* widget, const Pixel32* buffer, const BltCopy& copy,
                           const PanelArea& panel) {
  const size_t area = static_cast<size_t>(panel.width) * panel.height;
  std::vector<Pixel32> picture(widget->GetPixels().begin(), widget->GetPixels().end());
  if (picture.size() != area) {
    picture.assign(area, 0);
    if (CDesktopHost* host = CDesktop::GetInstance().GetHost()) host->OnInputPanelPictureCleared();
  }
  for (int row = 0; row < copy.height; ++row) {
    const Pixel32* from = buffer + (copy.bufferY + row) * copy.bufferStride + copy.bufferX;
    std::copy_n(from, copy.width,
                picture.begin() + (copy.pictureY + row) * panel.width + copy.pictureX);
  }
  widget->SetPixels(std::move(picture));
}

void PanelBltVideoToBuffer(const CPointerImagePanel* widget, Pixel32* buffer, const BltCopy& copy,
                           const PanelArea& panel) {
  const std::span<const Pixel32> picture = widget->GetPixels();
  if (picture.size() != static_cast<size_t>(panel.width) * panel.height) return;
  for (int row = 0; row < copy.height; ++row) {
    std::copy_n(picture.begin() + (copy.pictureY + row) * panel.width + copy.pictureX, copy.width,
                buffer + (copy.bufferY + row) * copy.bufferStride + copy.bufferX);
  }
}

EFI_STATUS EFIAPI PanelBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                           EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                           size_t sourceY, size_t destinationX, size_t destinationY, size_t width,
                           size_t height, size_t delta) {
  CPointerImagePanel* widget = gPanelWidget.Get();
  if (!widget || !gPanel) return EFI_NOT_FOUND;
  const Ref keepAlive(widget);
  auto* pixels = reinterpret_cast<Pixel32*>(buffer);
  const PanelArea panel = QueryPanelArea(gPanel);
  if (operation == EfiBltVideoToBltBuffer && buffer) {
    const auto copy =
        Clip(panel, destinationX, destinationY, sourceX, sourceY, width, height, delta);
    if (copy) PanelBltVideoToBuffer(widget, pixels, *copy, panel);
  } else if (operation == EfiBltBufferToVideo && !buffer) {
    widget->GetElement()->SetVisible(false);
  } else if (operation == EfiBltBufferToVideo) {
    widget->GetElement()->SetVisible(true);
    const auto copy =
        Clip(panel, sourceX, sourceY, destinationX, destinationY, width, height, delta);
    if (copy) PanelBltBufferToVideo(widget, pixels, *copy, panel);
  }
  return EFI_SUCCESS;
}

void BuildSubstituteTables() {
  gRealMouse = LocateProtocol<MOUSE_PROTOCOL>();
  if (gRealMouse) gPanelMouse = *gRealMouse;
  gPanelMouse.GetPosition = PanelGetPointerPosition;
  gPanelMouse.GetButtonState = PanelGetPointerButtons;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = RealGraphics();
  gPanelGraphics = {PanelQueryMode, PanelSetMode, PanelBlt, real ? real->Mode : nullptr};
}

bool CreatePanelWidget() {
  if (gPanelWidget) return true;
  CViewElement* content = CRootController::GetInstance().GetContentElement();
  CPointerImagePanel* widget = CreateController<CPointerImagePanel>(content, gPanel);
  gPanelWidget = widget;
  widget->GetElement()->SetVisible(false);
  if (CViewElement* cursor = CCompositor::GetInstance().GetCursorElement()) cursor->BringToFront();
  return gPanelWidget.Get() != nullptr;
}

CViewElement* PanelElement() {
  CPointerImagePanel* widget = gPanelWidget.Get();
  return widget ? widget->GetElement() : nullptr;
}

void StopPanel() {
  gPanel->Stop(gPanel);
  if (CViewElement* element = PanelElement()) element->SendToBack();
}

}  // namespace

EFI_STATUS StartPointerDriver() {
  if (!gPanel) {
    auto* panel = LocateProtocol<INPUT_PANEL_PROTOCOL>();
    if (!panel) return EFI_NOT_FOUND;
    gPanel = panel;
    BuildSubstituteTables();
    gPanel->SetMouse(gPanel, &gPanelMouse);
    gPanel->SetGraphicsOutput(gPanel, &gPanelGraphics, 1);
    gPanel->Start(gPanel);
  }
  if (CreatePanelWidget()) return EFI_SUCCESS;
  StopPointerDriver();
  return EFI_NOT_FOUND;
}

// The marks go with the driver: a later start, such as in the next entry of setup, begins with a
// closed panel that nobody opened.
void StopPointerDriver() {
  if (!gPanel) return;
  gPanel->Stop(gPanel);
  gPanel->Unload(gPanel);
  gPanel->SetGraphicsOutput(gPanel, nullptr, 0);
  gPanel = nullptr;
  gShownByToggle = false;
  gOpenedByEditBox = false;
  gHiddenByPopup = false;
}

void ShowPointerPanel() {
  CPointerImagePanel* widget = gPanelWidget.Get();
  if (!widget || !gPanel) return;
  gPanel->Show(gPanel);
  widget->GetElement()->SetVisible(true);
  widget->UpdatePicture(true);
}

EFI_STATUS TogglePointerPanel() {
  const EFI_STATUS status = StartPointerDriver();
  if (EFI_ERROR(status)) return status;
  if (!gPanel->Active) {
    ShowPointerPanel();
    if (CViewElement* element = PanelElement()) element->BringToFront();
    gShownByToggle = true;
  } else {
    StopPanel();
    gShownByToggle = false;
    gOpenedByEditBox = false;
  }
  gHiddenByPopup = false;
  return EFI_SUCCESS;
}

void HidePointerPanel() {
  if (!IsPointerPanelActive()) return;
  StopPanel();
  gHiddenByPopup = true;
}

// A box left while the panel was hidden has closed it already, and it does not come back; a box of
// the popup itself may have opened it again meanwhile.
void RevealPointerPanel() {
  if (!gHiddenByPopup) return;
  gHiddenByPopup = false;
  if ((!gShownByToggle && !gOpenedByEditBox) || IsPointerPanelActive()) return;
  ShowPointerPanel();
  if (CViewElement* element = PanelElement()) element->BringToFront();
}

bool IsPointerPanelHidden() {
  return gHiddenByPopup;
}

void OpenPointerPanelForEditing(INPUT_PANEL_MODE mode) {
  if (EFI_ERROR(StartPointerDriver())) return;
  if (mode != InputPanelModeNone) gPanel->SetInputMode(gPanel, mode);
  if (gShownByToggle) {
    if (CViewElement* element = PanelElement()) element->BringToFront();
    gOpenedByEditBox = false;
  } else if (!gPanel->Active) {
    ShowPointerPanel();
    if (CViewElement* element = PanelElement()) element->BringToFront();
    gOpenedByEditBox = true;
  }
}

// Without a panel there is nothing to stop, and no mode to clear.
void StopPointerPanel() {
  if (!gPanel) return;
  if (gOpenedByEditBox) {
    if (gPanel->Active) StopPanel();
    gOpenedByEditBox = false;
  }
  gPanel->SetInputMode(gPanel, InputPanelModeNone);
}

bool IsPointerOverPanel(int x, int y) {
  if (!gPanel) return false;
  const bool inside = IsInsidePanel(x, y);
  gPanel->SetMouse(gPanel, inside ? &gPanelMouse : nullptr);
  return inside;
}

INPUT_PANEL_PROTOCOL* GetPointerPanelDriver() {
  return gPanel;
}

CPointerImagePanel* GetPointerPanelWidget() {
  return gPanelWidget.Get();
}

bool IsPointerPanelActive() {
  return gPanel && gPanel->Active;
}

}  // namespace qx
