#include "core/strings/hii_strings.h"

#include "build_settings.h"
#include "core/strings/hii_protocols.h"
#include "core/strings/languages.h"
#include "runtime/sized_read.h"
#include "runtime/text.h"

namespace qx {

EFI_HII_HANDLE gOwnHiiHandle;

namespace {

// Most answers fit these at the first try.
constexpr size_t kUsualStringSize = 256;
constexpr size_t kUsualLanguageListSize = 128;

bool HaveHii() {
  return gHiiString || !EFI_ERROR(LocateHiiProtocols());
}

EFI_STATUS ReadString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& language,
                      size_t& size, char16_t* buffer) {
  return gHiiString->GetString(gHiiString, language.c_str(), handle, id, buffer, &size, nullptr);
}

Result<std::u16string> GetString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                 const std::string& language) {
  const auto bytes = ReadSized(
      [&](size_t* size, void* text) {
        return ReadString(handle, id, language, *size, static_cast<char16_t*>(text));
      },
      kUsualStringSize);
  if (!bytes) return Failure{bytes.Status()};
  return TextFromBytes(*bytes);
}

EFI_STATUS TryEachSupportedLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::string_view supported, size_t& size, char16_t* buffer) {
  for (const std::string_view language : Split(supported, ';')) {
    const EFI_STATUS status = ReadString(handle, id, std::string(language), size, buffer);
    if (status != EFI_INVALID_LANGUAGE) return status;
  }
  return EFI_INVALID_LANGUAGE;
}

// One read in the package's language nearest to `language`, or else in any that has the string.
EFI_STATUS ReadStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                                size_t& size, char16_t* buffer) {
  const std::string supported = GetSupportedLanguages(handle);
  const std::string_view first = std::string_view(supported).substr(0, supported.find(';'));
  const auto best =
      FindBestLanguage(supported, {language, GetCachedPlatformLang(false), kEnglish, first});
  if (!best) return EFI_NOT_FOUND;
  const EFI_STATUS status = ReadString(handle, id, *best, size, buffer);
  if (status != EFI_INVALID_LANGUAGE) return status;
  return TryEachSupportedLanguage(handle, id, supported, size, buffer);
}

Result<std::u16string> ReadWholeString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                       std::string_view language) {
  const auto bytes = ReadSized(
      [&](size_t* size, void* text) {
        return ReadStringInLanguage(handle, id, language, *size, static_cast<char16_t*>(text));
      },
      kUsualStringSize);
  if (!bytes) return Failure{bytes.Status()};
  return TextFromBytes(*bytes);
}

const std::string& CurrentLanguageCode() {
  constexpr size_t kLongestCode = 39;
  if (gCurrentLanguageCode.empty())
    gCurrentLanguageCode = GetCachedPlatformLang(true).substr(0, kLongestCode);
  return gCurrentLanguageCode;
}

// `supported` is the package's language list, read once by the caller: setting strings only in
// languages that it lists leaves it as it is.
EFI_STRING_ID SetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                  std::string_view supported, std::string_view language,
                                  const std::u16string& text) {
  const auto best = FindBestLanguage(supported, {language});
  if (!best) return kInvalidStringId;
  const EFI_STATUS status =
      id == kNewStringId
          ? gHiiString->NewString(gHiiString, handle, &id, best->c_str(), nullptr, text.c_str(),
                                  nullptr)
          : gHiiString->SetString(gHiiString, handle, id, best->c_str(), text.c_str(), nullptr);
  return EFI_ERROR(status) ? kInvalidStringId : id;
}

// Returns the first language of the list that is among `supported` and refuses the string.
const LANGUAGE_ENTRY* SetInOtherLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                          std::string_view supported, const std::u16string& text,
                                          const LANGUAGE_ENTRY& done) {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (&language == &done || !FindBestLanguage(supported, {language.code})) continue;
    if (SetStringInLanguage(handle, id, supported, language.code, text) == kInvalidStringId) {
      return &language;
    }
  }
  return nullptr;
}

}  // namespace

std::string GetSupportedLanguages(EFI_HII_HANDLE handle) {
  if (!HaveHii()) return {};
  const auto list = ReadSized(
      [&](size_t* size, void* languages) {
        return gHiiString->GetLanguages(gHiiString, handle, static_cast<char*>(languages), size);
      },
      kUsualLanguageListSize);
  return list ? AsciiFromBytes(*list) : "";
}

Result<std::u16string> HiiGetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                              std::string_view language) {
  return ReadWholeString(handle, id, language);
}

EFI_STATUS HiiGetStringPlatformLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, size_t& size,
                                        char16_t* buffer) {
  return ReadStringInLanguage(handle, id, GetCachedPlatformLang(true), size, buffer);
}

Result<std::u16string> HiiGetStringRetry(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  const auto bytes = ReadSized(
      [&](size_t* size, void* text) {
        return HiiGetStringPlatformLanguage(handle, id, *size, static_cast<char16_t*>(text));
      },
      kUsualStringSize);
  if (!bytes) return Failure{bytes.Status()};
  return TextFromBytes(*bytes);
}

std::optional<std::u16string> HiiGetStringCurrentLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                          std::string_view language) {
  if (!HaveHii()) return std::nullopt;
  auto text =
      HiiGetStringInLanguage(handle, id, language.empty() ? CurrentLanguageCode() : language);
  if (!text) text = GetString(handle, id, settings::kDefaultLanguageCode);
  if (!text) text = GetString(handle, id, kEnglish);
  if (!text) return std::nullopt;
  return *std::move(text);
}

std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return HiiGetStringCurrentLanguage(handle, id).value_or(u"");
}

std::u16string OwnText(StringId id) {
  return HiiText(gOwnHiiHandle, IdOf(id));
}

std::u16string OwnTextIn(StringId id, std::string_view language) {
  return HiiGetStringCurrentLanguage(gOwnHiiHandle, IdOf(id), language).value_or(u"");
}

EFI_STRING_ID HiiSetStringLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   std::string_view language, const std::u16string& text) {
  return SetStringInLanguage(handle, id, GetSupportedLanguages(handle), language, text);
}

EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text) {
  return PutStringAllLanguages(handle, kNewStringId, text);
}

EFI_STRING_ID PutStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    const std::u16string& text) {
  if (gLanguages.empty()) LoadLanguageList();
  if (gLanguages.empty()) return kInvalidStringId;
  const std::string supported = GetSupportedLanguages(handle);
  const LANGUAGE_ENTRY* done = &gLanguages.front();
  const EFI_STRING_ID firstId = id = SetStringInLanguage(handle, id, supported, done->code, text);
  if (id == kInvalidStringId) return id;

  // A language whose package is shorter than the id refuses it; an id made there may suit all.
  for (size_t attempt = 0; attempt < gLanguages.size(); ++attempt) {
    done = SetInOtherLanguages(handle, id, supported, text, *done);
    if (!done) return id;
    id = SetStringInLanguage(handle, kNewStringId, supported, done->code, text);
    if (id == kInvalidStringId) break;
  }
  return firstId;
}

bool SetStringEachLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                           const std::function<std::u16string(std::string_view)>& textIn) {
  const std::string supported = GetSupportedLanguages(handle);
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (!FindBestLanguage(supported, {language.code})) continue;
    if (SetStringInLanguage(handle, id, supported, language.code, textIn(language.code)) ==
        kInvalidStringId) {
      return false;
    }
  }
  return true;
}

void SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  const std::string supported = GetSupportedLanguages(handle);
  for (const LANGUAGE_ENTRY& language : gLanguages)
    SetStringInLanguage(handle, id, supported, language.code, u"");
}

}  // namespace qx
