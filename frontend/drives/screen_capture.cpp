/*
 * Copies the screen's pixels into a frame of its own and later turns that frame into a 32-bit BMP
 * file in memory, which SaveWholeFile stores. Copying and writing are separate steps, so the
 * screen may change in between. Failures travel as empty buffers until WriteScreenCaptureBmp turns
 * them into a status.
 */
#include "frontend/drives/screen_capture.h"

#include <cstring>

#include "frontend/drives/save_file.h"
#include "runtime/format.h"

namespace qx {
namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr uint32_t kBytesPerPixel = 4;
constexpr uint16_t kBitsPerPixel = 32;
constexpr uint16_t kPlanes = 1;
constexpr uint32_t kNoCompression = 0;
constexpr uint16_t kYearBase = 2000;

// Packed because the file format has no gaps: otherwise fileSize would be aligned to offset 4
// instead of 2.
struct __attribute__((packed)) BMP_HEADER {
  uint16_t signature;
  uint32_t fileSize;
  uint16_t reserved1;
  uint16_t reserved2;
  uint32_t pixelOffset;
  uint32_t infoSize;
  int32_t width;
  int32_t height;  // Positive: the rows are stored from the bottom up.
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t imageSize;
  int32_t horizontalResolution;
  int32_t verticalResolution;
  uint32_t coloursUsed;
  uint32_t importantColours;
};
static_assert(sizeof(BMP_HEADER) == 54 && offsetof(BMP_HEADER, infoSize) == 14 &&
              offsetof(BMP_HEADER, imageSize) == 34);
// 54 - 14 = 40 bytes, counted from infoSize itself.
constexpr uint32_t kInfoHeaderSize = sizeof(BMP_HEADER) - offsetof(BMP_HEADER, infoSize);

std::u16string TimeDigits(const EFI_TIME& time) {
  // Two digits for each part, so names sort by time within a century: 5 April 2031, 06:07:08 gives
  // "310405060708".
  return Format(u"%02d%02d%02d%02d%02d%02d", time.Year - kYearBase, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
}

}  // namespace

bool CopyScreenFrame(const CBitmap& screen, SCREEN_FRAME& frame) {
  const auto pixels = screen.Pixels();
  frame.pixels = Buffer::Copy(BytesOfElements(pixels));
  // An empty copy means failure only if there were pixels to copy. On failure the size becomes 0
  // by 0, in keeping with the empty buffer.
  const bool copied = !frame.pixels.empty() || pixels.empty();
  frame.width = copied ? screen.Width() : 0;
  frame.height = copied ? screen.Height() : 0;
  return copied;
}

std::u16string CaptureFileName(std::u16string_view driveName, const EFI_TIME& time) {
  return Format(u"%s%s.BMP", driveName, TimeDigits(time));
}

Buffer BuildScreenCaptureBmp(const SCREEN_FRAME& frame) {
  // For 800 by 600, a row takes 3200 bytes, the image 1,920,000 and the file 1,920,054. Four bytes
  // per pixel also meet BMP's rule that rows fill whole 4-byte units, so no padding is added.
  const size_t rowBytes = size_t{frame.width} * kBytesPerPixel;
  const size_t imageSize = rowBytes * frame.height;
  // The row copies below rely on this check to stay inside the frame's pixels.
  if (frame.pixels.size() < imageSize) return {};
  Buffer file = Buffer::Allocate(sizeof(BMP_HEADER) + imageSize);
  if (file.empty()) return {};
  const BMP_HEADER header{kBmpSignature,
                          static_cast<uint32_t>(file.size()),
                          0,
                          0,
                          sizeof(BMP_HEADER),
                          kInfoHeaderSize,
                          static_cast<int32_t>(frame.width),
                          static_cast<int32_t>(frame.height),
                          kPlanes,
                          kBitsPerPixel,
                          kNoCompression,
                          static_cast<uint32_t>(imageSize),
                          0,
                          0,
                          0,
                          0};
  std::memcpy(file.data(), &header, sizeof header);
  uint8_t* out = file.data() + sizeof header;
  // The test comes before the decrement, so a height of 3 copies rows 2, 1 and 0, and a height of
  // 0 copies none.
  for (uint32_t row = frame.height; row-- > 0; out += rowBytes)
    std::memcpy(out, frame.pixels.data() + row * rowBytes, rowBytes);
  return file;
}

EFI_STATUS WriteScreenCaptureBmp(const DRIVE_TABLE& table, std::u16string_view path,
                                 const SCREEN_FRAME& frame) {
  const Buffer file = BuildScreenCaptureBmp(frame);
  if (file.empty()) return EFI_OUT_OF_RESOURCES;
  // SaveScreenCapture words its notice by these codes: EFI_NOT_FOUND has a text of its own, and
  // the other errors share one.
  switch (SaveWholeFile(table, path, file)) {
    case SaveResult::Saved: return EFI_SUCCESS;
    case SaveResult::CannotCreate: return EFI_NOT_FOUND;
    case SaveResult::WriteFailed: break;
  }
  return EFI_UNSUPPORTED;
}

}  // namespace qx
