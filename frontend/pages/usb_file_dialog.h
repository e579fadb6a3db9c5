// The USB file dialog that a board module opens to load or save an overclocking profile: under
// the header that the firmware updater's page has too, the firmware's facts, the USB drives, and
// the folders and ".CMO" files of the chosen directory.
// Enter on a file loads it, F2 saves the current settings as a new profile, Ctrl+F2 saves them as
// a readable text, and Esc or "Exit" leaves once the user confirms. It fills gUsbFileDialog.
//
// The dialog is modal: it runs the desktop's modal loop until the user has left, with the page
// under it and its focus restored afterwards. Its message boxes return to it.
#pragma once

#include <string>
#include <vector>

#include "frontend/drives/drive_table.h"
#include "frontend/drives/notice.h"
#include "frontend/ui_node.h"
#include "uefi/board/board_setup.h"

namespace qx {

// The rows of the file list, in the listing's order, as DirectoryEntryText makes them: the date,
// "<DIR>" or the size, and the name in columns at the text's tab stops. A name too wide for its
// column loses characters from its middle, marked by "...", and keeps its start and its extension.
std::vector<std::u16string> UsbFileListRows(const DIRECTORY_LISTING& listing);

void RunUsbFileDialog(DRIVE_TABLE& drives, BOARD_FILE_CALLBACK callback);
void ShowUsbDialogNotice(const NOTICE& notice);

// What the dialog shows now, for whoever looks at it; null and empty while it is not open.
UI_NODE* UsbFileDialogRoot();
const std::u16string& UsbDialogPath();
const std::vector<std::u16string>& UsbDialogFileRows();

// Sets the role handlers and gUsbFileDialog; once, before the dialog is first opened.
void RegisterUsbFileDialog();

}  // namespace qx
