// A picture in pool memory, and the decoders that make one from a file. They answer a damaged or
// unsupported file with EFI_UNSUPPORTED. A pixel's reserved byte is zero.
#pragma once

#include <algorithm>

#include "runtime/imaging/pixels.h"
#include "runtime/pool.h"
#include "runtime/result.h"

namespace qx {

class Picture {
 public:
  // A black picture.
  static Result<Picture> Allocate(PixelSize size);

  PixelSize Size() const { return size_; }
  PixelView View() { return {reinterpret_cast<Pixel*>(pixels_.data()), size_}; }

  // Leaves the rows below out of the picture without freeing them.
  void KeepTopRows(uint32_t height) { size_.height = std::min(height, size_.height); }

 private:
  Picture(Buffer pixels, PixelSize size) : pixels_(std::move(pixels)), size_(size) {}

  Buffer pixels_;
  PixelSize size_;
};

Result<Picture> ConvertBmpToGopBlt(ByteView file);

// A BMP file or a logo's JPEG file, told apart by the first two bytes.
Result<Picture> DecodeLogoFile(ByteView file);

}  // namespace qx
