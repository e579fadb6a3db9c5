// The layout of firmware volumes, their files and the files' sections, read from outside bytes
// (an update image, a capsule) through the bounds-checked reader. Every size is checked against
// its header and the area around it; what does not fit counts as absent.
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

inline constexpr size_t kVolumeHeaderMinimum = 56;
inline constexpr size_t kFileAlignment = 8;
inline constexpr size_t kSectionAlignment = 4;
inline constexpr size_t kSectionHeaderSize = 4;

constexpr size_t AlignUp(size_t value, size_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// The length of the volume at the start of `bytes`, when its signature is right and it fits.
std::optional<size_t> MeasureVolume(ByteView bytes);

// Where the first file of a volume of `length` bytes starts, behind its header and any extended
// header; nothing for a header that cannot be.
std::optional<size_t> FirstFileOffset(ByteView volume, size_t length);

// A file's name, type, header size and whole size, when they fit in `area` from its start.
struct FILE_SPAN {
  EFI_GUID name;
  uint8_t type;
  size_t headerSize;
  size_t size;
};
// Nothing at the end of the files (an erased header) or for a broken one.
std::optional<FILE_SPAN> MeasureFile(ByteView area);

// A section's type, header size and whole size, when they fit in `area` from its start.
struct SECTION_SPAN {
  uint8_t type;
  size_t headerSize;
  size_t size;
};
std::optional<SECTION_SPAN> MeasureSection(ByteView area);

}  // namespace qx
