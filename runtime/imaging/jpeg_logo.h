// The power-on logo's JPEG decoder: baseline files whose segments follow each other by their
// lengths, three components sampled 4:4:4 or 4:2:0, optional restart intervals. A logo of another
// sampling is shown black rather than refused, so that the power-on screen keeps its layout.
#pragma once

#include "runtime/imaging/jpeg_tables.h"
#include "runtime/imaging/picture.h"

namespace qx {

// Walks the segments by their lengths up to the scan. Nothing for a file that is not a baseline
// Huffman-coded JPEG file, or has more than two quantisation or four Huffman segments.
std::optional<JpegSegments> JpegParseLogoMarkers(ByteView file);

// Fills `out`, which is the image's size padded to whole 16 x 16 units. False when the entropy data
// is damaged or cut short; an unsupported sampling leaves `out` as it is.
bool JpegDecodeLogo(const JpegImage& image, PixelView out);

// EFI_UNSUPPORTED for a file that the decoder refuses or a picture of 0x40000000 pixels or more
// once padded.
Result<Picture> DecodeJpegToGopBlt(ByteView file);

}  // namespace qx
