#include "core/post/boot_attempts.h"

#include <algorithm>

#include "core/boot/launch.h"
#include "core/boot/legacy/device_order.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/password_record.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/legacy_bios.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

constexpr EFI_GUID kFirstAttemptReturnedEvent = "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;

// It is deleted before it is tried, so that a failing option is not tried at every boot.
std::optional<uint16_t> TakeBootNext() {
  const auto value = ReadVariableAllocated(kBootNextVariable);
  if (!value || value->size() != sizeof(uint16_t)) return std::nullopt;
  DeleteVariable(kBootNextVariable);
  return RecordFrom<uint16_t>(*value);
}

bool IsActive(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option && option->Active();
}

// An option that returns may have changed the ones behind it.
bool IsBootable(uint16_t number) {
  if (!IsActive(number)) return false;
  const BOOT_OPTION& option = *FindBootOption(number);
  return !option.IsLegacy() || CanBootLegacyOption(option);
}

// Tries the first `count` entries. The special flow ends with the status of the first attempt.
std::optional<EFI_STATUS> WalkBootOrder(std::span<const uint16_t> order, size_t count) {
  bool first = true;
  for (size_t i = 0; i < count; ++i) {
    if (!IsBootable(order[i])) continue;
    const EFI_STATUS status = LaunchBootOptionByNumber(order[i], order.subspan(i));
    if (!std::exchange(first, false)) continue;
    SignalEventByGuid(kFirstAttemptReturnedEvent);
    if (gPendingBootFlow == BootFlow::Special) return status;
  }
  return std::nullopt;
}

bool FlowKeepsTrying() {
  return ApplyBootFlowAfterBootFailure() == EFI_NOT_STARTED;
}

bool PollForSetupRequest() {
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
  return gSetupRequested;
}

void ReportNoOptionAndWaitForKey() {
  if (gST->ConOut) {
    gST->ConOut->OutputString(gST->ConOut, OwnText(StringId::NoOptionToBoot).c_str());
  }
  size_t signalled = 0;
  if (gST->ConIn) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &signalled);
}

// The user who may not enter setup is left with whatever the legacy BIOS can find.
void GiveUp() {
  if (gSystemAccessLevel != AccessLevel::Restricted) {
    gSetupRequested = true;
  } else if (auto* legacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>()) {
    legacyBios->LegacyBoot(legacyBios, nullptr, 0, nullptr);
  }
}

void WaitWithoutOptions() {
  for (bool keepTrying = FlowKeepsTrying(); keepTrying;) {
    ReportNoOptionAndWaitForKey();
    if (PollForSetupRequest()) return;
    keepTrying = FlowKeepsTrying();
    gPendingBootFlow = BootFlow::Normal;
  }
  GiveUp();
}

}  // namespace

std::optional<EFI_STATUS> TryBootOptions(EFI_STATUS statusSoFar) {
  if (const auto next = TakeBootNext()) {
    if (gPendingBootFlow == BootFlow::Special) return statusSoFar;
    LaunchBootOptionByNumber(*next);
  }

  const OptionOrder order = ReadOptionOrder(kBootOrderVariable);
  const size_t activeCount = std::ranges::find_if_not(order, IsActive) - order.begin();
  if (activeCount == 0) {
    WaitWithoutOptions();
    return std::nullopt;
  }

  do {
    if (const auto status = WalkBootOrder(order, activeCount)) return status;
    if (!FlowKeepsTrying()) {
      GiveUp();
      break;
    }
  } while (!PollForSetupRequest());
  return std::nullopt;
}

}  // namespace qx
