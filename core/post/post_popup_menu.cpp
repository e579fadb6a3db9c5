// The POST services' popup menu, on the engine's selection list. The caller's items may come in
// any order; the list shows the ordinary and unselectable ones and keeps the hidden ones, which
// only their hot keys reach, behind them.
#include <algorithm>

#include "core/hooks/hook_table.h"
#include "core/post/post_dialogs.h"
#include "core/strings/hii_strings.h"
#include "forms/popups/popup_select.h"

namespace qx {
namespace {

bool IsHidden(const POPUP_MENU_ITEM& item) {
  return item.kind == POPUP_ITEM_KIND::Hidden || item.kind == POPUP_ITEM_KIND::HiddenAbortKey;
}

bool SameItem(const POPUP_MENU_ITEM& a, const POPUP_MENU_ITEM& b) {
  return a.text == b.text && a.kind == b.kind && a.callback == b.callback &&
         a.hotKeyScanCode == b.hotKeyScanCode && a.hotKeyCharacter == b.hotKeyCharacter &&
         a.hotKeyShiftState == b.hotKeyShiftState;
}

bool IsHotKeyOf(const POPUP_MENU_ITEM& item, const KEY_RECORD& key) {
  return MatchesKey(key, {item.hotKeyScanCode, item.hotKeyCharacter, item.hotKeyShiftState});
}

struct POST_MENU {
  std::span<POPUP_MENU_ITEM> callerItems;
  EFI_HII_HANDLE strings;
  EFI_STRING_ID title;
  EFI_STRING_ID text;
  uint16_t* selection;

  std::vector<POPUP_MENU_ITEM> ordered;
  std::vector<uint16_t> origin;  // The caller's index of each ordered item.
  uint16_t hidden = 0;
  UI_POPUP_SELECT* popup = nullptr;
  UI_INPUT_ACTION* source = nullptr;

  // The items that are shown first, then the hidden ones, each in the caller's order.
  void Order() {
    ordered.clear();
    origin.clear();
    for (const bool hiddenPass : {false, true}) {
      for (size_t i = 0; i < callerItems.size(); ++i) {
        POPUP_MENU_ITEM& item = callerItems[i];
        if (item.text == kHiddenPopupItemText) item.kind = POPUP_ITEM_KIND::Hidden;
        if (IsHidden(item) != hiddenPass) continue;
        ordered.push_back(item);
        origin.push_back(i);
      }
    }
    hidden = static_cast<uint16_t>(std::ranges::count_if(ordered, IsHidden));
  }

  EFI_STATUS SetOptions() {
    return popup->SetOptions(
        {.title = title, .items = ordered, .text = text, .strings = strings, .hidden = hidden});
  }

  bool Unchanged() const {
    for (size_t i = 0; i < ordered.size(); ++i) {
      if (!SameItem(ordered[i], callerItems[origin[i]])) return false;
    }
    return true;
  }

  // Lays the popup out again from the caller's items and the title's text as they are now.
  void Rebuild() {
    const uint16_t selected = popup->Selected();
    Order();
    popup->ResetLayout();
    SetOptions();
    popup->Select(std::min<uint16_t>(selected, ordered.size() - 1));
    popup->PutBackScreen();
  }

  // The caller's items may have changed in a callback: the menu follows them. False when none did.
  bool Refresh() {
    if (Unchanged()) return false;
    Rebuild();
    const POPUP_MENU_ITEM& current = ordered[popup->Selected()];
    if (current.kind == POPUP_ITEM_KIND::Unselectable) {
      UI_INPUT_ACTION down;
      down.SetKey({.scanCode = SCAN_DOWN});
      popup->HandleAction(down);
    } else if (IsHidden(current) && !current.callback) {
      popup->SetFinished(true);
    }
    return true;
  }

  // A callback may also have given the title another text under the same id.
  void FollowTitle() {
    if (HiiStringOrNone(strings, title) != popup->Title()) Rebuild();
  }

  void Choose(uint16_t index) {
    if (index >= ordered.size()) return;
    *selection = origin[index];
    const POPUP_MENU_ITEM item = ordered[index];
    if (!item.callback) {
      popup->SetFinished(true);
      return;
    }
    KEY_RECORD key = source->Action().key;
    item.callback(item.context, popup, selection, &key);
    Refresh();
  }

  bool HasAbortKeys() const {
    return std::ranges::any_of(
        ordered, [](const auto& item) { return item.kind == POPUP_ITEM_KIND::HiddenAbortKey; });
  }

  bool IsAbortKey(const KEY_RECORD& key) const {
    return std::ranges::any_of(ordered, [&](const auto& item) {
      return item.kind == POPUP_ITEM_KIND::HiddenAbortKey && IsHotKeyOf(item, key);
    });
  }
};

void OnMenuChoice(void* menu, UI_OBJECT&, void* index) {
  // Escape brings no index; the menu's loop handles it.
  if (index) static_cast<POST_MENU*>(menu)->Choose(*static_cast<const uint16_t*>(index));
}

std::optional<uint16_t> InitialSelection(const POST_MENU& menu) {
  const auto at = std::ranges::find(menu.origin, *menu.selection);
  if (at != menu.origin.end() && IsOfferedMenuItem(menu.ordered[at - menu.origin.begin()])) {
    return static_cast<uint16_t>(at - menu.origin.begin());
  }
  const auto first = std::ranges::find_if(menu.ordered, IsOfferedMenuItem);
  if (first == menu.ordered.end()) return std::nullopt;
  return static_cast<uint16_t>(first - menu.ordered.begin());
}

// One turn of the menu's loop; an error ends the menu with it.
EFI_STATUS RunMenuTurn(POST_MENU& menu, UI_INPUT_ACTION& source) {
  source.ClearAction();
  menu.popup->Draw();
  FlushScreen();
  if (EFI_ERROR(source.GetAction()) || !source.HasKey()) return EFI_SUCCESS;
  const KEY_RECORD key = source.Action().key;
  *menu.selection = menu.origin[menu.popup->Selected()];
  const EFI_STATUS status = menu.popup->HandleAction(source);
  if (!menu.popup->Finished()) *menu.selection = menu.origin[menu.popup->Selected()];
  if (menu.IsAbortKey(key)) return EFI_ABORTED;
  const KEY_ACTION action = MapKeyToAction(key);
  if (action == KEY_ACTION::Enter && menu.title != 0 && menu.popup->Title() && !menu.Refresh()) {
    menu.FollowTitle();
  }
  if (action == KEY_ACTION::Escape && !menu.HasAbortKeys()) return EFI_ABORTED;
  return status;
}

}  // namespace

EFI_STATUS EFIAPI BuiltInPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID text,
                                   POPUP_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  POST_MENU menu{{items, count}, strings ? strings : gOwnHiiHandle, title, text, selection};
  menu.Order();
  const auto initial = InitialSelection(menu);
  if (!initial) return EFI_UNSUPPORTED;

  const auto popup = NewPoolObject<UI_POPUP_SELECT>();
  if (!popup) return EFI_OUT_OF_RESOURCES;
  menu.popup = popup.get();
  if (const EFI_STATUS status = menu.SetOptions(); EFI_ERROR(status)) return status;
  popup->Select(*initial);
  popup->SetFinished(false);
  popup->SetCallback(&menu, OnMenuChoice, nullptr);

  UI_INPUT_ACTION source;
  menu.source = &source;
  EFI_STATUS status = EFI_SUCCESS;
  while (!popup->Finished() && !EFI_ERROR(status)) status = RunMenuTurn(menu, source);
  return status;
}

}  // namespace qx
