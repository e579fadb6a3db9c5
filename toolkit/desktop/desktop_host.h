// All that the toolkit asks of the program above it.
#pragma once

#include "runtime/key_action.h"

namespace qx {

// The screen's size over the 1024 x 768 that layouts are written for.
struct UiScale {
  float x = 1;
  float y = 1;
};

class CDesktopHost {
 public:
  virtual KEY_ACTION MapKeyToAction(const KEY_RECORD& key) = 0;

  // Once in every turn of the outer loop, after input and timers; never inside a modal loop.
  virtual void OnTurn() {}

  virtual UiScale GetUiScale() const { return {}; }

  // An edit box has refused a number: the front end shows a message box titled StringId::Error
  // with StringId::InvalidInputRange and an Ok button, then the page again with the focus on the
  // node of `record`, the box's bound record.
  virtual void ShowInputRangeError(void* /*record*/) {}

  // Whether Enter in the password box bound to `record` also commits the password there, as it
  // does where no popup asks for it.
  virtual bool CommitsPasswordOnEnter(void* /*record*/) { return false; }

  // The on-screen input panel's picture has started over from black; what the pages show through
  // it is to be drawn again.
  virtual void OnInputPanelPictureCleared() {}

 protected:
  ~CDesktopHost() = default;
};

// A layout's length in pixels of this screen, truncated.
int ScaleX(int length);
int ScaleY(int length);

}  // namespace qx
