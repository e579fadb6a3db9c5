#include "core/post/post_hot_keys.h"

#include <algorithm>

#include "core/boot/hot_keys.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_screen.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr uint64_t kPollPeriod = Milliseconds(500);

// The full stop is the keypad's Delete key while Num Lock is on.
constexpr KEY_RECORD kSetupKeys[] = {
    {.scanCode = SCAN_DELETE}, {.scanCode = SCAN_F2}, {.character = u'.'}};
constexpr KEY_RECORD kBootMenuKey{.scanCode = SCAN_F8};

bool gBootMenuAnnounced;

KEY_CODE_READER_PROTOCOL* FindKeyCodeReader() {
  return HandleProtocol<KEY_CODE_READER_PROTOCOL>(gST->ConsoleInHandle);
}

bool IsSetupKey(const KEY_RECORD& key) {
  return std::ranges::any_of(kSetupKeys,
                             [&](const KEY_RECORD& wanted) { return MatchesKey(key, wanted); });
}

const BOOT_HOT_KEY* FindBootHotKey(const KEY_RECORD& key) {
  for (const BOOT_HOT_KEY& hotKey : gBootHotKeys) {
    if (MatchesKey(key, {hotKey.scanCode, hotKey.character, hotKey.shiftState})) return &hotKey;
  }
  return nullptr;
}

bool IsPlatformHotKey(const KEY_RECORD& key) {
  for (const PlatformHotKeyMatcher matcher : gPlatformHotKeys) {
    if (const BootFlowCallback callback = matcher(key)) {
      SetPlatformHotKeyCallback(callback);
      return true;
    }
  }
  return false;
}

void AnnounceBootMenu() {
  if (std::exchange(gBootMenuAnnounced, true)) return;
  PostServicesAddPostLine(OwnText(StringId::EnteringBootMenu).c_str());
}

void DismissLogo() {
  gLogoEnabled = false;
  EraseLogo();
  DispatchHook(HOOK_LOGO_DISMISSED);
  DrawTextPostScreen();
}

void HandleHotKey(const KEY_RECORD& key) {
  if (IsSetupKey(key)) {
    gSetupRequested = true;
  } else if (MatchesKey(key, kBootMenuKey)) {
    AnnounceBootMenu();
    gPendingBootFlow = BootFlow::BootMenu;
  } else if (const BOOT_HOT_KEY* hotKey = FindBootHotKey(key)) {
    gHotKeyBootOption = hotKey->bootOption;
    gPendingBootFlow = BootFlow::HotKeyOption;
  } else if (IsPlatformHotKey(key)) {
    gPendingBootFlow = BootFlow::PlatformHotKey;
  } else if (key.character == CHAR_TAB && key.scanCode == SCAN_NULL && gLogoEnabled) {
    DismissLogo();
  }
}

}  // namespace

Event gPostKeyTimer;
std::vector<PlatformHotKeyMatcher> gPlatformHotKeys;

void StartPostKeyTimer() {
  if (gPostKeyTimer) return;
  gPostKeyTimer = CreateTimerEvent(TimerPeriodic, kPollPeriod, PollHotKeysNotify).ValueOr({});
  if (gPostKeyTimer) gBS->SignalEvent(gPostKeyTimer.Get());
}

void CancelPostTimer() {
  gPostKeyTimer.Close();
}

Result<KEY_RECORD> ReadKeyAndDropRest() {
  auto* reader = FindKeyCodeReader();
  if (!reader) return Failure{EFI_UNSUPPORTED};
  KEY_RECORD key;
  if (const EFI_STATUS status = reader->ReadKey(reader, &key); EFI_ERROR(status)) {
    return Failure{status};
  }
  if (IsModifierAlone(key)) return Failure{EFI_NOT_READY};
  for (KEY_RECORD dropped; !EFI_ERROR(reader->ReadKey(reader, &dropped));) {
  }
  return key;
}

EFI_STATUS PollPostHotKeys() {
  if (!FindKeyCodeReader()) return EFI_UNSUPPORTED;
  if (!gST->ConIn || gSetupRequested || gPendingBootFlow != BootFlow::Normal) return EFI_SUCCESS;
  for (;;) {
    const auto key = ReadKeyAndDropRest();
    if (!key) return key.Status();
    HandleHotKey(*key);
  }
}

}  // namespace qx
