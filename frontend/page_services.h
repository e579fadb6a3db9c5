// What the generic passes and the event handler ask of the pages and popups that are built on them.
// Each page sets its entry when it is brought up. Until then the request does nothing, as noted.
#pragma once

#include <optional>
#include <vector>

#include "frontend/ui_node.h"
#include "resources/string_ids.h"
#include "runtime/bytes.h"
#include "runtime/key_action.h"

namespace qx {

struct SETUP_PAGE;
struct SETUP_CONTROL;

struct PAGE_SERVICES {
  // The advanced page: follow a submenu that was committed (special controls, driver callback,
  // then the target page). Unset: the submenu does nothing.
  void (*followSubmenu)(UI_NODE_BINDING& binding) = nullptr;
  // The password popup: open it for a committed password control, and take a typed character.
  // Unset: nothing opens, and the key is refused.
  void (*openPasswordPopup)(UI_NODE_BINDING& binding) = nullptr;
  void (*typePassword)(UI_NODE_BINDING& binding, WidgetValue& value) = nullptr;
  // The hot-key table, for keys that no widget used. Unset: the key is dropped.
  void (*dispatchHotKey)(const KEY_RECORD& key) = nullptr;
  // The template rows of an engine page, made just before it is shown. Unset: none are added.
  void (*expandPageTemplates)(UI_NODE& tree, const SETUP_PAGE& page) = nullptr;
  // The input panel as a page comes to the front. Unset: the panel stays as it is.
  void (*placeInputPanel)(const UI_NODE& root) = nullptr;
  // The boot menu popup that the F8 hot key opens over the QX Mode page. Unset: nothing opens.
  void (*openBootMenu)() = nullptr;
  // "Save & reset": the pages' own choices that live outside the settings (the QX Mode page's
  // mode and boot order, the pinned entries, the start page's layout), stored before the
  // settings are saved. Unset: only the settings are saved.
  void (*storePageChoices)() = nullptr;
  // The prompts: carry out a message-box button's command other than closing the box or showing
  // the page again, `ok` for its first button. Unset: the current page is shown again.
  void (*messageBoxCommand)(uint32_t command, bool ok) = nullptr;
  // The QX Mode page: redraw its fan panel after a fan was programmed, and its fan curves after a
  // calibration. Unset: that page is not there to be redrawn.
  void (*refreshFanPanel)() = nullptr;
  void (*refreshFanCurves)() = nullptr;
  // Whether a tree is the QX Mode page, over which the F6 hot key opens the fan-control page.
  // Unset: no tree is.
  bool (*isQxModePage)(const UI_NODE& root) = nullptr;
  // The message box: brings one to the front with a title, a text and the UI_COMMAND that its
  // buttons answer, and returns; it is answered in the desktop loop. Unset: nothing is shown.
  void (*showMessageBox)(StringId title, StringId text, uint32_t command) = nullptr;
  // The QX Mode page: built beside the advanced page at the first entry, and brought to the front
  // (from the advanced page's button, F7 or the "Setup" choice); `returning` is not 0 when it comes
  // back from a page that it opened. Unset: there is no QX Mode page and setup stays advanced.
  void (*buildQxModePanel)() = nullptr;
  void (*enterQxModePage)(uint32_t returning) = nullptr;
  // The advanced page: brought to the front again with its kept focus (from the QX Mode page, the
  // Pinboard and the updater). Unset: the current page stays.
  void (*showAdvancedPage)() = nullptr;
  // The advanced page's language list popup, which the QX Mode page opens too. Unset: nothing
  // opens.
  void (*openLanguagePopup)() = nullptr;
  // The Pinboard: its list read at the first entry, and its page opened by F3 or the frame's
  // button. Unset: there are no favourites beyond the advanced page's own.
  void (*loadPinboard)() = nullptr;
  void (*openPinboard)() = nullptr;
  // The boot popups of the start page: "BBS Menu" and "Boot Order". Unset: nothing opens.
  void (*openBbsMenuPopup)() = nullptr;
  void (*openBootOrderPopup)() = nullptr;
  // The start page: shown with its own focus, and made the current page when `makeCurrent`.
  // Unset: the current page is shown again.
  void (*showStartPage)(bool makeCurrent) = nullptr;
  // The start page: stores the order of its panel rows ("FPLayoutOrder"). Unset: nothing is
  // stored.
  void (*saveLayoutOrder)() = nullptr;
  // The advanced page, when setup is left for the start page without saving: the input panel
  // hidden, the kept language put back and the page buffers freed. Unset: nothing is undone.
  void (*discardGuiState)() = nullptr;
  // The boot-order popup: hands over the order edited there, as option numbers, and forgets it.
  // Unset, or nothing edited: no order is written.
  std::optional<std::vector<uint16_t>> (*takeEditedBootOrder)() = nullptr;
  // The QX Mode page: stores its overclock-mode choice and its boot-priority panel's order
  // (a save that leaves setup from that page), or only the panel's order (F10). Unset: neither is
  // stored.
  void (*storeQxModeChoices)() = nullptr;
  void (*writeBootOrderFromPanel)() = nullptr;
  // The QX Mode page after the defaults were loaded over it: its values read again, its
  // boot-priority panel rebuilt, and the page shown with its own focus. Unset: it stays as shown.
  void (*reloadQxModePage)() = nullptr;
  // The Pinboard page's tree, marked with the other pages after a change of all values. Unset, or
  // null: there is no such page yet.
  UI_NODE* (*pinboardPageRoot)() = nullptr;
  // The advanced page: the engine page of that key in place of the one in front, as when its back
  // row is used. Unset: the page in front stays.
  void (*showEnginePage)(uint16_t pageKey) = nullptr;
  // The internet update, which the firmware updater opens: the update-method popup over the
  // updater at its entry when the board offers the internet road, the updater's internet button
  // (choosing the server and connecting), and forgetting the popup's choice when the updater is
  // left. Unset: no popup opens, the button does nothing, and there is no choice to forget.
  void (*openUpdateMethodPopup)() = nullptr;
  void (*runInternetUpdate)() = nullptr;
  void (*clearUpdateMethodChoice)() = nullptr;
  // The firmware updater's flash sequence for an image that the internet update downloaded: the
  // running firmware's verdict, the image's own driver and Verify, the question and the flash,
  // which resets the machine when it succeeds. Returns when nothing was written. Unset: the
  // updater is not there, and nothing is flashed.
  void (*flashDownloadedImage)(ByteView image) = nullptr;
  // The advanced page: show the page of this setting with the setting focused, for the
  // Pinboard's F4. Unset: the page that the Pinboard was opened over is shown again.
  void (*showSetting)(const SETUP_CONTROL& control) = nullptr;
  // The advanced page's favourites loader: puts the board's default favourites into the
  // Pinboard's list (pages/pinboard_list.h) for "Recover Default". Unset: the list stays empty.
  void (*recoverDefaultFavourites)() = nullptr;
  // A submenu row whose condition names a special variable (a boot item, an exit action, a
  // driver-health entry, ...): carries out what it stands for; true when it did. Unset: such a
  // row is followed as an ordinary submenu.
  bool (*activateSpecialControl)(UI_NODE_BINDING& binding) = nullptr;
  // The list of the hot keys, which the advanced page's "Hot Keys" button shows. Unset: nothing
  // is shown.
  void (*showHotKeysHelp)() = nullptr;
};

extern PAGE_SERVICES gPageServices;

}  // namespace qx
