// Picture files to bitmaps. The files may come from any drive: whatever is damaged, unsupported or
// too large gives null.
#pragma once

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

class CJpegImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Jpeg; }
  // Opaque; null unless it is a simple baseline file with three components.
  Ref<CBitmap> OnDecode(ByteView file) const override;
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

// JPEG or PNG by their signatures, and BMP for everything else.
const CImageDecoder& CreateImageDecoder(ByteView file);

inline Ref<CBitmap> DecodeImage(ByteView file) {
  return CreateImageDecoder(file).OnDecode(file);
}

}  // namespace qx
