#include "core/post/post_state.h"

namespace qx {

POST_STAGE gPostStage = POST_STAGE::Installed;
bool gSetupRequested;
BootFlow gPendingBootFlow = BootFlow::Normal;
bool gStayInSetup;
bool gSetupUiRunning;
bool gPostMessagesEnabled = true;

}  // namespace qx
