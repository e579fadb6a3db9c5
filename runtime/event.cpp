#include "runtime/event.h"

#include "runtime/services.h"

namespace qx {

Event& Event::operator=(Event&& other) noexcept {
  EFI_EVENT taken = other.Release();
  Close();
  event_ = taken;
  return *this;
}

void Event::Close() {
  if (event_) gBS->CloseEvent(Release());
}

bool Event::TakeSignal() const {
  return gBS->CheckEvent(event_) == EFI_SUCCESS;
}

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, uint64_t span) const {
  return gBS->SetTimer(event_, type, span);
}

Result<Event> CreateNotifyEvent(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl,
                                const EFI_GUID* group) {
  EFI_EVENT event = nullptr;
  const EFI_STATUS status =
      gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, tpl, notify, context, group, &event);
  if (EFI_ERROR(status)) return Failure{status};
  return Event(event);
}

Result<Event> CreateTimerEvent(EFI_TIMER_DELAY type, uint64_t span, EFI_EVENT_NOTIFY notify,
                               void* context, EFI_TPL tpl) {
  EFI_EVENT event = nullptr;
  const uint32_t kind = EVT_TIMER | (notify ? EVT_NOTIFY_SIGNAL : 0);
  EFI_STATUS status = gBS->CreateEvent(kind, tpl, notify, context, &event);
  if (EFI_ERROR(status)) return Failure{status};
  Event timer(event);
  status = timer.SetTimer(type, span);
  if (EFI_ERROR(status)) return Failure{status};
  return timer;
}

Result<Event> WatchProtocol(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context,
                            void** registration) {
  auto event = CreateNotifyEvent(notify, context);
  if (!event) return event;
  void* unused = nullptr;
  const EFI_STATUS status =
      gBS->RegisterProtocolNotify(&protocol, event->Get(), registration ? registration : &unused);
  if (EFI_ERROR(status)) return Failure{status};
  return event;
}

void EFIAPI SetBooleanFlag(EFI_EVENT, void* flag) {
  if (flag) *static_cast<volatile bool*>(flag) = true;
}

void SignalEventByGuid(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, nullptr);
  gBS->UninstallProtocolInterface(handle, &guid, nullptr);
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  const auto member = CreateNotifyEvent(SetBooleanFlag, nullptr, TPL_CALLBACK, &group);
  return member ? gBS->SignalEvent(member->Get()) : member.Status();
}

ScopedRaisedTpl::ScopedRaisedTpl(EFI_TPL tpl) : previous_(gBS->RaiseTPL(tpl)) {}

ScopedRaisedTpl::~ScopedRaisedTpl() {
  gBS->RestoreTPL(previous_);
}

ScopedApplicationTpl::ScopedApplicationTpl() : previous_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) {
  gBS->RestoreTPL(TPL_APPLICATION);
}

ScopedApplicationTpl::~ScopedApplicationTpl() {
  gBS->RaiseTPL(previous_);
}

}  // namespace qx
