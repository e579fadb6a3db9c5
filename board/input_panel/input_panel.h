// The board's INPUT_PANEL_PROTOCOL: the on-screen keyboard, drawn through the graphics output
// that setup gives it. It reads the pointer only when setup hands it the mouse table, which
// happens while the pointer is over the panel, and types a key when the button is let go over the
// key that it went down on.
#pragma once

#include "uefi/board/input_panel.h"
#include "uefi/simple_text_input.h"

namespace qx {

using PanelKeySink = void (*)(const EFI_INPUT_KEY& key);

// The one panel; `sink` receives every key that it types.
INPUT_PANEL_PROTOCOL& InputPanel(PanelKeySink sink);

}  // namespace qx
