// Pictures by number, by firmware file, by path or from raw pixels. Each is decoded once and kept.
// What cannot be had gives the placeholder, which is null unless a volume holds "invalid.png".
#pragma once

#include <string_view>

#include "runtime/bytes.h"
#include "toolkit/imaging/bitmap.h"
#include "uefi/board/image_resource.h"

namespace qx {

// The numbers of the image package. "toolkit/picture_ids.h", which the build makes from the
// board's picture manifest, names them.
enum class PictureId : uint16_t;

Ref<CBitmap> GetInvalidImage();
Ref<CBitmap> GetImage(PictureId picture);

// With number 0 the GUID names a firmware file whose raw section is the picture.
Ref<CBitmap> GetImageByIdOrGuid(const EFI_GUID& packageOrFile, uint16_t number);
Ref<CBitmap> GetImageByPath(std::string_view path);

// A copy of 32-bit pixels, which takes the place of any earlier picture under this key.
Ref<CBitmap> GetImageFromPixels(ByteView pixels, Size size, const EFI_GUID& key);

}  // namespace qx
