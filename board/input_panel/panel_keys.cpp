#include "board/input_panel/panel_keys.h"

#include <array>
#include <optional>

#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/board/input_panel.h"
#include "uefi/device_path.h"
#include "uefi/simple_text_input_ex.h"

namespace qx {
namespace {

constexpr size_t kQueueLength = 16;
constexpr size_t kNotificationCount = 16;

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

// The console splitter takes in a keyboard only when it can pass on the notifications that are
// registered with it, such as the hot keys.
struct KeyNotification {
  EFI_KEY_DATA key;
  EFI_KEY_NOTIFY_FUNCTION notify;
};
std::array<std::optional<KeyNotification>, kNotificationCount> gNotifications;

EFI_STATUS EFIAPI RegisterKeyNotify(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, const EFI_KEY_DATA* key,
                                    EFI_KEY_NOTIFY_FUNCTION notify, void** handle) {
  if (!key || !notify || !handle) return EFI_INVALID_PARAMETER;
  for (auto& slot : gNotifications) {
    if (slot) continue;
    slot = KeyNotification{*key, notify};
    *handle = &slot;
    return EFI_SUCCESS;
  }
  return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI UnregisterKeyNotify(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, void* handle) {
  for (auto& slot : gNotifications) {
    if (&slot != handle || !slot) continue;
    slot.reset();
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

// The panel has no shift keys, so a notification that asks for one never matches.
void Notify(const EFI_INPUT_KEY& key) {
  EFI_KEY_DATA data{key, {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID}};
  for (const auto& slot : gNotifications) {
    if (!slot || slot->key.Key.ScanCode != key.ScanCode ||
        slot->key.Key.UnicodeChar != key.UnicodeChar) {
      continue;
    }
    const uint32_t wanted = slot->key.KeyState.KeyShiftState;
    if ((wanted & EFI_SHIFT_STATE_VALID) && (wanted & ~EFI_SHIFT_STATE_VALID) != 0) continue;
    slot->notify(&data);
  }
}

// The board joins every keyboard with a device path to the console.
struct {
  EFI_DEVICE_PATH_PROTOCOL vendor{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, {20, 0}};
  EFI_GUID guid = INPUT_PANEL_PROTOCOL::kGuid;
  EFI_DEVICE_PATH_PROTOCOL end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
} gDevicePath;

EFI_SIMPLE_TEXT_INPUT_PROTOCOL gInput{ResetInput, ReadKeyStroke, nullptr};
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInputEx{ResetInputEx, ReadKeyStrokeEx,   nullptr,
                                           SetState,     RegisterKeyNotify, UnregisterKeyNotify};

EFI_STATUS CreateWaitEvent(EFI_EVENT* event) {
  return gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalWhenKeyWaits, nullptr, event);
}

}  // namespace

void QueuePanelKey(const EFI_INPUT_KEY& key) {
  {
    const ScopedRaisedTpl guard(TPL_NOTIFY);
    if (gQueue.count == kQueueLength) return;
    gQueue.keys[(gQueue.first + gQueue.count) % kQueueLength] = key;
    ++gQueue.count;
  }
  Notify(key);
}

EFI_STATUS InstallPanelKeyboard() {
  EFI_STATUS status = CreateWaitEvent(&gInput.WaitForKey);
  if (!EFI_ERROR(status)) status = CreateWaitEvent(&gInputEx.WaitForKeyEx);
  if (EFI_ERROR(status)) return status;
  EFI_HANDLE handle = nullptr;
  return gBS->InstallMultipleProtocolInterfaces(
      &handle, &EFI_DEVICE_PATH_PROTOCOL::kGuid, &gDevicePath.vendor,
      &EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, &gInput, &EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid,
      &gInputEx, nullptr);
}

}  // namespace qx
