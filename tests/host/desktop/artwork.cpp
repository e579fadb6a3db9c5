#include "tests/host/desktop/artwork.h"

#include <png.h>

#include <filesystem>
#include <fstream>

#include "board/pictures/image_package.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/storage.h"
#include "toolkit/base/color.h"
#include "toolkit/text/font_host.h"

namespace qx::fake {

void InstallArtwork() {
  const std::pair<EFI_GUID, std::string> files[] = {{kMainFontGuid, "main.ttf"},
                                                    {kSecondFontGuid, "han.ttf"},
                                                    {kThirdFontGuid, "hangul.ttf"},
                                                    {kImagePackageGuid, "pictures.bin"}};
  for (const auto& [guid, name] : files) {
    AddFirmwareSection(guid, EFI_SECTION_RAW, ReadHostFile(QX_ARTWORK "/" + name));
  }
  InstallProtocol(ImageResourceProvider());
}

std::string SaveScreen(const std::string& name) {
  std::vector<uint32_t> pixels = Display().pixels;
  for (uint32_t& pixel : pixels) pixel = WithAlpha(pixel, kOpaque);
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = Display().Width(),
                  .height = Display().Height(),
                  .format = PNG_FORMAT_BGRA};
  size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string file(size, '\0');
  png_image_write_to_memory(&image, file.data(), &size, false, pixels.data(), 0, nullptr);

  std::filesystem::create_directories(QX_SCREENS);
  const std::string path = QX_SCREENS "/" + name + ".png";
  std::ofstream(path, std::ios::binary).write(file.data(), size);
  return path;
}

}  // namespace qx::fake
