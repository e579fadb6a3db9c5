// The edit-box popup: one line of text typed on behalf of a caller that owns the buffer. It runs
// its own loop and returns when the user confirms or cancels; on confirmation the caller's buffer
// holds the typed text, terminated, and never more than the maximum length.
#pragma once

#include <cstddef>

#include "frontend/ui_node.h"
#include "uefi/hii.h"

namespace qx {

namespace edit_box_node {
inline constexpr UiNodeId kRoot = 40960;
inline constexpr UiNodeId kBackdrop = 40961;
inline constexpr UiNodeId kBand = 40962;
inline constexpr UiNodeId kTitle = 40964;
inline constexpr UiNodeId kPrompt = 40965;
inline constexpr UiNodeId kEditor = 40966;
inline constexpr UiNodeId kOk = 40967;
inline constexpr UiNodeId kCancel = 40968;
}  // namespace edit_box_node

// `buffer` holds room for `maximumLength` characters and a terminator; what it holds is shown
// first. The title and the prompt are strings of `handle`; with no handle, or a string that it
// lacks, the popup's own "Edit Box" and "Please input..." are shown.
// A `masked` text, such as a secret, shows one mask character for each typed one.
void ShowEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer,
                 size_t maximumLength, bool masked = false);

// Builds the tree anew, forgetting the previous one and its widgets.
void BuildEditBoxLayout(bool masked = false);
// Null before the first build.
UI_NODE* EditBoxRoot();

// Ok commits what the editor holds, as Enter does; Cancel and a commit end the popup.
void EditBoxOk(UI_NODE_BINDING& binding);
void EditBoxClose(UI_NODE_BINDING& binding);

// The board's door (BOARD_SETUP_PROTOCOL): the handle, title, prompt, buffer and maximum length
// as they come; EFI_NOT_READY while setup shows no page. And the word that tells which step key
// is committing an edit box.
uint64_t ShowEditBoxForBoard(void* handle, void* title, void* prompt, void* buffer,
                             void* maximumLength);
uint64_t EditBoxCommitWord();

// Sets the popup's role handlers and the engine's door to it; once, before it is first shown.
void RegisterEditBoxPopup();

}  // namespace qx
