#include "core/driver/front_end_wiring.h"

#include "core/post/front_end.h"
#include "frontend/bring_up/forms_front_end.h"
#include "frontend/bring_up/graphical_setup.h"

namespace qx {

void ConnectFrontEnd() {
  gFrontEnd.startGraphicalSetup = StartGraphicalSetup;
  gFrontEnd.consoleReadyNotify = ConsoleReadyNotify;
}

}  // namespace qx
