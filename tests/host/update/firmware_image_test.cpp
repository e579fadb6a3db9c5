#include "update/firmware_image.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/host/update/image_builder.h"
#include "uefi/board/image_flash.h"
#include "uefi/firmware_volume.h"

namespace qx {
namespace {

using namespace test;

constexpr EFI_GUID kOtherFile = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_guid;
constexpr EFI_GUID kUnknownExtractor = "11111111-2222-3333-4444-555555555555"_guid;
const EFI_GUID& kCrcExtractor = kKnownSectionExtractors[0];
const Bytes kDriverBody = CopyOf(BytesOfElements(std::string_view("MZ-flash-driver!")));

// The LZMA-packed section list [PE32 section of kDriverBody], as the capsule tool packs it.
const Bytes kPackedDriver{0x5D, 0x00, 0x00, 0x80, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x0A, 0x00, 0x2F, 0x20, 0xD9, 0x77, 0x88, 0xE6,
                          0xE6, 0xD6, 0xAB, 0x5F, 0x71, 0xD6, 0x15, 0xC1, 0xDB, 0xB2, 0x52,
                          0xE1, 0x83, 0x55, 0xC2, 0xF9, 0xFF, 0xFF, 0xEF, 0x80, 0x00, 0x00};

// Standard decompression copies; the CRC extractor gives the data behind the section's header.
class CFakeServices final : public SectionServices {
 public:
  EFI_STATUS DecompressAvailable() override { return decompressStatus; }
  Result<Buffer> StandardDecompress(ByteView data) override { return Buffer::Copy(data); }
  Result<Buffer> ExtractGuided(const EFI_GUID& extractor, ByteView section) override {
    extracted.push_back(extractor);
    return Buffer::Copy(section.subspan(24));
  }

  EFI_STATUS decompressStatus = EFI_SUCCESS;
  std::vector<EFI_GUID> extracted;
};

Bytes Pe32() {
  return Section(EFI_SECTION_PE32, kDriverBody);
}

Bytes DriverImage(const Bytes& sections) {
  const Bytes decoy = File(kOtherFile, EFI_FV_FILETYPE_DRIVER, Sections({Pe32()}));
  return Volume({decoy, File(IMAGE_FLASH_DRIVER_FILE, EFI_FV_FILETYPE_FREEFORM, sections)});
}

Bytes LzmaImage() {
  return DriverImage(Sections({CompressionSection(2, 20, kPackedDriver)}));
}

// The PE32 body found in the image, or nothing.
std::optional<Bytes> FoundDriver(ByteView image, SectionServices& services) {
  auto found = FindSectionInFile(image, &IMAGE_FLASH_DRIVER_FILE, EFI_SECTION_PE32, services);
  if (!found) return std::nullopt;
  return CopyOf(found->bytes.subspan(4));
}

TEST(FirmwareImage, FindsTheDriverThroughEveryEncapsulation) {
  const Bytes plain = Sections({Pe32()});
  const Bytes inner = Volume({File(IMAGE_FLASH_DRIVER_FILE, EFI_FV_FILETYPE_DRIVER, plain)});
  const struct {
    const char* what;
    Bytes image;
  } cases[] = {
      {"plain", DriverImage(plain)},
      {"after other sections", DriverImage(Sections({Section(EFI_SECTION_RAW, Bytes(7)), Pe32()}))},
      {"not compressed", DriverImage(Sections({CompressionSection(0, 20, plain)}))},
      {"standard compression", DriverImage(Sections({CompressionSection(1, 20, plain)}))},
      {"LZMA", LzmaImage()},
      {"known extractor", DriverImage(Sections({GuidedSection(kCrcExtractor, plain)}))},
      {"nested volume",
       Volume({File(kOtherFile, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                    Sections({Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner)}))})},
      {"second volume after 4 KiB",
       [] {
         Bytes image = Volume({}, 4096);
         Append(image, DriverImage(Sections({Pe32()})));
         return image;
       }()},
  };
  for (const auto& c : cases) {
    CFakeServices services;
    EXPECT_EQ(FoundDriver(c.image, services), kDriverBody) << c.what;
  }
}

TEST(FirmwareImage, DamagedFieldsAreNotFound) {
  const size_t file = kVolumeHeaderLength + 48;  // After the decoy file, which is 48 bytes.
  const size_t section = file + 24;
  const size_t lzma = section + 9;
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"volume length beyond the image", [](Bytes& b) { Put<uint64_t>(b, 32, b.size() + 1); }},
      {"volume length 0", [](Bytes& b) { Put<uint64_t>(b, 32, 0); }},
      {"header length beyond the volume", [](Bytes& b) { Put<uint16_t>(b, 48, 0xFFF0); }},
      {"header length 0", [](Bytes& b) { Put<uint16_t>(b, 48, 0); }},
      {"extension header outside", [](Bytes& b) { Put<uint16_t>(b, 52, 0xFFF0); }},
      {"file size 0", [=](Bytes& b) { PutU24(b, file + 20, 0); }},
      {"file size beyond the volume", [=](Bytes& b) { PutU24(b, file + 20, 0xFFFFF0); }},
      {"large file size beyond",
       [=](Bytes& b) {
         b[file + 19] = 1;
         Put<uint32_t>(b, file + 24, 0xFFFFFFF0);
       }},
      {"raw file", [=](Bytes& b) { b[file + 18] = EFI_FV_FILETYPE_RAW; }},
      {"section size 0", [=](Bytes& b) { PutU24(b, section, 0); }},
      {"section size beyond the file", [=](Bytes& b) { PutU24(b, section, 0x7FFF); }},
      {"extended section size beyond",
       [=](Bytes& b) {
         PutU24(b, section, 0xFFFFFF);
         Put<uint32_t>(b, section + 4, 0xFFFFFFF0);
       }},
      {"compression header cut", [=](Bytes& b) { PutU24(b, section, 6); }},
      {"LZMA size huge", [=](Bytes& b) { Put<uint64_t>(b, lzma + 5, uint64_t{1} << 40); }},
      {"LZMA size too small", [=](Bytes& b) { Put<uint64_t>(b, lzma + 5, 5); }},
      {"LZMA data cut to 13 bytes", [=](Bytes& b) { PutU24(b, section, 9 + 13); }},
      {"LZMA stream damaged", [=](Bytes& b) { b[lzma + 20] ^= 0x55; }},
  };
  for (const auto& c : cases) {
    Bytes image = LzmaImage();
    c.damage(image);
    CFakeServices services;
    EXPECT_EQ(FoundDriver(image, services), std::nullopt) << c.what;
  }
  Bytes image = LzmaImage();
  CFakeServices services;
  services.decompressStatus = EFI_UNSUPPORTED;
  EXPECT_EQ(FoundDriver(image, services), std::nullopt) << "without the decompression protocol";
}

TEST(FirmwareImage, CallsOnlyKnownExtractors) {
  const Bytes plain = Sections({Pe32()});
  const Bytes unknown = GuidedSection(kUnknownExtractor, plain);
  CFakeServices services;
  EXPECT_EQ(FoundDriver(DriverImage(Sections({unknown})), services), std::nullopt);
  EXPECT_TRUE(services.extracted.empty());
  // The walk passes over the unknown section as after a failed extraction.
  EXPECT_EQ(FoundDriver(DriverImage(Sections({unknown, Pe32()})), services), kDriverBody);
}

TEST(FirmwareImage, NestingEnds) {
  // Each level holds the next one's volume inside a volume-image file.
  const auto nest = [](int levels) {
    Bytes image =
        Volume({File(IMAGE_FLASH_DRIVER_FILE, EFI_FV_FILETYPE_DRIVER, Sections({Pe32()}))});
    for (int level = 0; level < levels; ++level) {
      image = Volume({File(kOtherFile, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                           Sections({Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, image)}))});
    }
    return image;
  };
  CFakeServices services;
  EXPECT_EQ(FoundDriver(nest(2), services), kDriverBody);
  EXPECT_EQ(FoundDriver(nest(kImageNestingLimit + 1), services), std::nullopt);

  // Compression sections inside each other, deeper than the limit.
  Bytes sections = Sections({Pe32()});
  for (int level = 0; level <= kImageNestingLimit; ++level) {
    sections = Sections({CompressionSection(0, 0, sections)});
  }
  EXPECT_EQ(FoundDriver(DriverImage(sections), services), std::nullopt);
}

}  // namespace
}  // namespace qx
