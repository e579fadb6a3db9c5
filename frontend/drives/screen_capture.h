// Pictures of the screen as BMP files: a copy of the frame, the file's bytes, its name after the
// real-time clock (as in "fs2:\210304050607.BMP"), and writing it whole onto a drive.
#pragma once

#include "frontend/drives/drive_table.h"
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

}  // namespace qx
