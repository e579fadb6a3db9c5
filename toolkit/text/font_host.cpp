#include "toolkit/text/font_host.h"

#include <algorithm>

#include "runtime/firmware_file.h"
#include "toolkit/files/built_in_files.h"

namespace qx {
namespace {

struct FontRegistry {
  Ref<CTypeface> defaultTypeface = CTypeface::Open(FindBuiltInFile(kBuiltInFontName));
  std::vector<FONT_RECORD> volumeFonts;
  std::vector<Weak<CTypeface>> fallbacks;
};

FontRegistry& Registry() {
  static auto* const registry = new FontRegistry;
  return *registry;
}

}  // namespace

void LoadVolumeFonts() {
  Registry().volumeFonts.clear();
  for (const EFI_GUID& guid : {kMainFontGuid, kSecondFontGuid, kThirdFontGuid}) {
    auto file = ReadFirmwareSection(guid, EFI_SECTION_RAW);
    Ref<CTypeface> typeface = file ? CreateTypefaceFromStream(*std::move(file)) : nullptr;
    if (typeface) Registry().volumeFonts.push_back({guid, std::move(typeface)});
  }
}

void UnloadVolumeFonts() {
  Registry().volumeFonts.clear();
  if (CTypeface* typeface = GetDefaultTypeface()) typeface->PurgeGlyphs();
}

std::span<const FONT_RECORD> GetVolumeFonts() {
  return Registry().volumeFonts;
}

CTypeface* GetDefaultTypeface() {
  return Registry().defaultTypeface;
}

CTypeface* ChooseTypeface(const std::optional<EFI_GUID>& font) {
  const auto records = GetVolumeFonts();
  for (const FONT_RECORD& record : records) {
    if (record.guid == font) return record.typeface;
  }
  return records.empty() ? GetDefaultTypeface() : records.front().typeface.Get();
}

Ref<CTypeface> CreateTypefaceFromStream(Buffer fontFile) {
  Ref<CTypeface> typeface = CTypeface::Open(std::move(fontFile));
  auto& fallbacks = Registry().fallbacks;
  std::erase_if(fallbacks, [](const Weak<CTypeface>& link) { return !link; });
  if (typeface) fallbacks.push_back(typeface.Get());
  return typeface;
}

CTypeface* NextFallbackTypeface(const CTypeface* typeface) {
  const auto& fallbacks = Registry().fallbacks;
  auto link = std::ranges::find(fallbacks, typeface, &Weak<CTypeface>::Get);
  link = !typeface || link == fallbacks.end() ? fallbacks.begin() : link + 1;
  while (link != fallbacks.end() && !*link) ++link;
  return link == fallbacks.end() ? nullptr : link->Get();
}

}  // namespace qx
