// The top of the element tree: the screen root, the content element under which every page is
// built, the tooltip and the cursor.
#pragma once

#include "toolkit/elements/element_controller.h"

namespace qx {

class CTextControl;

// Its own element is the content element.
class CRootController : public CElementController {
 public:
  // Builds the fixed elements at this size in place of any earlier ones, and gives them to the
  // compositor and the pointer dispatcher. False when there is no memory for the screen bitmap.
  static bool BringUp(Size screen);

  // Only after BringUp.
  static CRootController& GetInstance();

  CViewElement* GetScreenRoot() const { return GetElement()->GetParent(); }
  CViewElement* GetContentElement() const { return GetElement(); }
  CTextControl* GetTooltip() const { return tooltip_; }
  CElementController* GetCursor() const { return cursor_; }

 private:
  explicit CRootController(CViewElement* screenRoot);

  CTextControl* tooltip_;
  CElementController* cursor_;
};

// The 32 x 32 element that shows the arrow; its top left corner is the pointer's position.
CElementController* CreateCursorController(CViewElement* parent);

}  // namespace qx
