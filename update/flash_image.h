// The updater's steps that every road shares: load the flash driver out of an image, let it check
// the image, and let it write the image while the page shows the progress. The page itself is the
// front end's; it reaches these steps through FLASH_PROGRESS_VIEW.
#pragma once

#include <span>
#include <string>

#include "runtime/pool.h"
#include "runtime/result.h"
#include "uefi/board/image_flash.h"
#include "update/section_services.h"

namespace qx {

// What the flash page does while a flash runs: BeginFlashProgress and the redraw of the value bar
// in FlashProgressCallback. Without a view nothing is drawn.
struct FLASH_PROGRESS_VIEW {
  void (*Begin)();
  void (*Advance)(uint32_t done, uint32_t total);
};
void SetFlashProgressView(const FLASH_PROGRESS_VIEW* view);

// Loads and starts the image's flash driver in place of the IMAGE_FLASH_PROTOCOL instances that
// are installed, and puts those back when the new driver does not load or start.
EFI_STATUS PrepareFlashImage(ByteView image, SectionServices& services = FirmwareSectionServices());

// The same for a downloaded image, which the running firmware's own flash driver must accept
// before its driver is loaded: EFI_SECURITY_VIOLATION when it refuses or there is none.
EFI_STATUS PrepareDownloadedFlashImage(ByteView image,
                                       SectionServices& services = FirmwareSectionServices());

// The flash driver that the running firmware installed, remembered at the first call, before any
// image's driver can replace it.
IMAGE_FLASH_PROTOCOL* RunningFlashProtocol();

// The longest text of a flash driver's info block that is believed.
inline constexpr size_t kFlashInfoTextLimit = 64;

// A firmware's model, version in its two parts, and date, as a flash driver's info block tells
// them.
struct FIRMWARE_FACTS {
  std::string model;
  std::string versionMajor;
  std::string versionMinor;
  std::string date;
};

// The running firmware's facts, which its flash driver read from the ROM's facts file when it
// started. They are copied from its info block with the driver itself, at the first call and so
// before any image is judged: that driver's Verify rewrites the block to describe the image that it
// accepted. Null without a running flash driver.
const FIRMWARE_FACTS* RunningFirmwareFacts();

// EFI_UNSUPPORTED when the protocol's Verify rejects the image.
EFI_STATUS VerifyFlashImage(ByteView image, IMAGE_FLASH_PROTOCOL* protocol);

// Writes the image with the installed flash driver, with console input locked meanwhile: the keys
// at the console, and the keys and the pointer at the desktop, whose turns then only paint and run
// the timers. On failure the driver's error text, cut to fit, is in errorText, and the lock is
// released, with any hold on the desktop's input that the caller took before.
EFI_STATUS FlashImage(ByteView image, std::span<char16_t> errorText);

// Releases the console lock that a good FlashImage left taken; what was typed or clicked meanwhile
// is lost.
void ReleaseFlashConsoleLock();

// The start of what follows a good flash on every road: a timer resets the machine in five
// seconds, and console input is released and reset, so the page's success box takes keys. The page
// then shows the box and calls ResetAfterFlash, whichever comes first.
void BeginResetAfterFlash();
[[noreturn]] void ResetAfterFlash();

}  // namespace qx
