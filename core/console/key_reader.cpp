#include "core/console/key_reader.h"

#include "runtime/event.h"
#include "runtime/key_action.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr uint64_t kKeyWait = Milliseconds(50);

enum WaitedEvent : size_t { KeyQueued = 0, TimeUp = 1 };

void DropQueuedKeys(KEY_CODE_READER_PROTOCOL& reader) {
  KEY_RECORD key;
  while (!EFI_ERROR(reader.ReadKey(&reader, &key))) {
  }
}

}  // namespace

Result<KEY_RECORD> ReadKeyWithTimeout() {
  auto* reader = HandleProtocol<KEY_CODE_READER_PROTOCOL>(gST->ConsoleInHandle);
  if (!reader) return Failure{EFI_UNSUPPORTED};
  auto timer = CreateTimerEvent(TimerRelative, kKeyWait);
  if (!timer) return Failure{timer.Status()};

  EFI_EVENT events[] = {reader->WaitForKey, timer->Get()};
  size_t index = 0;
  if (const EFI_STATUS status = gBS->WaitForEvent(std::size(events), events, &index);
      EFI_ERROR(status)) {
    return Failure{status};
  }
  if (index == TimeUp) return Failure{EFI_NOT_READY};

  KEY_RECORD key;
  if (const EFI_STATUS status = reader->ReadKey(reader, &key); EFI_ERROR(status)) {
    return Failure{status};
  }
  DropQueuedKeys(*reader);
  if (IsModifierAlone(key)) return Failure{EFI_NOT_READY};
  return key;
}

}  // namespace qx
