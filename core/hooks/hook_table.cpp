#include "core/hooks/hook_table.h"

namespace qx {

uint8_t RunPostPasswordChecks() {
  uint8_t combined = 0;
  for (const auto member : HOOK_CHECK_POST_PASSWORD) combined |= member();
  return combined;
}

KEY_ACTION MapKeyToAction(const KEY_RECORD& key) {
  return DispatchHookWithResult(HOOK_MAP_KEY, key);
}

KEY_ACTION MapPointerToAction(const POINTER_ACTION_RECORD& pointer) {
  return DispatchHookWithResult(HOOK_MAP_POINTER, pointer);
}

void EFIAPI PollHotKeysNotify(EFI_EVENT event, void* context) {
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, event, context);
}

}  // namespace qx
