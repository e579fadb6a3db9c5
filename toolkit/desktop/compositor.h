// Turns changes in the element tree into pixels on the screen. The render pass repaints the
// surfaces of dirty elements; the compose pass redraws and blits only the dirty rectangles.
#pragma once

#include "toolkit/desktop/dirty_region.h"
#include "toolkit/desktop/event_listener.h"
#include "toolkit/elements/view_element.h"

namespace qx {

class CCompositor final : public CEventListener {
 public:
  static CCompositor& GetInstance();

  // Shows this tree from now on. False when there is no memory for the screen bitmap.
  bool SetScreenRoot(Ref<CViewElement> root);
  CViewElement* GetScreenRoot() const { return screenRoot_; }
  Rect GetScreenRect() const { return screenBitmap_ ? screenBitmap_->Area() : Rect{}; }
  CBitmap* GetScreenBitmap() const { return screenBitmap_; }

  CViewElement* GetCursorElement() const { return cursor_; }
  void SetCursorElement(CViewElement* element) { cursor_ = element; }
  CViewElement* GetTooltipElement() const { return tooltip_; }
  void SetTooltipElement(CViewElement* element) { tooltip_ = element; }
  // It gets the keys while nothing has the focus.
  CViewElement* GetPageElement() const { return page_; }
  void SetPageElement(CViewElement* element) { page_ = element; }

  void RequestRender(CViewElement* element);
  void ScheduleRender();

  // An area that the element or its descendants paint, as far as it can be seen on the screen.
  void InvalidateElement(const CViewElement* element, Rect area);
  // After something else has drawn on the screen.
  void InvalidateScreen();
  const CDirtyRegion& GetDirtyRegion() const { return dirty_; }

  // Brings the screen up to date now, without reading any input.
  void Flush();

  void OnEvent(DESKTOP_EVENT event, uint32_t parameter) override;

 private:
  CCompositor();

  void Render();
  void Compose();
  uint64_t DirtyPixels() const;

  Ref<CViewElement> screenRoot_;
  Ref<CBitmap> screenBitmap_;
  Weak<CViewElement> cursor_;
  Weak<CViewElement> tooltip_;
  Weak<CViewElement> page_;
  CDirtyRegion dirty_;
  bool renderPending_ = false;
  uint64_t frameStart_ = 0;  // Time-stamp ticks at the render pass that began the next frame.
  bool backdropBlurred_ = false;
};

}  // namespace qx
