// Update capsules: the updater's search for the flash driver through volumes, files and sections,
// and the flash driver's own check of the capsule and of the volume's facts.

#include <cstdlib>

#include "board/flash/image_check.h"
#include "tests/fuzz/heap_pool.h"
#include "uefi/board/image_flash.h"
#include "uefi/firmware_volume.h"
#include "update/firmware_image.h"

namespace {

// Decompression and extraction hand the data back, so every encapsulation is walked into.
class CPassThrough final : public qx::SectionServices {
 public:
  EFI_STATUS DecompressAvailable() override { return EFI_SUCCESS; }
  qx::Result<qx::Buffer> StandardDecompress(qx::ByteView data) override {
    return qx::Buffer::Copy(data);
  }
  qx::Result<qx::Buffer> ExtractGuided(const EFI_GUID&, qx::ByteView section) override {
    return qx::Buffer::Copy(section);
  }
};

constexpr uint8_t kAnyKey[qx::flash::kPublicKeySize] = {4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::fuzz::UseHeapPool();
  const qx::ByteView input(data, size);
  CPassThrough services;
  if (const auto area = qx::FlashSearchArea(input)) {
    const auto found =
        qx::FindSectionInFile(*area, &IMAGE_FLASH_DRIVER_FILE, EFI_SECTION_PE32, services);
    if (found && (found->bytes.size() < 4 || found->bytes[3] != EFI_SECTION_PE32)) std::abort();
  }
  qx::flash::FindImageFacts(input);
  if (qx::flash::CheckImage(input, qx::flash::PublicKey(kAnyKey), "model").fault ==
      qx::flash::ImageFault::None)
    std::abort();
  return 0;
}
