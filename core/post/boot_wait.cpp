#include "core/post/boot_wait.h"

#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "core/variables/variable_cache.h"
#include "runtime/event.h"
#include "runtime/hardware.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr EFI_GUID kBeforeWaitEvent = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
constexpr EFI_GUID kAfterWaitEvent = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;

constexpr uint16_t kUsualTimeout = 10;
constexpr uint16_t kNoTimeout = 0xFFFF;
constexpr uint16_t kLongestExactTimeout = 6552;
constexpr uint64_t kTick = Milliseconds(100);
constexpr uint64_t kLongestWait = 0xFFFE * kTick;

constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint32_t kKeyboardHasData = 0x01;
constexpr uint16_t kPostCodePort = 0x80;
constexpr size_t kBreakOutMicroseconds = 1'000'000;

uint16_t ReadBootTimeout() {
  const Bytes stored = ReadSetupVariableById(variable_index::kBootTimeout);
  if (!stored.empty()) return RecordFrom<uint16_t>(stored);
  WriteSetupVariableById(variable_index::kBootTimeout, BytesOf(kUsualTimeout));
  return kUsualTimeout;
}

}  // namespace

BootWait::BootWait() {
  const uint16_t seconds = ReadBootTimeout();
  if (seconds == kNoTimeout) return;
  limit_ = seconds > kLongestExactTimeout ? kLongestWait : Seconds(seconds);
  over_ = seconds == 0;
}

void BootWait::Run() {
  Event timer;
  if (limit_ && !over_) {
    timer = CreateTimerEvent(TimerRelative, *limit_, SetBooleanFlag, &over_).ValueOr({});
    if (!timer) over_ = true;
  }
  SignalEventByGuid(kBeforeWaitEvent);
  while (!over_ && !gSetupRequested && gPendingBootFlow == BootFlow::Normal) {
    DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
    DispatchHook(HOOK_POST_WAIT_TICK);
  }
  SignalEventByGuid(kAfterWaitEvent);
}

void PollKeysBeforeSpecialFlow() {
  if (gSetupRequested || ReadBootFlow() != BootFlow::Special) return;
  const uint32_t keyboardStatus = hardware::ReadPort(kKeyboardStatusPort);
  if ((keyboardStatus & kKeyboardHasData) == 0) return;

  const auto timer = CreateTimerEvent(TimerPeriodic, kTick, PollHotKeysNotify);
  hardware::WritePort(kPostCodePort, keyboardStatus);
  gBS->Stall(kBreakOutMicroseconds);
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
}

}  // namespace qx
