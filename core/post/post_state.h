// How far the power-on has come, and what the user or the firmware has asked of it.
#pragma once

#include "core/boot/boot_flow_table.h"
#include "uefi/board/post_services.h"

namespace qx {

// One byte; 1 sends the next boot into the firmware updater.
inline constexpr VariableId kEnterQxUpdateVariable{u"EnterQxUpdate",
                                                   "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid};

extern POST_STAGE gPostStage;

extern bool gSetupRequested;

// Asked for in memory, mostly by a hot key. The boot flow publishes it as "BootFlow".
extern BootFlow gPendingBootFlow;

// Booting is refused: leaving setup enters it again.
extern bool gStayInSetup;

extern bool gSetupUiRunning;

// False while setup has the screen.
extern bool gPostMessagesEnabled;

// Sets the stage and gives the earlier one back at the end of the scope.
class ScopedPostStage {
 public:
  explicit ScopedPostStage(POST_STAGE stage) : previous_(gPostStage) { gPostStage = stage; }
  ScopedPostStage(const ScopedPostStage&) = delete;
  ~ScopedPostStage() { gPostStage = previous_; }

 private:
  POST_STAGE previous_;
};

}  // namespace qx
