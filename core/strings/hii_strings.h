// Fetching and setting the strings of HII packages: the driver's own and those of other drivers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "resources/string_ids.h"
#include "runtime/format.h"
#include "runtime/result.h"
#include "uefi/hii.h"

namespace qx {

// What the setters return when they fail.
inline constexpr EFI_STRING_ID kInvalidStringId = 0xFFFF;

// Asks HiiSetStringLanguage for a new string.
inline constexpr EFI_STRING_ID kNewStringId = 0;

// The driver's own packages; null when they could not be registered.
extern EFI_HII_HANDLE gOwnHiiHandle;

constexpr EFI_STRING_ID IdOf(StringId id) {
  return static_cast<EFI_STRING_ID>(id);
}

// In the given language or else the current one, falling back to the default language and English.
std::optional<std::u16string> HiiGetStringCurrentLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                          std::string_view language = {});

// The same for display, where a missing string shows as nothing.
std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// One of the driver's own strings; with arguments, it is their format.
std::u16string OwnText(StringId id);

template <typename... Arguments>
std::u16string OwnText(StringId format, const Arguments&... arguments) {
  return Format(OwnText(format), arguments...);
}

// The same in a given language, or in the current one when it is empty: for a text that is made
// in every language at once, so that it follows a change of language.
std::u16string OwnTextIn(StringId id, std::string_view language);

// In the package's language nearest to `language`, or else in any that has the string.
Result<std::u16string> HiiGetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                              std::string_view language);

// One read, in the language that "PlatformLang" names at this moment, into `size` bytes at
// `buffer`. EFI_BUFFER_TOO_SMALL leaves in `size` what the string needs.
EFI_STATUS HiiGetStringPlatformLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, size_t& size,
                                        char16_t* buffer);

// The same into a string of its own: a string longer than the first buffer is read once more into
// one of the size that the database asks for.
Result<std::u16string> HiiGetStringRetry(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// The package list's languages, separated by ";".
std::string GetSupportedLanguages(EFI_HII_HANDLE handle);

EFI_STRING_ID HiiSetStringLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   std::string_view language, const std::u16string& text);

// A new string with the same id and text in every language that setup offers. HII strings are
// never freed, so text that changes belongs in a scratch string.
EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text);

// Replaces a string, or adds one for kNewStringId, in every language that setup offers. Returns
// its id, which changes when a language refuses the old one.
EFI_STRING_ID PutStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    const std::u16string& text);

// Gives an existing string, in every language that setup offers and the package has, the text of
// that language: one write for each. False when a language refuses the id, which
// PutStringAllLanguages answers with another.
bool SetStringEachLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                           const std::function<std::u16string(std::string_view)>& textIn);

// Empties the string in every language that setup offers.
void SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);

}  // namespace qx
