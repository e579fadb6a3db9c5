#include "update/firmware_image.h"

#include <LzmaDec.h>

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/firmware_layout.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/firmware_volume.h"

namespace qx {
namespace {

constexpr size_t kCapsuleSizeOffset = offsetof(SIGNED_CAPSULE_HEADER, CapsuleImageSize);

constexpr size_t kVolumeStep = 4096;
constexpr uint8_t kFileTypePad = 0xF0;
constexpr uint32_t kErasedWord = 0xFFFFFFFF;

constexpr size_t kCompressionTypeOffset = 4;  // After the common header: u32 length, u8 type.
constexpr size_t kCompressionHeaderTail = 5;
constexpr uint8_t kNotCompressed = 0;
constexpr uint8_t kStandardCompression = 1;
constexpr size_t kLzmaPropertiesSize = 5;
constexpr size_t kLzmaHeaderSize = 13;
constexpr size_t kLzmaMinimum = 14;

Failure NotFound() {
  return Failure{EFI_NOT_FOUND};
}

// Keeps the encapsulation's bytes alive when the result lies in them.
FOUND_BYTES Within(Buffer storage, FOUND_BYTES found) {
  if (!found.storage) found.storage = std::move(storage);
  return found;
}

// The volume inside a firmware-volume-image section.
Result<FOUND_BYTES> SearchVolumeImageFile(ByteView body, const EFI_GUID& fileGuid,
                                          SectionServices& services, int depth) {
  auto section =
      FindSectionInFile(body, nullptr, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, services, depth);
  if (!section) return NotFound();
  const auto span = MeasureSection(section->bytes);
  if (!span) return NotFound();
  auto found =
      FindFfsFileInImage(section->bytes.subspan(span->headerSize), fileGuid, services, depth + 1);
  if (!found) return found;
  return Within(std::move(section->storage), std::move(*found));
}

Result<FOUND_BYTES> SearchVolume(ByteView volume, const EFI_GUID& fileGuid,
                                 SectionServices& services, int depth) {
  const auto first = FirstFileOffset(volume, volume.size());
  if (!first) return NotFound();
  for (size_t offset = *first; offset < volume.size();) {
    const auto file = MeasureFile(volume.subspan(offset));
    if (!file) break;
    const ByteView bytes = volume.subspan(offset, file->size);
    if (file->name == fileGuid) return FOUND_BYTES{Buffer(), bytes};
    if (file->type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) {
      auto found =
          SearchVolumeImageFile(bytes.subspan(file->headerSize), fileGuid, services, depth + 1);
      if (found) return found;
    }
    offset = AlignUp(offset + file->size, kFileAlignment);
  }
  return NotFound();
}

bool KnownExtractor(const EFI_GUID& guid) {
  return std::ranges::find(kKnownSectionExtractors, guid) != std::end(kKnownSectionExtractors);
}

Result<FOUND_BYTES> SearchGuided(ByteView section, const SECTION_SPAN& span, uint8_t sectionType,
                                 SectionServices& services, int depth) {
  ByteReader in(section);
  in.Seek(span.headerSize);
  const EFI_GUID extractor = in.Guid();
  if (!in.Ok() || !KnownExtractor(extractor)) return NotFound();
  auto output = services.ExtractGuided(extractor, section);
  if (!output) return NotFound();
  auto found = FindSectionInFile(*output, nullptr, sectionType, services, depth + 1);
  if (!found) return found;
  return Within(std::move(*output), std::move(*found));
}

void* LzmaAllocate(void*, size_t size) {
  return EngineAllocatePool(size);
}

void LzmaFree(void*, void* memory) {
  PoolDeleter{}(memory);
}

Result<Buffer> DecodeLzma(ByteView data) {
  if (data.size() < kLzmaMinimum) return Failure{EFI_INVALID_PARAMETER};
  ByteReader in(data);
  in.Skip(kLzmaPropertiesSize);
  const uint64_t size = in.U64();
  if (size == 0 || size > kDecompressedSizeLimit) return NotFound();
  auto output = Buffer::Allocate(size);
  if (!output) return NotFound();
  SizeT outputSize = output.size();
  SizeT inputSize = data.size() - kLzmaHeaderSize;
  ELzmaStatus status{};
  ISzAlloc allocator{LzmaAllocate, LzmaFree};
  const SRes result =
      LzmaDecode(output.data(), &outputSize, data.data() + kLzmaHeaderSize, &inputSize, data.data(),
                 kLzmaPropertiesSize, LZMA_FINISH_ANY, &status, &allocator);
  if (result != SZ_OK || outputSize != output.size()) return NotFound();
  return output;
}

}  // namespace

Result<FOUND_BYTES> FindFfsFileInImage(ByteView image, const EFI_GUID& fileGuid,
                                       SectionServices& services, int depth) {
  if (depth > kImageNestingLimit) return NotFound();
  size_t offset = 0;
  while (image.size() - offset >= kVolumeHeaderMinimum) {
    const auto length = MeasureVolume(image.subspan(offset));
    if (!length) {
      offset += std::min(kVolumeStep, image.size() - offset);
      continue;
    }
    auto found = SearchVolume(image.subspan(offset, *length), fileGuid, services, depth);
    if (found) return found;
    offset += *length;
  }
  return NotFound();
}

Result<FOUND_BYTES> FindSectionInFile(ByteView data, const EFI_GUID* fileGuid, uint8_t sectionType,
                                      SectionServices& services, int depth) {
  if (depth > kImageNestingLimit) return NotFound();
  FOUND_BYTES file;
  ByteView sections = data;
  if (fileGuid) {
    auto found = FindFfsFileInImage(data, *fileGuid, services, depth);
    if (!found) return found;
    file = std::move(*found);
    const auto span = MeasureFile(file.bytes);
    if (!span || span->type == EFI_FV_FILETYPE_RAW || span->type == kFileTypePad) {
      return NotFound();
    }
    sections = file.bytes.subspan(span->headerSize);
  }
  for (size_t offset = 0; sections.size() - offset >= kSectionHeaderSize;) {
    const ByteView area = sections.subspan(offset);
    if (RecordFrom<uint32_t>(area) == kErasedWord) break;
    const auto span = MeasureSection(area);
    if (!span) break;
    const ByteView section = area.first(span->size);
    Result<FOUND_BYTES> found = NotFound();
    if (span->type == sectionType) {
      found = FOUND_BYTES{Buffer(), section};
    } else if (span->type == EFI_SECTION_GUID_DEFINED) {
      found = SearchGuided(section, *span, sectionType, services, depth);
    } else if (span->type == EFI_SECTION_COMPRESSION) {
      found = DecompressSection(section, sectionType, services, depth);
    }
    if (found) return Within(std::move(file.storage), std::move(*found));
    offset = AlignUp(offset + span->size, kSectionAlignment);
    if (offset > sections.size()) break;
  }
  return NotFound();
}

Result<FOUND_BYTES> DecompressSection(ByteView section, uint8_t sectionType,
                                      SectionServices& services, int depth) {
  if (depth > kImageNestingLimit) return NotFound();
  const EFI_STATUS available = services.DecompressAvailable();
  if (EFI_ERROR(available)) return Failure{available};
  const auto span = MeasureSection(section);
  if (!span || span->size < span->headerSize + kCompressionHeaderTail) return NotFound();
  const uint8_t compression = section[span->headerSize + kCompressionTypeOffset];
  const ByteView data =
      section.first(span->size).subspan(span->headerSize + kCompressionHeaderTail);
  if (compression == kNotCompressed) {
    return FindSectionInFile(data, nullptr, sectionType, services, depth + 1);
  }
  auto output =
      compression == kStandardCompression ? services.StandardDecompress(data) : DecodeLzma(data);
  if (!output) return Failure{output.Status()};
  auto found = FindSectionInFile(*output, nullptr, sectionType, services, depth + 1);
  if (!found) return found;
  return Within(std::move(*output), std::move(*found));
}

std::optional<ByteView> FlashSearchArea(ByteView image) {
  ByteReader in(image);
  const EFI_GUID guid = in.Guid();
  in.Seek(kCapsuleSizeOffset);
  const uint32_t size = in.U32();
  if (!in.Ok() || guid != SIGNED_CAPSULE_GUID || size != image.size()) return image;
  const uint16_t offset = in.U16();
  if (!in.Ok() || offset >= image.size()) return std::nullopt;
  return image.subspan(offset);
}

}  // namespace qx
