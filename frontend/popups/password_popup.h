// The password popup: changes or clears the password of a setup password control. It shows up to
// three masked entries (current, new, confirm); Ok checks them against the stored value and writes
// the new one into the variable cache, or hands it to the drive for a drive password.
//
// The tree is built at start and again each time a password control is committed
// (OpenPasswordPopup, the page service), then bound to that control. It is answered in the desktop
// loop: Ok and Cancel show the current page again, or a message box whose commands
// (UI_CMD_CLEAR_PASSWORD, UI_CMD_RETRY_PASSWORD) come back here through ClearBoundPassword and
// RebindPasswordPopup.
//
// What is typed lives only in the entries' own buffers (SecretText), which are wiped when the
// popup is answered; nothing of it is logged.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// The commands of the popup's message boxes.
inline constexpr uint32_t UI_CMD_CLEAR_PASSWORD = 18;
inline constexpr uint32_t UI_CMD_RETRY_PASSWORD = 19;

// What Ok found. Each but Stored and NotChecked shows a message box.
enum class PASSWORD_CHECK : uint8_t {
  NotChecked = 0,    // The tree has no confirm entry, or a buffer could not be had.
  Stored = 1,        // The new password is where the control keeps it.
  ClearAsked = 2,    // The current one matched, and new and confirm are both empty.
  Invalid = 3,       // A length out of range, new and confirm differ, the current one is missing,
                     // or the new one did not end up stored.
  WrongCurrent = 4,  // The current one does not match.
};

namespace password_node {
inline constexpr UiNodeId kRoot = 8192;
inline constexpr UiNodeId kBackdrop = 8193;
inline constexpr UiNodeId kBand = 8194;
inline constexpr UiNodeId kTitle = 8195;
inline constexpr UiNodeId kEntryList = 8196;
inline constexpr UiNodeId kCurrentRow = 8197;
inline constexpr UiNodeId kCurrentLabel = 8198;
inline constexpr UiNodeId kCurrentEntry = 8199;
inline constexpr UiNodeId kNewRow = 8200;
inline constexpr UiNodeId kNewLabel = 8201;
inline constexpr UiNodeId kNewEntry = 8208;
inline constexpr UiNodeId kConfirmRow = 8209;
inline constexpr UiNodeId kConfirmLabel = 8210;
inline constexpr UiNodeId kConfirmEntry = 8211;
inline constexpr UiNodeId kOk = 8212;
inline constexpr UiNodeId kCancel = 8213;
}  // namespace password_node

// Builds the tree anew, forgetting the previous one and its widgets. The tree is a standing page.
void BuildPasswordPopupLayout();
// Null before the first build.
UI_NODE* PasswordPopupRoot();

// Gives each entry of the tree below `node` a binding of its own to the control, with role Value,
// and decides once whether the control has a password; without one, the current entry's row is
// hidden. A stored value that cannot be read counts as a password.
void BindPasswordPopup(UI_NODE& node, const UI_NODE_BINDING& control);

// Whether the variable cache holds a password for the control; true also when it cannot be read.
bool StoredPasswordIsSet(const SETUP_CONTROL& control);

// A key typed into the entry whose binding is `binding`: a character 0x20-0x7E is appended, any
// other is backspace. `value` becomes the refused character when the entry is full, so that the
// editor shows nothing.
void PasswordKeyInput(UI_NODE& node, const UI_NODE_BINDING& binding, WidgetValue& value);

// The Ok and Cancel buttons.
void PasswordPopupHandler(UI_NODE_BINDING& binding);
void PasswordPopupCancel(UI_NODE_BINDING& binding);

// Wipes the texts of the entries below `node`, and what their editors show.
void ClearPasswordEntries(UI_NODE& node);

// The check of the typed texts, and the store when they pass (see PASSWORD_CHECK).
PASSWORD_CHECK EditBoxHandleInput(UI_NODE& node);

// The page service: builds, binds and shows the popup for a committed password control. A commit
// from one of the popup's own entries changes nothing.
void OpenPasswordPopup(UI_NODE_BINDING& binding);

// The commands: Ok on "Clear Old Password" writes the storage width of zeros, with the same drive,
// refresh and callback steps as a store, and shows the current page; the other answers show the
// popup again, bound anew with empty entries. False when the control's value was not cleared.
bool ClearBoundPassword();
void RebindPasswordPopup();

// Sets the page services and the role handlers of the popup; once, before it is first shown.
void RegisterPasswordPopup();

}  // namespace qx
