#include "board/input_panel/panel_keys.h"

#include <array>

#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/bds.h"
#include "uefi/simple_text_input_ex.h"

namespace qx {
namespace {

constexpr size_t kQueueLength = 16;

// Filled by the panel in setup's loop and read by the console splitter, at any level.
struct KeyQueue {
  std::array<EFI_INPUT_KEY, kQueueLength> keys{};
  size_t first = 0;
  size_t count = 0;
};
KeyQueue gQueue;

std::optional<EFI_INPUT_KEY> TakeKey() {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  if (gQueue.count == 0) return std::nullopt;
  const EFI_INPUT_KEY key = gQueue.keys[gQueue.first];
  gQueue.first = (gQueue.first + 1) % kQueueLength;
  --gQueue.count;
  return key;
}

bool HasKey() {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  return gQueue.count != 0;
}

void EFIAPI SignalWhenKeyWaits(EFI_EVENT event, void*) {
  if (HasKey()) gBS->SignalEvent(event);
}

EFI_STATUS Reset() {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  gQueue.count = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ResetInput(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, BOOLEAN) {
  return Reset();
}

EFI_STATUS EFIAPI ReadKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  const auto taken = TakeKey();
  if (!taken) return EFI_NOT_READY;
  *key = *taken;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ResetInputEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, BOOLEAN) {
  return Reset();
}

EFI_STATUS EFIAPI ReadKeyStrokeEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  const auto taken = TakeKey();
  if (!taken) return EFI_NOT_READY;
  *key = {*taken, {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID}};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetState(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, const uint8_t*) {
  return EFI_SUCCESS;
}

// The panel has no keys worth a notification: hot keys are for the real keyboard.
EFI_STATUS EFIAPI RegisterKeyNotify(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, const EFI_KEY_DATA*,
                                    EFI_KEY_NOTIFY_FUNCTION, void**) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI UnregisterKeyNotify(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, void*) {
  return EFI_INVALID_PARAMETER;
}

EFI_SIMPLE_TEXT_INPUT_PROTOCOL gInput{ResetInput, ReadKeyStroke, nullptr};
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInputEx{ResetInputEx, ReadKeyStrokeEx,   nullptr,
                                           SetState,     RegisterKeyNotify, UnregisterKeyNotify};

EFI_STATUS CreateWaitEvent(EFI_EVENT* event) {
  return gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalWhenKeyWaits, nullptr, event);
}

}  // namespace

void QueuePanelKey(const EFI_INPUT_KEY& key) {
  const ScopedRaisedTpl guard(TPL_NOTIFY);
  if (gQueue.count == kQueueLength) return;
  gQueue.keys[(gQueue.first + gQueue.count) % kQueueLength] = key;
  ++gQueue.count;
}

EFI_STATUS InstallPanelKeyboard() {
  EFI_STATUS status = CreateWaitEvent(&gInput.WaitForKey);
  if (!EFI_ERROR(status)) status = CreateWaitEvent(&gInputEx.WaitForKeyEx);
  if (EFI_ERROR(status)) return status;
  EFI_HANDLE handle = nullptr;
  status =
      gBS->InstallMultipleProtocolInterfaces(&handle, &EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid,
                                             &gInput, &EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid,
                                             &gInputEx, &EFI_CONSOLE_IN_DEVICE, nullptr, nullptr);
  if (EFI_ERROR(status)) return status;
  // The console splitter takes in every console input device that is connected.
  gBS->ConnectController(handle, nullptr, nullptr, false);
  return EFI_SUCCESS;
}

}  // namespace qx
