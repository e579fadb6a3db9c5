// Lets the board's on-screen input panel run inside the toolkit. The panel draws through a
// graphics output whose Blt lands in a window of the element tree (CPointerImagePanel), and reads
// the pointer through a copy of the mouse table that answers only while the pointer is over it.
// Pages toggle the panel; an edit box opens it when it is clicked and closes it when it is left.
#pragma once

#include "uefi/board/input_panel.h"

namespace qx {

class CPointerImagePanel;

// Finds and starts the panel on the first call, and makes its window under the root's content.
// Without a panel driver this fails with the search's error and nothing is opened.
EFI_STATUS StartPointerDriver();

// Stops a started panel and forgets it and who opened it, so that the next start begins afresh.
void StopPointerDriver();

// Shows the panel and its window with a fresh picture.
void ShowPointerPanel();

// Opens the panel, or closes it when it is up.
EFI_STATUS TogglePointerPanel();

// A popup in front takes an open panel down for a while, and RevealPointerPanel brings it back as
// it was opened, by a page or by an edit box, unless that box has been left meanwhile.
void HidePointerPanel();
void RevealPointerPanel();
bool IsPointerPanelHidden();

// An edit box was clicked: the panel offers the keys of `mode`, and comes up unless a page has it
// up already. Only a panel that the box opened is closed again by StopPointerPanel.
void OpenPointerPanelForEditing(INPUT_PANEL_MODE mode);

// An edit box has been left: closes a panel that an edit box opened, and clears the panel's mode.
void StopPointerPanel();

// The pointer device asks this with every reading. While it is true, the panel reads the pointer
// and the toolkit is to see the position without any button.
bool IsPointerOverPanel(int x, int y);

// Null until the first successful start.
INPUT_PANEL_PROTOCOL* GetPointerPanelDriver();
CPointerImagePanel* GetPointerPanelWidget();
bool IsPointerPanelActive();

}  // namespace qx
