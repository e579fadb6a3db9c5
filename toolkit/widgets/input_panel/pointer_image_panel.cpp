/*
 * Shows the panel driver's picture in a draggable frame and keeps the two in step, in both
 * directions. UpdatePicture reads position and size from the driver, fits the frame around them
 * and then hands the pixels to the child element that displays them. Dragging reverses the flow: a
 * press arms it only over the frame, and the release brings the window back on the screen and
 * tells the driver the picture's new place.
 */
#include "toolkit/widgets/input_panel/pointer_image_panel.h"

#include "toolkit/desktop/compositor.h"

namespace qx {
namespace {

constexpr Color kFrameColor = 0xFF2B2F36;
constexpr Color kPictureBackground = 0xFF1C1F24;

// The panel's picture is cached under the panel's own GUID.
constexpr EFI_GUID kPictureKey = INPUT_PANEL_PROTOCOL::kGuid;

// Where `start` has to go so that `length` pixels from it lie inside 0..room.
int ClampToScreen(int start, int length, int room) {
  // The far edge is handled first, so that zero wins when the length exceeds the room. With room
  // 800, a start of 700 and length 200 gives 600, while length 900 gives -100 and then 0.
  if (start + length > room) start = room - length;
  return std::max(start, 0);
}

}  // namespace

// The panel answers y before x.
PanelArea QueryPanelArea(INPUT_PANEL_PROTOCOL* panel) {
  // The results of the calls are not checked; an answer that is never written stays zero, and a
  // zero height later keeps the old title height and skips the fetch.
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  panel->GetPosition(panel, 0, &y, &x);
  panel->GetSize(panel, &width, &height);
  return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

CPointerImagePanel::CPointerImagePanel(CViewElement* parent, INPUT_PANEL_PROTOCOL* driver)
    : CWidget(parent), driver_(driver), picture_(CViewElement::Create(GetContentElement())) {
  picture_->SetBackgroundColor(kPictureBackground);
  picture_->SetInputEnabled(true);
  picture_->SetAcceptsPointer(true);
  picture_->SetPosition({kBorder, titleHeight_});
  CViewElement* element = GetElement();
  element->SetBackgroundColor(kFrameColor);
  element->SetInputEnabled(true);
  element->SetAcceptsPointer(true);
  // The window is never grayed, so its frame can always be dragged.
  element->SetActive(true);
  SetDragMode(DragMode::None);
}

void CPointerImagePanel::UpdatePicture(bool refresh) {
  // This has to come first, because it sets the size by which the buffer below is allocated.
  // CopyPicture gets no length, so the buffer must hold the whole picture.
  FollowDriver();
  if (refresh && driver_ && pictureSize_.width > 0 && pictureSize_.height > 0) {
    std::vector<Pixel32> pixels(static_cast<size_t>(pictureSize_.width) * pictureSize_.height);
    // The copy goes into a local buffer, so a failure leaves the previous picture in pixels_.
    if (!EFI_ERROR(driver_->CopyPicture(
            driver_, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data())))) {
      pixels_ = std::move(pixels);
    }
  }
  ShowPixels();
}

void CPointerImagePanel::SetPixels(std::vector<Pixel32> pixels) {
  pixels_ = std::move(pixels);
  // Passing false keeps the driver's own picture from replacing the one just given.
  UpdatePicture(false);
}

// The frame goes around the picture, as far as the panel's answers go.
void CPointerImagePanel::FollowDriver() {
  if (!driver_) return;
  const PanelArea area = QueryPanelArea(driver_);
  pictureSize_ = {area.width, area.height};
  if (area.height != 0) titleHeight_ = area.height / kPictureHeightPerTitleHeight;

  CViewElement* element = GetElement();
  // The offsets undo the picture's place inside the frame. With no insets, a picture 200 high at
  // (100, 300) gets a title of 40, so the frame starts at (98, 260) and is 242 high.
  element->SetPosition({area.x - GetInsetX() - kBorder, area.y - GetInsetY() - titleHeight_});
  element->SetSize({pictureSize_.width + 2 * GetInsetX() + 2 * kBorder,
                    titleHeight_ + 2 * GetInsetY() + pictureSize_.height + kBorder});
  // A new title height moves the picture even when the frame keeps its size.
  OnYChanged();
  OnHeightChanged();
}

// The panel's pixels leave their alpha byte at zero, which would make the picture transparent.
void CPointerImagePanel::ShowPixels() {
  const size_t count = static_cast<size_t>(picture_->GetWidth()) * picture_->GetHeight();
  // Pixels kept from a smaller picture would be read past their end, so the image shown before
  // stays.
  if (pixels_.size() < count || count == 0) return;
  std::vector<Pixel32> opaque(pixels_.begin(), pixels_.begin() + count);
  for (Pixel32& pixel : opaque) pixel |= WithAlpha(0, kOpaque);
  picture_->SetDrawImage(true);
  picture_->SetImageFromPixels({reinterpret_cast<const uint8_t*>(opaque.data()), count * 4},
                               kPictureKey);
}

void CPointerImagePanel::OnPointerEnter(const PointerEvent& event) {
  overFrame_ = event.under == GetElement();
}

void CPointerImagePanel::OnPointerLeave(const PointerEvent& event) {
  overFrame_ = event.under != GetElement();
}

void CPointerImagePanel::OnLeftDown(const PointerEvent& event) {
  // Dragging is allowed from press to release only, so a press on the picture does not move the
  // window.
  SetDragMode(overFrame_ ? DragMode::Move : DragMode::None);
  CBoxView::OnLeftDown(event);
  pressed_ = true;
}

void CPointerImagePanel::OnLeftUp(const PointerEvent& event) {
  CBoxView::OnLeftUp(event);
  pressed_ = false;
  KeepOnScreen();
  overFrame_ = false;
  SetDragMode(DragMode::None);
}

void CPointerImagePanel::KeepOnScreen() {
  CViewElement* element = GetElement();
  const Rect screen = CCompositor::GetInstance().GetScreenRect();
  if (screen.Width() > 0 && screen.Height() > 0) {
    const int x = ClampToScreen(element->GetAbsoluteX(), element->GetWidth(), screen.Width());
    const int y = ClampToScreen(element->GetAbsoluteY(), element->GetHeight(), screen.Height());
    // The clamped values are screen coordinates, but SetPosition takes the element's own, so just
    // the difference is applied.
    element->SetPosition({element->GetX() + x - element->GetAbsoluteX(),
                          element->GetY() + y - element->GetAbsoluteY()});
  }
  // These coordinates are read after the clamp, and like GetPosition the driver takes y before x.
  const CViewElement* content = GetContentElement();
  if (driver_) {
    driver_->Move(driver_, 0, content->GetAbsoluteY() + titleHeight_,
                  content->GetAbsoluteX() + kBorder);
  }
}

void CPointerImagePanel::OnXChanged() {
  picture_->SetX(kBorder);
}

void CPointerImagePanel::OnYChanged() {
  picture_->SetY(titleHeight_);
}

void CPointerImagePanel::OnWidthChanged() {
  CBoxView::OnWidthChanged();
  picture_->SetWidth(std::max(0, GetContentElement()->GetWidth() - 2 * kBorder));
}

void CPointerImagePanel::OnHeightChanged() {
  CBoxView::OnHeightChanged();
  // This inverts the frame height set in FollowDriver; a frame too low for its title gives zero,
  // not a negative height.
  picture_->SetHeight(std::max(0, GetContentElement()->GetHeight() - titleHeight_ - kBorder));
}

}  // namespace qx
