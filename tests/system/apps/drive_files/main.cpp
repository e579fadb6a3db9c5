// A loader that paints a mark on the screen, saves a picture of the screen and a profile of the
// board's settings onto the first USB drive as setup does, reads the profile back, reports on the
// debug console and switches off.
#include "board/oc_profile/profile_identity.h"
#include "frontend/drives/save_file.h"
#include "frontend/drives/screen_capture.h"
#include "runtime/debug.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "uefi/board/setup_variables.h"
#include "uefi/graphics_output.h"

namespace qx {
namespace {

// Where the mark goes and its colour, which the test looks for in the picture.
constexpr size_t kMarkLeft = 100;
constexpr size_t kMarkTop = 50;
constexpr size_t kMarkSize = 40;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kMark{.Blue = 0x00, .Green = 0xB7, .Red = 0xF2};
constexpr uint8_t kOpaque = 0xFF;

// The screen as the compositor's bitmap holds it: opaque pixels, top row first.
bool CaptureScreen(SCREEN_FRAME& frame) {
  auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!gop) return false;
  auto mark = kMark;
  gop->Blt(gop, &mark, EfiBltVideoFill, 0, 0, kMarkLeft, kMarkTop, kMarkSize, kMarkSize, 0);
  frame.width = gop->Mode->Info->HorizontalResolution;
  frame.height = gop->Mode->Info->VerticalResolution;
  frame.pixels = Buffer::Allocate(size_t{frame.width} * frame.height * sizeof(uint32_t));
  if (frame.pixels.empty()) return false;
  auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(frame.pixels.data());
  if (EFI_ERROR(gop->Blt(gop, pixels, EfiBltVideoToBltBuffer, 0, 0, 0, 0, frame.width, frame.height,
                         0))) {
    return false;
  }
  for (size_t i = 0; i < size_t{frame.width} * frame.height; ++i) pixels[i].Reserved = kOpaque;
  return true;
}

const char* CheckResult(const DRIVE_TABLE& drives, const std::u16string& path, size_t size) {
  auto file = OpenFileOnVolume(drives, path, kOpenForReading);
  if (!file) return "unreadable";
  const Buffer bytes = ReadWholeFile(*file);
  const OC_PROFILE_CHECK check = CheckOcProfile(bytes, CurrentProfileIdentity(), size);
  return check.fault ? "refused" : "good";
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DRIVE_TABLE drives;
  RefreshDriveTable(drives);
  if (drives.UsbCount() == 0) {
    DebugPrint("drives usb=0\n");
    gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  }
  const std::u16string& drive = drives.usbNames[0];
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  SCREEN_FRAME frame;
  const std::u16string capture = CaptureFileName(drive, time);
  const EFI_STATUS captured =
      CaptureScreen(frame) ? WriteScreenCaptureBmp(drives, capture, frame) : EFI_NOT_READY;

  const Bytes settings = ReadVariableAllocated(kVariableOf<SETUP_DATA>).ValueOr({});
  const std::u16string profile = drive + u"ABC.CMO";
  const SaveResult saved =
      SaveWholeFile(drives, profile, BuildOcProfile(CurrentProfileIdentity(), settings));
  DebugPrint("drives usb=%u capture=%s %r profile=%u %a\n", drives.UsbCount(),
             UnicodeToAscii(capture), captured, static_cast<unsigned>(saved),
             CheckResult(drives, profile, settings.size()));
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
