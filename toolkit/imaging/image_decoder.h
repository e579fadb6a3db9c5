// Picture files to bitmaps. The files may come from any drive: whatever is damaged, unsupported or
// too large gives null.
#pragma once

#include "toolkit/imaging/bitmap.h"

namespace qx {

using ImageDecoder = Ref<CBitmap> (*)(ByteView file);

// JPEG or PNG by their signatures, and BMP for everything else.
ImageDecoder CreateImageDecoder(ByteView file);

inline Ref<CBitmap> DecodeImage(ByteView file) {
  return CreateImageDecoder(file)(file);
}

}  // namespace qx
