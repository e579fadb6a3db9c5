#include "core/boot/boot_flow_message.h"

#include "core/console/graphics_screen.h"
#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/strings/hii_strings.h"
#include "runtime/services.h"

namespace qx {

BOOT_FLOW_MESSAGE_BOX gBootFlowMessageBox;

namespace {

void ResetTextConsole() {
  if (gST->ConOut) gST->ConOut->Reset(gST->ConOut, false);
  SetTextScreenSize(QueryConsoleSize().value_or(kFallbackTextSize));
}

}  // namespace

void ShowBootFlowMessage(const BOOT_FLOW_ROW::Message& message) {
  gBootFlowMessageBox = {};
  SetConsoleMode(EfiConsoleControlScreenText);
  ResetTextConsole();
  ClearTextScreen();

  auto box = NewPoolObject<UI_MESSAGE_BOX>();
  if (!box) return;
  // The cleared screen comes back when the box goes.
  box->KeepScreenBehind();
  if (EFI_ERROR(box->Initialize({.title = 0, .strings = gOwnHiiHandle, .text = message.text}))) {
    return;
  }
  box->SetType(static_cast<uint8_t>(MESSAGE_BOX_TYPE::NoButtons));
  box->Draw();
  gBootFlowMessageBox.box = std::move(box);
  if (message.seconds == 0) return;

  auto timer = CreateTimerEvent(TimerRelative, Seconds(message.seconds), CloseBootFlowMessage);
  if (timer) gBootFlowMessageBox.timer = *std::move(timer);
}

void EFIAPI CloseBootFlowMessage(EFI_EVENT timerEvent, void*) {
  // A timer of an earlier message, which a later one replaced, has already been closed.
  if (timerEvent != gBootFlowMessageBox.timer.Get()) return;
  gBootFlowMessageBox = {};
}

}  // namespace qx
