// The capture hot key: the frame is copied when the key is pressed, before any popup is drawn,
// and written once the user has chosen a USB drive.
#pragma once

#include <optional>
#include <span>

#include "frontend/drives/notice.h"
#include "frontend/drives/screen_capture.h"

namespace qx {

// Writes the frame to the USB drive of that ordinal and says how it went.
NOTICE SaveScreenCapture(const DRIVE_TABLE& table, size_t usbOrdinal, const SCREEN_FRAME& frame,
                         const EFI_TIME& time);

// The capture's popup and message boxes, which the page that draws them fills in. The hot-key
// handler runs `chooseDrive` while the popup is up; it returns when the user has chosen a drive or
// cancelled, with the page or popup under it left as it was.
struct CAPTURE_UI {
  using ChooseDrive = std::optional<size_t> (*)(std::span<const std::u16string> usbLabels);
  using ShowNotice = void (*)(const NOTICE& notice);

  ChooseDrive chooseDrive = [](std::span<const std::u16string>) -> std::optional<size_t> {
    return std::nullopt;
  };
  ShowNotice showNotice = [](const NOTICE&) {};
};

extern CAPTURE_UI gCaptureUi;

// The capture hot key. It copies the screen, lists the drives in a table of its own, so that a
// page that lists drives keeps its table, and ignores presses while a capture is under way.
void HotKeyScreenCapture();

}  // namespace qx
