// The members of every hook, in the order in which they run. A port adds its own here.
#include "core/boot/boot_popup.h"
#include "core/boot/drive_details.h"
#include "core/console/color_scheme.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/boot_passwords.h"
#include "core/passwords/password_encoding.h"
#include "core/platform/board_members.h"
#include "core/platform/board_setup.h"
#include "core/platform/boot_mode.h"
#include "core/platform/boot_platform.h"
#include "core/platform/engine_members.h"
#include "core/platform/legacy_region.h"
#include "core/platform/post_key.h"
#include "core/platform/post_screen_event.h"
#include "core/platform/secure_boot_keys.h"
#include "core/platform/security_device.h"
#include "core/post/default_hook_members.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_screen.h"
#include "core/post/video_mode.h"
#include "forms/builder/page_placement.h"
#include "frontend/board/fan_model.h"
#include "frontend/date_time_handlers.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_memory_profile.h"
#include "frontend/pages/qx_page_settings.h"

namespace qx {

constinit const Hook<> HOOK_DRAW_POST_SCREEN =
    Members<DrawPostLogoAndPrompt, ResetOnRequest, DrawSecondPostImage, SignalPostScreenEventGroup,
            LoadBoardImageFor4K>();

constinit const Hook<uint8_t()> HOOK_CHECK_POST_PASSWORD =
    Members<CheckUserPasswordHook, WatchHddPasswordProtocol>();

constinit const Hook<> HOOK_BEFORE_SETUP_MENU =
    Members<PromptSecondPassword, ReadSetupCopy, AddDriveDetailsToBootNames,
            CallWindowsBootOptionHelper>();

constinit const Hook<> HOOK_BEFORE_BOOT_OPTIONS = Members<>();

constinit const Hook<> HOOK_DRIVER_LOADED =
    Members<InitializeHooksAtLoad, InstallPostKeyProtocol>();

constinit const Hook<> HOOK_POST_FLOW_START = Members<>();

constinit const Hook<KEY_ACTION(KEY_RECORD)> HOOK_MAP_KEY = Members<MapKeyDefault>();

constinit const Hook<void(EFI_EVENT, void*)> HOOK_POLL_HOTKEYS =
    Members<PollPostHotKeys, LocatePollHelperProtocol>();

constinit const Hook<> HOOK_LEGACY_BOOT_STARTING =
    Members<SelectVideoModeForBoot, ClearLegacyRegionRange>();

constinit const Hook<> HOOK_LEGACY_BOOT_RETURNED = Members<ClearLastBoot, LegacyBootCurrentHook>();

constinit const Hook<> HOOK_EFI_IMAGE_STARTING =
    Members<CancelPostTimer, SelectVideoModeForBoot, PublishTablesInLegacyRegion,
            CallBootPlatformBefore, StartWindowsBootManagerFromDisk>();

constinit const Hook<> HOOK_EFI_IMAGE_RETURNED = Members<CallBootPlatformAfter>();

constinit const Hook<> HOOK_CHANGES_SAVED = Members<SetUpdateCount>();

constinit const Hook<> HOOK_DEFAULTS_APPLIED =
    Members<ClassifySecureBootVariables, UpdatePcrBitmap, ForgetEditedBootOrder,
            FollowMemoryProfileSetting, ProgramFansFromSettings>();

constinit const Hook<> HOOK_POST_WAIT_TICK = Members<>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_10 = Members<ReturnSuccess>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_11 = Members<ReturnSuccess>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_12 = Members<ReturnSuccess>();

constinit const Hook<EFI_STATUS(void*)> HOOK_SPARE_13 = Members<ReturnSuccess>();

constinit const Hook<void(std::span<char16_t>)> HOOK_ENCODE_PASSWORD =
    Members<EncodePasswordDefault>();

constinit const Hook<COLOR_SCHEME()> HOOK_GET_COLORS = Members<GetDefaultColors>();

constinit const Hook<> HOOK_KEY_REFUSED = Members<>();

// The fans turn as the values now in the cache say, whichever command put them there.
constinit const Hook<> HOOK_SNAPSHOT_RESTORED = Members<ProgramFansFromSettings>();

constinit const Hook<> HOOK_DEFAULT_ORDERS_LOADED = Members<>();

constinit const Hook<> HOOK_CHANGES_DISCARDED =
    Members<ClassifySecureBootVariables, ForgetEditedBootOrder, FollowMemoryProfileSetting,
            ProgramFansFromSettings>();

constinit const Hook<> HOOK_VARIABLE_CHANGED = Members<>();

constinit const Hook<> HOOK_SHOW_BOOT_POPUP = Members<>();

constinit const Hook<> HOOK_LAUNCH_POPUP_CHOICE = Members<SetBbsPopupCalled>();

// The QX Mode page's own settings come first, so that the hooks of the loaded defaults see them.
constinit const Hook<void(const VARIABLE_CACHE&)> HOOK_LOAD_DEFAULTS =
    Members<LoadQxPageDefaults, LoadDefaultsHandler>();

constinit const Hook<> HOOK_BEFORE_SETUP_RESET =
    Members<ClearCmosResetBit, ReadAmdSetup, DisableAtaSettingsPreservation>();

constinit const Hook<KEY_ACTION(const POINTER_ACTION_RECORD&)> HOOK_MAP_POINTER =
    Members<MapPointerDefault>();

constinit const Hook<> HOOK_BEFORE_MENU_BOOT = Members<ResetOnFlashUpdateBootMode>();

constinit const Hook<> HOOK_POST_SCREEN_DONE = Members<>();

constinit const Hook<> HOOK_SETUP_START =
    Members<ProcessBootFlow, InstallDateTimeHandlers, CheckAmdPlatformA, CheckAmdPlatformB,
            CheckAmdPlatformC>();

constinit const Hook<> HOOK_POST_TEXT_SCREEN = Members<SignalPostScreenEventGroup>();

constinit const Hook<void(void*, void*)> HOOK_SPARE_24 = Members<>();

constinit const Hook<> HOOK_LOGO_DISMISSED = Members<>();

constinit const Hook<> HOOK_SETUP_PLATFORM_INIT =
    Members<ForceCsmWithoutVga, InstallBoardSetupProtocol>();

constinit const Hook<> HOOK_SPARE_27 = Members<>();

}  // namespace qx
