// The window that shows the board's on-screen input panel: a frame with a title strip above the
// panel's picture. The user drags it by the frame; when it is let go it stays on the screen, and
// the panel is told where its picture now lies.
#pragma once

#include <vector>

#include "toolkit/widgets/widget.h"
#include "uefi/board/input_panel.h"

namespace qx {

// Where the panel says that its picture lies on the screen.
struct PanelArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
PanelArea QueryPanelArea(INPUT_PANEL_PROTOCOL* panel);

class CPointerImagePanel final : public CWidget {
 public:
  CPointerImagePanel(CViewElement* parent, INPUT_PANEL_PROTOCOL* driver);

  // Puts the frame around the panel's picture, where the panel says that the picture is. With
  // `refresh` the picture is fetched from the panel first.
  void UpdatePicture(bool refresh);

  // The picture, row after row, of the size that the panel reports. Empty before the first one.
  std::span<const Pixel32> GetPixels() const { return pixels_; }
  Size GetPictureSize() const { return pictureSize_; }
  // Takes a whole picture of the panel's size and shows it.
  void SetPixels(std::vector<Pixel32> pixels);

  bool IsPressed() const { return pressed_; }
  // While a press on the frame moves the window.
  bool IsBeingDragged() const { return GetDragMode() == DragMode::Move; }
  int GetTitleHeight() const { return titleHeight_; }

  CViewElement* GetChildHost() const override { return picture_; }

  void OnLeftDown(const PointerEvent& event) override;
  void OnLeftUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // Between the frame's edge and the picture, at the sides and below it.
  static constexpr int kBorder = 2;
  static constexpr int kFirstTitleHeight = 15;
  static constexpr int kPictureHeightPerTitleHeight = 5;

  void FollowDriver();
  void ShowPixels();
  void KeepOnScreen();

  INPUT_PANEL_PROTOCOL* const driver_;
  CViewElement* const picture_;
  std::vector<Pixel32> pixels_;
  Size pictureSize_;
  int titleHeight_ = kFirstTitleHeight;
  bool pressed_ = false;
  bool overFrame_ = false;
};

}  // namespace qx
