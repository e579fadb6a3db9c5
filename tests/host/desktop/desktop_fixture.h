// The fixture for tests of elements and widgets: a 1024 x 768 desktop with the board's fonts and
// pictures, whose keys, pointer and clock the test drives. A failure leaves a screenshot.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "tests/host/desktop/artwork.h"
#include "tests/host/support/console.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"

namespace qx {

class DesktopTest : public testing::Test, public CDesktopHost, public CPointerDevice {
 protected:
  DesktopTest();
  ~DesktopTest() override;

  static CDesktop& Desktop() { return CDesktop::GetInstance(); }
  static CViewElement* Content() { return CRootController::GetInstance().GetContentElement(); }
  static CViewElement* Place(CViewElement* element, const Rect& area);
  static CViewElement* AddBox(CViewElement* parent, const Rect& area, Color color);

  // Each of these runs turns until its input is used and the screen is up to date. Input for a
  // modal loop is queued beforehand, or given from fake::Keyboard().whenIdle.
  void Settle();
  void Wait(int milliseconds);  // A turn every 10 ms.
  void Press(KEY_ACTION action, char16_t character = 0);
  // Character keys, without a scan code; Press gives every key one.
  void Type(std::u16string_view text);
  void Pointer(Point position, PointerState state = PointerState::None);
  void Click(Point position);
  void Click(const CViewElement* element) { Click(CentreOf(element)); }
  void Drag(Point from, Point to, int steps = 5);

  static void QueueKey(KEY_ACTION action, char16_t character = 0);
  void QueuePointer(Point position, PointerState state = PointerState::None);

  static Point CentreOf(const CViewElement* element);
  static Color ScreenAt(Point position);  // Opaque.
  static int CountOnScreen(Color color, const Rect& area);

  // Whether the screen drawn from the dirty rectangles is the one that a full repaint draws.
  // `beforeRepaint` may reset what the dirty rectangles relied on.
  bool EqualsFullRepaint(const std::function<void()>& beforeRepaint = {});
  // The first element of the screen whose position on it is not the sum of the positions along
  // its references, or null.
  static const CViewElement* FindMisplaced();
  // Whether the element or one of its descendants has a surface.
  static bool HoldsSurface(const CViewElement* element);

  KEY_ACTION MapKeyToAction(const KEY_RECORD& key) override;
  std::optional<POINTER_SAMPLE> GetState() override;

 private:
  std::deque<POINTER_SAMPLE> samples_;
};

}  // namespace qx
