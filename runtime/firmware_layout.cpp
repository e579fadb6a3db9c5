#include "runtime/firmware_layout.h"

#include "runtime/byte_reader.h"

namespace qx {
namespace {

constexpr size_t kVolumeLengthOffset = 32;
constexpr size_t kVolumeHeaderLengthOffset = 48;
constexpr size_t kVolumeExtHeaderOffset = 52;
constexpr size_t kExtHeaderSizeOffset = 16;
constexpr uint32_t kVolumeSignature = 0x4856465F;  // "_FVH"

constexpr size_t kFileHeaderSize = 24;
constexpr size_t kLargeFileHeaderSize = 32;
constexpr size_t kFileTypeOffset = 18;
constexpr size_t kFileAttributesOffset = 19;
constexpr size_t kFileSizeOffset = 20;
constexpr size_t kFileStateOffset = 23;
constexpr size_t kLargeFileSizeOffset = 24;
constexpr uint8_t kLargeFile = 0x01;
constexpr uint8_t kFileErased = 0xFF;

constexpr size_t kLargeSectionHeaderSize = 8;
constexpr uint32_t kExtendedSectionSize = 0xFFFFFF;

}  // namespace

std::optional<size_t> MeasureVolume(ByteView bytes) {
  ByteReader in(bytes, kVolumeLengthOffset);
  const uint64_t length = in.U64();
  const uint32_t signature = in.U32();
  if (!in.Ok() || signature != kVolumeSignature || length < kVolumeHeaderMinimum ||
      length > bytes.size()) {
    return std::nullopt;
  }
  return length;
}

std::optional<size_t> FirstFileOffset(ByteView volume, size_t length) {
  ByteReader in(volume, kVolumeHeaderLengthOffset);
  const size_t headerLength = in.U16();
  in.Seek(kVolumeExtHeaderOffset);
  const size_t extOffset = in.U16();
  size_t first = headerLength;
  if (extOffset != 0) {
    in.Seek(extOffset + kExtHeaderSizeOffset);
    first = AlignUp(extOffset + size_t{in.U32()}, kFileAlignment);
  }
  if (!in.Ok() || headerLength < kVolumeHeaderMinimum || first > length) return std::nullopt;
  return first;
}

std::optional<FILE_SPAN> MeasureFile(ByteView area) {
  ByteReader in(area);
  FILE_SPAN file{in.Guid(), 0, kFileHeaderSize, 0};
  in.Seek(kFileTypeOffset);
  file.type = in.U8();
  in.Seek(kFileAttributesOffset);
  const uint8_t attributes = in.U8();
  in.Seek(kFileSizeOffset);
  file.size = in.U24();
  in.Seek(kFileStateOffset);
  if (in.U8() == kFileErased || !in.Ok()) return std::nullopt;
  if (attributes & kLargeFile) {
    in.Seek(kLargeFileSizeOffset);
    file.size = in.U32();
    file.headerSize = kLargeFileHeaderSize;
  }
  if (!in.Ok() || file.size < file.headerSize || file.size > area.size()) return std::nullopt;
  return file;
}

std::optional<SECTION_SPAN> MeasureSection(ByteView area) {
  ByteReader in(area);
  SECTION_SPAN span{0, kSectionHeaderSize, in.U24()};
  span.type = in.U8();
  if (span.size == kExtendedSectionSize) {
    span.size = in.U32();
    span.headerSize = kLargeSectionHeaderSize;
  }
  if (!in.Ok() || span.size < span.headerSize || span.size > area.size()) return std::nullopt;
  return span;
}

}  // namespace qx
