// The function keys of the graphical setup. The bound-event code hands HotKeyDispatch the keys
// that no widget used: F12 always, every other key only while no popup runs its nested loop.
// The engine builds its text-mode hot keys from the same rows.
#pragma once

#include <span>

#include "frontend/ui_node.h"
#include "runtime/key_action.h"

namespace qx {

struct HOT_KEY_ROW {
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
  void (*handler)();
  uint64_t flag;  // 1 for the keys that only the text mode's pages offer; the dispatch ignores it.
};

extern const std::span<const HOT_KEY_ROW> gHotKeyTable;

// Runs the handler of every row that the key matches, in the table's order. Always false.
bool HotKeyDispatch(const KEY_RECORD& key);
// The page service: the same for every key but Esc, which the pages take as a cancel.
void DispatchHotKey(const KEY_RECORD& key);

// The advanced page's focus while the QX Mode page that F7 opened is in front.
extern UI_NODE_BINDING* gAdvancedReturnFocus;

void HotKeyPinboard();
void HotKeyToggleQxMode();
void HotKeyFanControl();
void HotKeySaveAndReset();
void HotKeyLoadPreviousValues();
void HotKeyLoadOptimizedDefaults();
void HotKeyGeneralHelp();
void HotKeyExit();

// Whether the setup page in front is the advanced page.
bool AdvancedPageShown();

}  // namespace qx
