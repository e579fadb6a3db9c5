// Where the widgets that hold push buttons of their own (the date and time editors' pickers, the
// clock) get them. The push button's module installs its maker here; until one is installed, a
// button is a plain one that shows its title and the picture of its look, and reports Activate.
#pragma once

#include "toolkit/widgets/titled_control.h"

namespace qx {

using PushButtonMaker = CTitledControl* (*)(CViewElement* parent);

extern PushButtonMaker gPushButtonMaker;

// A button that reports Activate to its callback when it is clicked or takes Enter.
CTitledControl* MakePushButton(CViewElement* parent);

}  // namespace qx
