#include "core/post/boot_flow_image.h"

#include "core/console/picture_drawing.h"
#include "runtime/imaging/bmp.h"
#include "runtime/services.h"
#include "uefi/board/boot_flow_image.h"

namespace qx {
namespace {

// The image comes without a size, so no more of it is read than it has vouched for itself.
Result<Picture> DecodeUnsizedBmp(const uint8_t* image) {
  if (!image || !HasBmpSignature({image, sizeof(uint16_t)})) return Failure{EFI_UNSUPPORTED};
  return ConvertBmpToGopBlt({image, DeclaredBmpSize({image, kBmpHeaderSize})});
}

}  // namespace

EFI_STATUS ShowBootFlowImage() {
  const auto* source = LocateProtocol<BOOT_FLOW_IMAGE_PROTOCOL>();
  if (!source) return EFI_NOT_FOUND;
  size_t x = 0, y = 0;
  const uint8_t* image = nullptr;
  if (const EFI_STATUS status = source->GetImage(&x, &y, &image); EFI_ERROR(status)) return status;

  if (auto picture = DecodeUnsizedBmp(image)) {
    BltImageAtPlacement(picture->View(), {IMAGE_PLACEMENT::Absolute, static_cast<intptr_t>(x),
                                          static_cast<intptr_t>(y)});
  }
  return source->Continue();
}

}  // namespace qx
