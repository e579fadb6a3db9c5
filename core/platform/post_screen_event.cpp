#include "core/platform/post_screen_event.h"

#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

constexpr EFI_GUID kPostScreenGroup = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;

bool gSignalledOnArrival;
bool gWaitingForInput;

void EFIAPI SignalWhenConsoleInputArrives(EFI_EVENT event, void*) {
  if (gSignalledOnArrival || !gST->ConIn) return;
  gSignalledOnArrival = true;
  if (event) gBS->CloseEvent(event);
  SignalPostScreenEventGroup();
}

}  // namespace

EFI_STATUS SignalPostScreenEventGroup() {
  if (!gST->ConIn) {
    if (std::exchange(gWaitingForInput, true)) return EFI_SUCCESS;
    auto watch =
        WatchProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, SignalWhenConsoleInputArrives);
    if (!watch) return watch.Status();
    watch->Release();
    return EFI_SUCCESS;
  }
  return SignalEventGroup(kPostScreenGroup);
}

}  // namespace qx
