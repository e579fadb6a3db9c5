// The hooks: the events at which board code extends the engine without changing it, and through
// which the engine calls the layers above it. Their members are listed in
// core/driver/hook_rows.cpp.
#pragma once

#include "core/hooks/hook.h"
#include "core/variables/variable_cache.h"
#include "runtime/key_action.h"

namespace qx {

struct COLOR_SCHEME;

// The graphical power-on screen is to be drawn.
extern const Hook<> HOOK_DRAW_POST_SCREEN;
// The console is up and nothing is shown yet.
extern const Hook<uint8_t()> HOOK_CHECK_POST_PASSWORD;
// Setup or the boot menu is about to run.
extern const Hook<> HOOK_BEFORE_SETUP_MENU;
// BootNext and BootOrder are about to be tried.
extern const Hook<> HOOK_BEFORE_BOOT_OPTIONS;
// The variable cache is loaded; no protocol is installed yet.
extern const Hook<> HOOK_DRIVER_LOADED;
// The first step of the POST and boot flow.
extern const Hook<> HOOK_POST_FLOW_START;
// What a key means to a control.
extern const Hook<KEY_ACTION(KEY_RECORD)> HOOK_MAP_KEY;
// Runs from a timer, at callback priority.
extern const Hook<void(EFI_EVENT, void*)> HOOK_POLL_HOTKEYS;
// A legacy option is about to boot.
extern const Hook<> HOOK_LEGACY_BOOT_STARTING;
// A legacy boot came back.
extern const Hook<> HOOK_LEGACY_BOOT_RETURNED;
// A loader is in memory and about to start.
extern const Hook<> HOOK_EFI_IMAGE_STARTING;
// A loader came back.
extern const Hook<> HOOK_EFI_IMAGE_RETURNED;
// The settings were written.
extern const Hook<> HOOK_CHANGES_SAVED;
// The defaults were put into the cache.
extern const Hook<> HOOK_DEFAULTS_APPLIED;
// One round of the wait for the boot timeout.
extern const Hook<> HOOK_POST_WAIT_TICK;
// Spare.
extern const Hook<EFI_STATUS(void*)> HOOK_SPARE_10;
extern const Hook<EFI_STATUS(void*)> HOOK_SPARE_11;
extern const Hook<EFI_STATUS(void*)> HOOK_SPARE_12;
extern const Hook<EFI_STATUS(void*)> HOOK_SPARE_13;
// Turns a password into its stored form, in place.
extern const Hook<void(std::span<char16_t>)> HOOK_ENCODE_PASSWORD;
// The colours of the text-mode dialogs.
extern const Hook<COLOR_SCHEME()> HOOK_GET_COLORS;
// An edit popup or a password prompt refused a key.
extern const Hook<> HOOK_KEY_REFUSED;
// The user's defaults were put into the cache.
extern const Hook<> HOOK_SNAPSHOT_RESTORED;
// The default boot, driver and legacy orders were loaded.
extern const Hook<> HOOK_DEFAULT_ORDERS_LOADED;
// The cache was read from storage again.
extern const Hook<> HOOK_CHANGES_DISCARDED;
// A value in the cache was changed.
extern const Hook<> HOOK_VARIABLE_CHANGED;
// Spare: the front end has a boot menu of its own.
extern const Hook<> HOOK_SHOW_BOOT_POPUP;
// A row of the boot menu was chosen.
extern const Hook<> HOOK_LAUNCH_POPUP_CHOICE;
// The user asked for the defaults: the members load them from this copy of the cache.
extern const Hook<void(const VARIABLE_CACHE&)> HOOK_LOAD_DEFAULTS;
// Setup ends with a reset.
extern const Hook<> HOOK_BEFORE_SETUP_RESET;
// What a pointer gesture means to a control.
extern const Hook<KEY_ACTION(const POINTER_ACTION_RECORD&)> HOOK_MAP_POINTER;
// An option that the user picked is about to boot.
extern const Hook<> HOOK_BEFORE_MENU_BOOT;
// The power-on screen stands.
extern const Hook<> HOOK_POST_SCREEN_DONE;
// Setup starts.
extern const Hook<> HOOK_SETUP_START;
// The text power-on screen is drawn.
extern const Hook<> HOOK_POST_TEXT_SCREEN;
// Spare.
extern const Hook<void(void*, void*)> HOOK_SPARE_24;
// Tab took the logo away.
extern const Hook<> HOOK_LOGO_DISMISSED;
// Follows HOOK_SETUP_START.
extern const Hook<> HOOK_SETUP_PLATFORM_INIT;
// Spare.
extern const Hook<> HOOK_SPARE_27;

// The members' results, OR-ed together.
uint8_t RunPostPasswordChecks();

KEY_ACTION MapKeyToAction(const KEY_RECORD& key);
KEY_ACTION MapPointerToAction(const POINTER_ACTION_RECORD& pointer);

// The notify function of the hot-key timers.
void EFIAPI PollHotKeysNotify(EFI_EVENT event, void* context);

}  // namespace qx
