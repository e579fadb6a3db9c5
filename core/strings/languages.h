// The current language, the languages that setup offers, and the choice among a package's own.
// Codes are RFC 4646 and lists of them are separated by ";".
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "runtime/variable.h"
#include "uefi/hii.h"

namespace qx {

inline constexpr char kEnglish[] = "en-US";
inline constexpr VariableId kPlatformLangVariable{u"PlatformLang", EFI_GLOBAL_VARIABLE};
inline constexpr VariableId kPlatformLangCodesVariable{u"PlatformLangCodes", EFI_GLOBAL_VARIABLE};

struct LANGUAGE_ENTRY {
  std::string code;
  std::u16string name;   // In the language itself.
  EFI_STRING_ID nameId;  // The driver's string that holds `name` in every language.
};

extern std::vector<LANGUAGE_ENTRY> gLanguages;

// The language in which texts are fetched. While it is empty, the next fetch takes "PlatformLang".
extern std::string gCurrentLanguageCode;

void LoadLanguageList();

// "PlatformLang" as last read, or English when it cannot be read.
const std::string& GetCachedPlatformLang(bool refresh);

// For the first wanted language that has a match: the entry equal to it, or else the last entry
// with its primary tag.
std::optional<std::string> FindBestLanguage(std::string_view supported,
                                            std::initializer_list<std::string_view> wanted);

}  // namespace qx
