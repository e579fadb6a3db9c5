#include "board/flash/image_check.h"

#include <bearssl_ec.h>
#include <bearssl_hash.h>

#include "runtime/byte_reader.h"
#include "runtime/firmware_layout.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/firmware_volume.h"

namespace qx::flash {
namespace {

constexpr size_t kSignatureOffset = offsetof(SIGNED_CAPSULE_HEADER, Signature);
constexpr size_t kSignatureSize = sizeof(SIGNED_CAPSULE_HEADER::Signature);

std::optional<IMAGE_FACTS> ParseFacts(ByteView sections) {
  for (size_t offset = 0; offset < sections.size();) {
    const auto span = MeasureSection(sections.subspan(offset));
    if (!span) return std::nullopt;
    if (span->type == EFI_SECTION_RAW) {
      return ParseRomFacts(
          sections.subspan(offset + span->headerSize, span->size - span->headerSize));
    }
    offset = AlignUp(offset + span->size, kSectionAlignment);
  }
  return std::nullopt;
}

}  // namespace

std::optional<IMAGE_FACTS> FindImageFacts(ByteView volume) {
  const auto length = MeasureVolume(volume);
  const auto first = length ? FirstFileOffset(volume, *length) : std::nullopt;
  if (!first) return std::nullopt;
  const ByteView files = volume.first(*length);
  for (size_t offset = *first; offset < files.size();) {
    const auto file = MeasureFile(files.subspan(offset));
    if (!file) return std::nullopt;
    if (file->name == FIRMWARE_FACTS_FILE && file->type != EFI_FV_FILETYPE_RAW) {
      return ParseFacts(files.subspan(offset + file->headerSize, file->size - file->headerSize));
    }
    offset = AlignUp(offset + file->size, kFileAlignment);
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
  if (MeasureVolume(volume) != kVolumeSize) return verdict;
  verdict.fault = ImageFault::Facts;
  auto facts = FindImageFacts(volume);
  if (!facts) return verdict;
  verdict.fault = facts->model == model ? ImageFault::None : ImageFault::Model;
  verdict.volume = volume;
  verdict.facts = std::move(*facts);
  return verdict;
}

}  // namespace qx::flash
