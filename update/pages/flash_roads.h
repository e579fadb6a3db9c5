// The roads by which the updater flashes an image: a file chosen on a drive, a capsule that was
// pending when the machine came up in the flash-update boot mode, and an image that the internet
// update downloaded. Each prepares the image's own flash driver, lets it verify the image, and
// writes it; a good flash resets the machine.
#pragma once

#include <string_view>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

// Where an image came from. A downloaded one is accepted only when the running firmware's flash
// driver accepts it too, before the image's own driver is started.
enum class IMAGE_SOURCE : uint8_t { Drive, Download };

// A file of the file list, by its full path: asked about, read, checked, confirmed and flashed.
// EFI_LOAD_ERROR when it cannot be opened or read; otherwise 0, also after a refusal, which the
// user was told of.
EFI_STATUS FlashChosenFile(std::u16string_view path);

// From the preparation to the flash: "Selected file is not a UEFI BIOS!" when the image holds no
// flash driver that starts, "Selected file is not a proper BIOS!" when it is refused, the
// question with the image's facts, and the flash. Returns only when nothing was written, or the
// write failed; then the page is shown again.
void OfferAndFlashImage(ByteView image, IMAGE_SOURCE source);

// In the flash-update boot mode, the pending capsule is flashed without a question; "Update
// failed!" when there is none or any step fails. Nothing in any other boot mode.
void FlashFromCapsuleBootMode();

// After a good flash, on every road: the reset timer, the keys given back, the success box, and
// the reset.
[[noreturn]] void FinishGoodFlash();

}  // namespace qx
