// The message that a boot-flow row shows on the text screen before the wait, and the timer that
// takes it away.
#pragma once

#include "core/boot/boot_flow_table.h"
#include "forms/popups/message_box.h"
#include "runtime/event.h"

namespace qx {

// The box of the message shown, and the timer that closes it; a row without seconds has none.
struct BOOT_FLOW_MESSAGE_BOX {
  PoolObject<UI_MESSAGE_BOX> box;
  Event timer;
};
extern BOOT_FLOW_MESSAGE_BOX gBootFlowMessageBox;

// Puts the console into text mode, clears it and shows the text in a box without buttons or
// title, in place of any message still shown.
void ShowBootFlowMessage(const BOOT_FLOW_ROW::Message& message);

// The notify function of the message's timer: the box goes, with the screen behind it.
void EFIAPI CloseBootFlowMessage(EFI_EVENT timerEvent, void* context);

}  // namespace qx
