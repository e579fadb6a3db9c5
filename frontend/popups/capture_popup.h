// The screen capture's popup, "Please select the USB flash drive", and the box that tells how a
// capture went. They fill gCaptureUi. A capture may be taken over another popup, a message box
// among them: that popup is shown again afterwards, still open and unanswered, and its loop goes
// on. So the notice has a box of its own rather than the shared message box.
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

// Sets the role handlers and gCaptureUi; once, before the first capture.
void RegisterCapturePopup();

}  // namespace qx
