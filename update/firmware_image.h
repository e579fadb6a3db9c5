// Finds files and sections in a firmware image: the volumes in it, their files, and the sections
// of a file, opening compressed, GUID-defined and nested-volume sections on the way. Every size
// and offset is checked against its header and the area around it; nesting is limited; a
// violation or a failed allocation counts as not found (EFI_NOT_FOUND).
#pragma once

#include <optional>

#include "runtime/pool.h"
#include "runtime/result.h"
#include "update/section_services.h"

namespace qx {

// Volumes within sections within volumes, and sections within sections, count alike.
inline constexpr int kImageNestingLimit = 8;
// The largest decompressed section that is believed.
inline constexpr size_t kDecompressedSizeLimit = 32u << 20;

// Bytes within the searched image, or within `storage` when they came out of an encapsulation.
struct FOUND_BYTES {
  Buffer storage;
  ByteView bytes;
};

// A firmware file with its header.
Result<FOUND_BYTES> FindFfsFileInImage(ByteView image, const EFI_GUID& fileGuid,
                                       SectionServices& services, int depth = 0);

// With a file GUID, the file's first section of the type; without one, `data` is a list of
// sections. The section comes with its header.
Result<FOUND_BYTES> FindSectionInFile(ByteView data, const EFI_GUID* fileGuid, uint8_t sectionType,
                                      SectionServices& services, int depth = 0);

// The first section of the type inside a compression section.
Result<FOUND_BYTES> DecompressSection(ByteView section, uint8_t sectionType,
                                      SectionServices& services, int depth = 0);

// Where the flash driver is searched: the part of an image behind its capsule header, or the whole
// image when it has none (a header whose size field is not the image's counts as none); nothing
// when the header's image offset, or the field that holds it, lies outside the image.
std::optional<ByteView> FlashSearchArea(ByteView image);

}  // namespace qx
