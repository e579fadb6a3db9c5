// The firmware's section services: its decompression protocol and its section extractors.
#include <limits>

#include "runtime/services.h"
#include "uefi/decompress.h"
#include "uefi/guided_section_extraction.h"
#include "update/firmware_image.h"

namespace qx {
namespace {

class CFirmwareSectionServices final : public SectionServices {
 public:
  EFI_STATUS DecompressAvailable() override {
    void* found = nullptr;
    return gBS->LocateProtocol(&EFI_DECOMPRESS_PROTOCOL::kGuid, nullptr, &found);
  }

  Result<Buffer> StandardDecompress(ByteView data) override {
    auto* decompress = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
    if (!decompress || data.size() > std::numeric_limits<uint32_t>::max()) {
      return Failure{EFI_NOT_FOUND};
    }
    const auto size = static_cast<uint32_t>(data.size());
    uint32_t outputSize = 0;
    uint32_t scratchSize = 0;
    EFI_STATUS status =
        decompress->GetInfo(decompress, data.data(), size, &outputSize, &scratchSize);
    if (EFI_ERROR(status)) return Failure{status};
    if (outputSize > kDecompressedSizeLimit) return Failure{EFI_NOT_FOUND};
    auto output = Buffer::Allocate(outputSize);
    auto scratch = Buffer::Allocate(scratchSize);
    if (!output || !scratch) return Failure{EFI_NOT_FOUND};
    status = decompress->Decompress(decompress, data.data(), size, output.data(), outputSize,
                                    scratch.data(), scratchSize);
    if (EFI_ERROR(status)) return Failure{status};
    return output;
  }

  Result<Buffer> ExtractGuided(const EFI_GUID& extractor, ByteView section) override {
    void* found = nullptr;
    if (EFI_ERROR(gBS->LocateProtocol(&extractor, nullptr, &found))) return Failure{EFI_NOT_FOUND};
    auto* protocol = static_cast<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*>(found);
    void* output = nullptr;
    size_t outputSize = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status =
        protocol->ExtractSection(protocol, section.data(), &output, &outputSize, &authentication);
    if (EFI_ERROR(status) || !output) return Failure{EFI_NOT_FOUND};
    return Buffer::Adopt(output, outputSize);
  }
};

}  // namespace

SectionServices& FirmwareSectionServices() {
  static CFirmwareSectionServices services;
  return services;
}

}  // namespace qx
