#include "forms/controls/refresh_events.h"

#include <memory>

#include "forms/controls/callbacks.h"
#include "forms/controls/driver_call.h"
#include "forms/controls/values.h"
#include "runtime/event.h"

namespace qx {
namespace {

struct RefreshEvent {
  const SETUP_CONTROL* control;
  bool signalled = false;
  Event event;
};

std::vector<std::unique_ptr<RefreshEvent>> gRefreshEvents;

void EFIAPI OnControlRefreshEvent(EFI_EVENT, void* context) {
  static_cast<RefreshEvent*>(context)->signalled = true;
  gControlRefreshPending = true;
}

}  // namespace

EFI_STATUS RegisterRefreshEventGroup(const SETUP_CONTROL& control) {
  if (!control.hasRefreshId) return EFI_SUCCESS;
  const IfrOp refreshId = control.ifr.FindInScope(EFI_IFR_REFRESH_ID_OP);
  if (!refreshId) return EFI_NOT_FOUND;
  const EFI_GUID group = refreshId.Operand<EFI_GUID>();
  auto entry = std::make_unique<RefreshEvent>(RefreshEvent{&control});
  auto event = CreateNotifyEvent(OnControlRefreshEvent, entry.get(), TPL_CALLBACK, &group);
  if (!event) return EFI_UNSUPPORTED;
  entry->event = *std::move(event);
  gRefreshEvents.push_back(std::move(entry));
  return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::erase_if(gRefreshEvents, [handle](const auto& entry) {
    return !handle || entry->control->handle == handle;
  });
  if (gRefreshEvents.empty()) gControlRefreshPending = false;
}

void RefreshSignalledControls() {
  // A driver that signals again while it is told waits for the next turn.
  static bool refreshing = false;
  if (refreshing) return;
  const ScopedValue guard(refreshing, true);
  gControlRefreshPending = false;
  // By index: a callback may add events or withdraw forms.
  // NOLINTNEXTLINE(modernize-loop-convert)
  for (size_t index = 0; index < gRefreshEvents.size(); ++index) {
    RefreshEvent& entry = *gRefreshEvents[index];
    if (!entry.signalled) continue;
    entry.signalled = false;
    const SETUP_CONTROL control = *entry.control;
    ReloadControlValue(control);
    if (!control.callback) continue;
    KeepControlOldValue(&control);
    InvokeControlCallback(control, CallbackSelector::Change);
  }
}

}  // namespace qx
