/*
 * Handles the capture hot key from press to notice: it lists the drives, copies the screen, lets
 * gCaptureUi ask for a USB drive, then writes a BMP named after the current time.
 * SaveScreenCapture does the writing and turns its status into the notice's title and text. A flag
 * shared between presses keeps a second capture from starting inside the first.
 */
#include "frontend/drives/capture_key.h"

#include "core/strings/hii_strings.h"
#include "forms/controls/driver_call.h"
#include "runtime/services.h"
#include "toolkit/desktop/compositor.h"

namespace qx {
namespace {

constexpr uint16_t kYearBase = 2000;

bool gCaptureBusy = false;

EFI_TIME Now() {
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  return time;
}

}  // namespace

CAPTURE_UI gCaptureUi;

NOTICE SaveScreenCapture(const DRIVE_TABLE& table, size_t usbOrdinal, const SCREEN_FRAME& frame,
                         const EFI_TIME& time) {
  if (usbOrdinal >= table.UsbCount())
    return {StringId::CaptureFailed, OwnText(StringId::CaptureNeedsDrive)};
  // The ordinal counts USB drives only, so usbIndex maps it to a drive index: with USB drives at 1
  // and 2, ordinal 1 picks names[2], "fs2:\".
  const std::u16string& drive = table.names[table.usbIndex[usbOrdinal]];
  switch (WriteScreenCaptureBmp(table, CaptureFileName(drive, time), frame)) {
    case EFI_SUCCESS:
      return {StringId::CaptureSaved,
              OwnText(StringId::CaptureSavedIn, OwnText(StringId::ImageSavedIn), drive,
                      time.Year - kYearBase, time.Month, time.Day, time.Hour, time.Minute,
                      time.Second)};
    case EFI_NOT_FOUND: return {StringId::CaptureFailed, OwnText(StringId::DriveNotSupported)};
    default: return {StringId::CaptureFailed, OwnText(StringId::DriveOutOfResources)};
  }
}

void HotKeyScreenCapture() {
  if (gCaptureBusy) return;
  // Stays set while the popup and notices are up, so a press arriving then ends at the check
  // above.
  const ScopedValue busy(gCaptureBusy, true);
  DRIVE_TABLE drives;
  if (EFI_ERROR(RefreshDriveTable(drives)) || drives.UsbCount() == 0) {
    return gCaptureUi.showNotice({StringId::CaptureFailed, OwnText(StringId::CaptureNeedsDrive)});
  }
  SCREEN_FRAME frame;
  const CBitmap* screen = CCompositor::GetInstance().GetScreenBitmap();
  if (!screen || !CopyScreenFrame(*screen, frame)) {
    return gCaptureUi.showNotice({StringId::CaptureFailed, OwnText(StringId::DriveOutOfResources)});
  }
  const auto chosen = gCaptureUi.chooseDrive(drives.usbLabels);
  if (!chosen) return;
  // The drives may have changed while the popup was up; the table says which were there then.
  gCaptureUi.showNotice(SaveScreenCapture(drives, *chosen, frame, Now()));
}

}  // namespace qx
