#include "frontend/bring_up/update_capsule.h"

#include "runtime/byte_reader.h"
#include "runtime/hob.h"

namespace qx {
namespace {

constexpr size_t kHeaderSizeOffset = 16;  // In the capsule header, after its GUID.
constexpr size_t kImageSizeOffset = 24;   // In the image, after its GUID and a reserved word.

EFI_GUID CapsuleGuid() {
  const auto named = GetEfiVariable<EFI_GUID>(kUpdateCapsuleGuidVariable);
  return named ? *named : kUpdateCapsuleGuid;
}

}  // namespace

std::optional<ByteView> FindUpdateImage(ByteView capsule, const EFI_GUID& capsuleGuid) {
  ByteReader header(capsule);
  if (header.Guid() == capsuleGuid) {
    header.Seek(kHeaderSizeOffset);
    const uint32_t headerSize = header.U32();
    if (!header.Ok() || headerSize > capsule.size()) return std::nullopt;
    capsule = capsule.subspan(headerSize);
  }
  if (capsule.empty()) return std::nullopt;
  ByteReader image(capsule);
  const EFI_GUID guid = image.Guid();
  image.Seek(kImageSizeOffset);
  const uint32_t imageSize = image.U32();
  if (!image.Ok() || guid != kUpdateImageGuid || imageSize > capsule.size()) return std::nullopt;
  return capsule;
}

void FindFirmwareUpdateCapsule(const uint8_t** image, size_t* size) {
  const EFI_GUID capsuleGuid = CapsuleGuid();
  for (const auto* hob = GetNextCapsuleHob(GetHobList()); hob;
       hob = GetNextCapsuleHob(&hob->Header)) {
    const ByteView capsule(reinterpret_cast<const uint8_t*>(hob->BaseAddress), hob->Length);
    if (const auto found = FindUpdateImage(capsule, capsuleGuid)) {
      *image = found->data();
      *size = found->size();
      return;
    }
  }
}

}  // namespace qx
