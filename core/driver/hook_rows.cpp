// The members of every hook, in the order in which they run. A port adds its own here.
#include "core/console/color_scheme.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/password_encoding.h"
#include "core/post/default_hook_members.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_screen.h"
#include "core/post/video_mode.h"

namespace qx {

// SEAM: ResetOnRequest between these two; then SignalPostScreenEventGroup, LoadBoardImageFor4K
constinit const Hook<> HOOK_DRAW_POST_SCREEN =
    Members<DrawPostLogoAndPrompt, DrawSecondPostImage>();

// SEAM: CheckUserPasswordHook, WatchHddPasswordProtocol
constinit const Hook<uint8_t()> HOOK_CHECK_POST_PASSWORD = Members<>();

// SEAM: PromptSecondPassword, AddDriveDetailsToBootNames, CallWindowsBootOptionHelper
constinit const Hook<> HOOK_BEFORE_SETUP_MENU = Members<>();

constinit const Hook<> HOOK_BEFORE_BOOT_OPTIONS = Members<>();

// SEAM: then InstallPostKeyProtocol
constinit const Hook<> HOOK_DRIVER_LOADED = Members<InitializeHooksAtLoad>();

constinit const Hook<> HOOK_POST_FLOW_START = Members<>();

constinit const Hook<KEY_ACTION(KEY_RECORD)> HOOK_MAP_KEY = Members<MapKeyDefault>();

// SEAM: then LocatePollHelperProtocol
constinit const Hook<void(EFI_EVENT, void*)> HOOK_POLL_HOTKEYS = Members<PollPostHotKeys>();

// SEAM: then ClearLegacyRegionRange
constinit const Hook<> HOOK_LEGACY_BOOT_STARTING = Members<SelectVideoModeForBoot>();

// SEAM: ClearLastBoot, LegacyBootCurrentHook
constinit const Hook<> HOOK_LEGACY_BOOT_RETURNED = Members<>();

// SEAM: then PublishTablesInLegacyRegion, CallBootPlatformBefore, StartWindowsBootManagerFromDisk
constinit const Hook<> HOOK_EFI_IMAGE_STARTING = Members<CancelPostTimer, SelectVideoModeForBoot>();

// SEAM: CallBootPlatformAfter
constinit const Hook<> HOOK_EFI_IMAGE_RETURNED = Members<>();

// SEAM: SetUpdateCount
constinit const Hook<> HOOK_CHANGES_SAVED = Members<>();

// SEAM: ClassifySecureBootVariables, UpdatePcrBitmap
constinit const Hook<> HOOK_DEFAULTS_APPLIED = Members<>();

constinit const Hook<> HOOK_POST_WAIT_TICK = Members<>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_10 = Members<>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_11 = Members<>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_12 = Members<>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_13 = Members<>();

constinit const Hook<void(std::span<char16_t>)> HOOK_ENCODE_PASSWORD =
    Members<EncodePasswordDefault>();

constinit const Hook<COLOR_SCHEME()> HOOK_GET_COLORS = Members<GetDefaultColors>();

constinit const Hook<> HOOK_KEY_REFUSED = Members<>();

constinit const Hook<> HOOK_SNAPSHOT_RESTORED = Members<>();

constinit const Hook<> HOOK_DEFAULT_ORDERS_LOADED = Members<>();

// SEAM: ClassifySecureBootVariables
constinit const Hook<> HOOK_CHANGES_DISCARDED = Members<>();

constinit const Hook<> HOOK_VARIABLE_CHANGED = Members<>();

constinit const Hook<> HOOK_SHOW_BOOT_POPUP = Members<>();

// SEAM: SetBbsPopupCalled
constinit const Hook<> HOOK_LAUNCH_POPUP_CHOICE = Members<>();

constinit const Hook<> HOOK_LOAD_DEFAULTS = Members<LoadDefaultsHandler>();

// SEAM: ClearCmosResetBit, ReadAmdSetup, DisableAtaSettingsPreservation
constinit const Hook<> HOOK_BEFORE_SETUP_RESET = Members<>();

constinit const Hook<KEY_ACTION(const POINTER_ACTION_RECORD&)> HOOK_MAP_POINTER =
    Members<MapPointerDefault>();

// SEAM: ResetOnFlashUpdateBootMode
constinit const Hook<> HOOK_BEFORE_MENU_BOOT = Members<>();

constinit const Hook<> HOOK_POST_SCREEN_DONE = Members<>();

// SEAM: ProcessBootFlow, InstallDateTimeHandlers, CheckAmdPlatformA, CheckAmdPlatformB,
// CheckAmdPlatformC
constinit const Hook<> HOOK_SETUP_START = Members<>();

// SEAM: SignalPostScreenEventGroup
constinit const Hook<> HOOK_POST_TEXT_SCREEN = Members<>();

constinit const Hook<void(void*, void*)> HOOK_SPARE_24 = Members<>();

constinit const Hook<> HOOK_LOGO_DISMISSED = Members<>();

// SEAM: ForceCsmWithoutVga, InstallBoardSetupProtocol
constinit const Hook<> HOOK_SETUP_PLATFORM_INIT = Members<>();

constinit const Hook<> HOOK_SPARE_27 = Members<>();

}  // namespace qx
