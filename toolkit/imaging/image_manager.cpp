#include "toolkit/imaging/image_manager.h"

#include <string>

#include "runtime/firmware_file.h"
#include "runtime/services.h"
#include "toolkit/files/file_stream.h"
#include "toolkit/imaging/image_decoder.h"

namespace qx {
namespace {

constexpr std::string_view kPlaceholderPath = "file://invalid.png";

// Two blocks of numbers hold animations, which the provider serves frame by frame.
constexpr uint16_t kFrameBlocks[] = {2385, 2415};
constexpr uint16_t kFrameBlockSize = 30;
constexpr uint32_t kFrameCount = 28;

// There are a few hundred pictures at most, and their keys are quick to compare.
template <typename Key>
class CImageCache {
 public:
  // A failure is not remembered: the drive with the file may be plugged in later.
  template <typename Decode>
  Ref<CBitmap> FindOrDecode(const Key& key, Decode decode) {
    if (const Entry* entry = Find(key)) return entry->bitmap;
    return Store(key, decode());
  }

  Ref<CBitmap> Store(const Key& key, Ref<CBitmap> bitmap) {
    if (!bitmap) return GetInvalidImage();
    if (Entry* entry = Find(key)) {
      entry->bitmap = bitmap;
    } else {
      entries_.push_back({key, bitmap});
    }
    return bitmap;
  }

 private:
  struct Entry {
    Key key;
    Ref<CBitmap> bitmap;
  };

  Entry* Find(const Key& key) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    return found == entries_.end() ? nullptr : &*found;
  }

  std::vector<Entry> entries_;
};

struct ImageCaches {
  CImageCache<std::string> byPath;
  CImageCache<uint16_t> byNumber;
  CImageCache<EFI_GUID> byFile;
  CImageCache<EFI_GUID> byPixelKey;
  std::optional<Ref<CBitmap>> placeholder;
};

ImageCaches& Caches() {
  static auto* const caches = new ImageCaches;
  return *caches;
}

Ref<CBitmap> DecodeImageFromPath(std::string_view path) {
  const OwnedStream stream = OpenStreamForRead(path);
  return stream ? DecodeImage(ReadRestOfStream(*stream)) : nullptr;
}

Ref<CBitmap> DecodeImageFromFv(const EFI_GUID& file) {
  const auto section = ReadRawSectionFromVolumes(file);
  return section ? DecodeImage(*section) : nullptr;
}

Ref<CBitmap> DecodeImageFromResource(const EFI_GUID& package, uint16_t number) {
  const auto* provider = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  if (!provider) return nullptr;
  const auto* block = std::ranges::find_if(kFrameBlocks, [number](uint16_t first) {
    return number >= first && number < first + kFrameBlockSize;
  });
  const uint8_t* data = nullptr;
  size_t size = 0;
  const EFI_STATUS status =
      block == std::end(kFrameBlocks)
          ? provider->GetImage(&package, number, &data, &size)
          : provider->GetImageFrame(&package, number, kFrameCount, number - *block, &data, &size);
  return status == EFI_SUCCESS && data ? DecodeImage({data, size}) : nullptr;
}

}  // namespace

Ref<CBitmap> GetInvalidImage() {
  auto& placeholder = Caches().placeholder;
  if (!placeholder) placeholder = DecodeImageFromPath(kPlaceholderPath);
  return *placeholder;
}

Ref<CBitmap> GetImage(PictureId picture) {
  return GetImageByIdOrGuid(kImagePackageGuid, static_cast<uint16_t>(picture));
}

Ref<CBitmap> GetImageByIdOrGuid(const EFI_GUID& packageOrFile, uint16_t number) {
  if (number == 0) {
    return Caches().byFile.FindOrDecode(packageOrFile,
                                        [&] { return DecodeImageFromFv(packageOrFile); });
  }
  return Caches().byNumber.FindOrDecode(
      number, [&] { return DecodeImageFromResource(packageOrFile, number); });
}

Ref<CBitmap> GetImageByPath(std::string_view path) {
  return Caches().byPath.FindOrDecode(std::string(path), [&] { return DecodeImageFromPath(path); });
}

Ref<CBitmap> GetImageFromPixels(ByteView pixels, Size size, const EFI_GUID& key) {
  Ref<CBitmap> bitmap = pixels.empty() ? nullptr : CBitmap::Create(size);
  if (bitmap) {
    CopyBytes({reinterpret_cast<uint8_t*>(bitmap->Row(0)), bitmap->Pixels().size_bytes()}, pixels);
  }
  return Caches().byPixelKey.Store(key, std::move(bitmap));
}

}  // namespace qx
