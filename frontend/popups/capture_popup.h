// The screen capture's popup, "Please select the USB flash drive", and the message boxes that tell
// how a capture went. They fill gCaptureUi. A capture may be taken over another popup: that popup
// is shown again afterwards, still open and unanswered, and its loop goes on.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "frontend/drives/notice.h"
#include "frontend/ui_node.h"

namespace qx {

// The chosen USB ordinal, or nothing after Cancel or Esc.
std::optional<size_t> ChooseCaptureDrive(std::span<const std::u16string> usbLabels);
void ShowCaptureNotice(const NOTICE& notice);

// Null before the popup was first shown.
UI_NODE* CapturePopupRoot();

// Sets the role handlers and gCaptureUi; once, before the first capture.
void RegisterCapturePopup();

}  // namespace qx
