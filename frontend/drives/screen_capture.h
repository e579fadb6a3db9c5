// Saving a picture of the setup screen as a BMP file on a USB drive. The frame is copied when the
// capture key is pressed, before any popup is drawn, and written once the user has chosen a drive;
// the file is named after the real-time clock, as in "fs2:\210304050607.BMP".
#pragma once

#include <optional>
#include <span>

#include "frontend/drives/drive_table.h"
#include "frontend/drives/notice.h"
#include "toolkit/imaging/bitmap.h"

namespace qx {

// Top row first, each pixel's four bytes as the screen holds them: blue, green, red, alpha.
struct SCREEN_FRAME {
  uint32_t width = 0;
  uint32_t height = 0;
  Buffer pixels;
};

// False, with the frame emptied, when there is no memory for the copy.
bool CopyScreenFrame(const CBitmap& screen, SCREEN_FRAME& frame);

// "%s%02d%02d%02d%02d%02d%02d.BMP": the drive's name, then the year after 2000, month, day, hour,
// minute and second.
std::u16string CaptureFileName(std::u16string_view driveName, const EFI_TIME& time);

// The whole file: a 54-byte header, then the rows from the bottom one up. Empty when there is no
// memory for it.
Buffer BuildScreenCaptureBmp(const SCREEN_FRAME& frame);

// EFI_OUT_OF_RESOURCES when the file cannot be held in memory, EFI_NOT_FOUND when it cannot be
// created, EFI_UNSUPPORTED when it was not written whole (nothing is then left of it), else
// EFI_SUCCESS.
EFI_STATUS WriteScreenCaptureBmp(const DRIVE_TABLE& table, std::u16string_view path,
                                 const SCREEN_FRAME& frame);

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
