// The typefaces: the one built into the driver, those read from the firmware volumes, and the
// chain in which a missing glyph is looked for.
#pragma once

#include <optional>
#include <span>

#include "runtime/pool.h"
#include "toolkit/text/typeface.h"
#include "uefi/base.h"

namespace qx {

inline constexpr EFI_GUID kMainFontGuid = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kSecondFontGuid = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID kThirdFontGuid = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;

struct FONT_RECORD {
  EFI_GUID guid;
  Ref<CTypeface> typeface;
};

// Loads those of the three volume fonts that a firmware volume holds, in place of earlier ones.
void LoadVolumeFonts();
// Lets go of them, and empties the glyph caches.
void UnloadVolumeFonts();
std::span<const FONT_RECORD> GetVolumeFonts();

// The built-in face; null only if its file is damaged.
CTypeface* GetDefaultTypeface();

// The volume font with this GUID, else the first volume font, else the default typeface.
CTypeface* ChooseTypeface(const std::optional<EFI_GUID>& font);

// The typeface owns the file's bytes, and is the last link of the fallback chain for as long as it
// lives. Null when they are not a font with a family name.
Ref<CTypeface> CreateTypefaceFromStream(Buffer fontFile);

// The link after `typeface`, or the first when it is not in the chain. Null at the end.
CTypeface* NextFallbackTypeface(const CTypeface* typeface);

}  // namespace qx
