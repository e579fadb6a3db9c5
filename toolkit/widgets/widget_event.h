// What a widget reports to the callback that it is bound to.
#pragma once

#include "runtime/key_action.h"
#include "toolkit/widgets/widget_value.h"

namespace qx {

// Keys that no widget of a page took arrive as events of the same number (see EventOfKey), so an
// unhandled Esc is a Cancel.
enum class WIDGET_EVENT : uint8_t {
  FocusWithin = 3,  // No value when the focus enters a flow container, kFocusLeft when it leaves.
  Activate = 9,     // Also a commit, with the new value.
  Cancel = 13,
  Tick = 23,  // A page's timer without a value, or kPickerOpened or kPickerClosed.
  FocusGained = 26,
  FocusLost = 27,
  PointerEntered = 28,
  PointerLeft = 29,
  FocusedItemChanged = 30,  // With the record that the newly focused widget is bound to.
  Editing = 31,
  Clicked = 32,
};

constexpr WIDGET_EVENT EventOfKey(KEY_ACTION action) {
  return static_cast<WIDGET_EVENT>(action);
}

// Values of FocusWithin and Tick.
inline constexpr uint32_t kFocusLeft = 3;
inline constexpr uint32_t kPickerOpened = 3001;
inline constexpr uint32_t kPickerClosed = 3002;

// Values of Activate from a setting row: its hot zone or Delete, and the third button or F4.
inline constexpr uint32_t kRowHotZone = 0;
inline constexpr uint32_t kRowShortcut = 3;
// Values of Activate from a tree node: Enter or a click on its title, and a click on the mark at
// its right edge, to which the node's owner gives a meaning of its own.
inline constexpr uint32_t kNodeChosen = 0;
inline constexpr uint32_t kNodeMarkClicked = 3;

// `record` is what the widget was bound to. A few senders read `value` back: a page takes a
// non-zero number to mean that the key was used, and a password box takes the changed character.
// The callback may rebuild the page, the reporting widget included.
using WidgetCallback = void (*)(void* record, WIDGET_EVENT event, WidgetValue& value);

}  // namespace qx
