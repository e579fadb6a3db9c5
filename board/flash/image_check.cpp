#include "board/flash/image_check.h"

#include <bearssl_ec.h>
#include <bearssl_hash.h>

#include "runtime/byte_reader.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/firmware_volume.h"

namespace qx::flash {
namespace {

constexpr size_t kSignatureOffset = offsetof(SIGNED_CAPSULE_HEADER, Signature);
constexpr size_t kSignatureSize = sizeof(SIGNED_CAPSULE_HEADER::Signature);

constexpr size_t kVolumeLengthOffset = 32;
constexpr size_t kVolumeSignatureOffset = 40;
constexpr size_t kVolumeHeaderLengthOffset = 48;
constexpr size_t kVolumeExtHeaderOffset = 52;
constexpr size_t kExtHeaderSizeOffset = 16;
constexpr uint32_t kVolumeSignature = 0x4856465F;  // "_FVH"

constexpr size_t kFileHeaderSize = 24;
constexpr size_t kFileSizeOffset = 20;
constexpr size_t kFileTypeOffset = 18;
constexpr size_t kFileStateOffset = 23;
constexpr uint8_t kFileErased = 0xFF;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionHeaderSize = 4;
constexpr size_t kSectionAlignment = 4;
constexpr size_t kFactTextLimit = 64;

constexpr size_t AlignUp(size_t value, size_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// The first file of a volume of `length` bytes, or 0 when the header is impossible.
size_t FirstFileOffset(ByteView volume, size_t length) {
  ByteReader in(volume);
  in.Seek(kVolumeHeaderLengthOffset);
  const size_t headerLength = in.U16();
  in.Seek(kVolumeExtHeaderOffset);
  const size_t extOffset = in.U16();
  size_t first = headerLength;
  if (extOffset != 0) {
    in.Seek(extOffset + kExtHeaderSizeOffset);
    first = AlignUp(extOffset + size_t{in.U32()}, kFileAlignment);
  }
  return in.Ok() && first >= kVolumeSignatureOffset && first <= length ? first : 0;
}

std::optional<IMAGE_FACTS> ParseFacts(ByteView sections) {
  ByteReader walk(sections);
  while (walk.Remaining() >= kSectionHeaderSize) {
    const size_t start = walk.Position();
    const size_t size = walk.U24();
    const uint8_t type = walk.U8();
    if (size < kSectionHeaderSize || size > sections.size() - start) return std::nullopt;
    if (type == EFI_SECTION_RAW) {
      ByteReader in(sections.subspan(start + kSectionHeaderSize, size - kSectionHeaderSize));
      IMAGE_FACTS facts{in.AsciiString(), in.AsciiString(), in.AsciiString()};
      const bool sane = facts.model.size() < kFactTextLimit && facts.version.size() == 4 &&
                        facts.date.size() < kFactTextLimit;
      if (!in.Ok() || !sane) return std::nullopt;
      return facts;
    }
    walk.Seek(AlignUp(start + size, kSectionAlignment));
  }
  return std::nullopt;
}

}  // namespace

std::optional<IMAGE_FACTS> FindImageFacts(ByteView volume) {
  ByteReader in(volume);
  in.Seek(kVolumeLengthOffset);
  const uint64_t length = in.U64();
  const uint32_t signature = in.U32();
  if (!in.Ok() || signature != kVolumeSignature || length > volume.size()) return std::nullopt;
  size_t offset = FirstFileOffset(volume, length);
  if (offset == 0) return std::nullopt;
  while (length - offset >= kFileHeaderSize) {
    ByteReader file(volume.subspan(offset, kFileHeaderSize));
    const EFI_GUID name = file.Guid();
    file.Seek(kFileTypeOffset);
    const uint8_t type = file.U8();
    file.Seek(kFileSizeOffset);
    const size_t size = file.U24();
    file.Seek(kFileStateOffset);
    if (file.U8() == kFileErased) return std::nullopt;
    if (size < kFileHeaderSize || size > length - offset) return std::nullopt;
    if (name == FIRMWARE_FACTS_FILE && type != EFI_FV_FILETYPE_RAW) {
      return ParseFacts(volume.subspan(offset + kFileHeaderSize, size - kFileHeaderSize));
    }
    offset = AlignUp(offset + size, kFileAlignment);
    if (offset > length) return std::nullopt;
  }
  return std::nullopt;
}

std::array<uint8_t, 32> CapsuleDigest(ByteView file) {
  br_sha256_context context;
  br_sha256_init(&context);
  br_sha256_update(&context, file.data(), kSignatureOffset);
  const size_t signedRest = kSignatureOffset + kSignatureSize;
  br_sha256_update(&context, file.data() + signedRest, file.size() - signedRest);
  std::array<uint8_t, 32> digest{};
  br_sha256_out(&context, digest.data());
  return digest;
}

IMAGE_VERDICT CheckImage(ByteView file, PublicKey key, std::string_view model) {
  IMAGE_VERDICT verdict;
  ByteReader in(file);
  const auto header = in.Record<SIGNED_CAPSULE_HEADER>();
  if (!in.Ok() || header.CapsuleGuid != SIGNED_CAPSULE_GUID ||
      header.SignatureSize != kSignatureSize || header.HeaderSize != header.ImageOffset ||
      header.ImageOffset < sizeof header) {
    return verdict;
  }
  verdict.fault = ImageFault::Size;
  // The header's own size claim is believed only when the buffer holds exactly that much.
  if (header.CapsuleImageSize != file.size() || file.size() - header.ImageOffset != kVolumeSize) {
    return verdict;
  }
  verdict.fault = ImageFault::Signature;
  const auto digest = CapsuleDigest(file);
  br_ec_public_key publicKey{BR_EC_secp256r1, const_cast<uint8_t*>(key.data()), key.size()};
  if (!br_ecdsa_i31_vrfy_raw(&br_ec_prime_i31, digest.data(), digest.size(), &publicKey,
                             header.Signature, kSignatureSize)) {
    return verdict;
  }
  verdict.fault = ImageFault::Volume;
  const ByteView volume = file.subspan(header.ImageOffset);
  ByteReader fv(volume);
  fv.Seek(kVolumeLengthOffset);
  if (fv.U64() != kVolumeSize || fv.U32() != kVolumeSignature) return verdict;
  verdict.fault = ImageFault::Facts;
  auto facts = FindImageFacts(volume);
  if (!facts) return verdict;
  verdict.fault = facts->model == model ? ImageFault::None : ImageFault::Model;
  verdict.volume = volume;
  verdict.facts = std::move(*facts);
  return verdict;
}

}  // namespace qx::flash
