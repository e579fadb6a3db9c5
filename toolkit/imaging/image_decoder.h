// Picture files to bitmaps. The files may come from any drive: whatever is damaged, unsupported or
// too large gives null.
#pragma once

#include "runtime/imaging/pixels.h"
#include "toolkit/imaging/bitmap.h"

namespace qx {

enum class ImageFormat : uint8_t { Bmp, Jpeg, Png };

class CImageDecoder {
 public:
  virtual ImageFormat GetFormat() const = 0;
  virtual Ref<CBitmap> OnDecode(ByteView file) const = 0;

 protected:
  ~CImageDecoder() = default;
};

class CPngImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Png; }
  // Premultiplied.
  Ref<CBitmap> OnDecode(ByteView file) const override;
};

class CBmpImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Bmp; }
  Ref<CBitmap> OnDecode(ByteView file) const override;
};

// Twice a 4K screen. A few bytes of header must not be able to take all of the firmware's memory.
inline constexpr uint64_t kMaxDecodedPixels = 4096 * 4096;

// Transparent; null for a picture larger than the decoders allow.
Ref<CBitmap> AllocatePicture(PixelSize size);

// JPEG or PNG by their signatures, and BMP for everything else.
const CImageDecoder& CreateImageDecoder(ByteView file);

inline Ref<CBitmap> DecodeImage(ByteView file) {
  return CreateImageDecoder(file).OnDecode(file);
}

}  // namespace qx
