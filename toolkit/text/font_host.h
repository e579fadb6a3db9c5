// The typeface registry: the system fonts (of whose files the driver carries one), the fonts read
// from the firmware volumes, their families, and the chain in which a missing glyph is looked for.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "runtime/pool.h"
#include "toolkit/text/family_typeface.h"
#include "uefi/base.h"

namespace qx {

inline constexpr EFI_GUID kMainFontGuid = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kSecondFontGuid = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID kThirdFontGuid = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;

struct FONT_RECORD {
  EFI_GUID guid;
  Ref<CFamilyTypeface> typeface;
};

// A typeface in each style; the slots are indexed by FontStyle.
struct FONT_FAMILY {
  std::array<CFamilyTypeface*, kFontStyleCount> faces{};
};

// Loads those of the three volume fonts that a firmware volume holds, in place of earlier ones.
void LoadVolumeFonts();
// Lets go of them, and empties the glyph caches.
void UnloadVolumeFonts();
std::span<const FONT_RECORD> GetVolumeFonts();

// Registers the system fonts whose files are present, once.
void LoadSystemFonts();

// The best face of the "sans-serif" family, after the system fonts were loaded; null only if the
// built-in font file is damaged.
CFamilyTypeface* GetDefaultTypeface();

// The volume font with this GUID, else the first volume font, else the default typeface.
CFamilyTypeface* ChooseTypeface(const std::optional<EFI_GUID>& font);

CFamilyTypeface* FindTypefaceById(uint32_t id);
// The family of a name in any letter case, such as "Serif"; null when no system font has it.
FONT_FAMILY* FindFamilyByName(std::string_view name);
// Normal, else italic, else the first in style order; null for an empty family.
CFamilyTypeface* FindBestFace(const FONT_FAMILY& family);

// A typeface in a family of its own, which is the last link of the fallback chain for as long as
// it lives. Null when the bytes are not a font with a family name.
Ref<CFamilyTypeface> CreateTypefaceFromStream(Buffer fontFile);

// The id after `id` in the fallback chain, or the first when `id` is not in it; 0 at the end.
uint32_t NextFallbackId(uint32_t id);
// The same step from a typeface; null at the end.
CFamilyTypeface* NextFallbackTypeface(const CFamilyTypeface* typeface);

}  // namespace qx
