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

Result<std::u16string> GetString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                 const std::string& language) {
  const auto bytes = ReadSized(
      [&](size_t* size, void* text) {
        return gHiiString->GetString(gHiiString, language.c_str(), handle, id,
                                     static_cast<char16_t*>(text), size, nullptr);
      },
      kUsualStringSize);
  if (!bytes) return Failure{bytes.Status()};
  return TextFromBytes(*bytes);
}

Result<std::u16string> TryEachSupportedLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                std::string_view supported) {
  for (const std::string_view language : Split(supported, ';')) {
    auto text = GetString(handle, id, std::string(language));
    if (text.Status() != EFI_INVALID_LANGUAGE) return text;
  }
  return Failure{EFI_INVALID_LANGUAGE};
}

const std::string& CurrentLanguageCode() {
  constexpr size_t kLongestCode = 39;
  if (gCurrentLanguageCode.empty())
    gCurrentLanguageCode = GetCachedPlatformLang(true).substr(0, kLongestCode);
  return gCurrentLanguageCode;
}

// Returns the first language of the list that is among `supported` and refuses the string.
const LANGUAGE_ENTRY* SetInOtherLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                          const std::u16string& text, const LANGUAGE_ENTRY& done) {
  const std::string supported = GetSupportedLanguages(handle);
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (&language == &done || !FindBestLanguage(supported, {language.code})) continue;
    if (HiiSetStringLanguage(handle, id, language.code, text) == kInvalidStringId) return &language;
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
  const std::string supported = GetSupportedLanguages(handle);
  const std::string_view first = std::string_view(supported).substr(0, supported.find(';'));
  const auto best =
      FindBestLanguage(supported, {language, GetCachedPlatformLang(false), kEnglish, first});
  if (!best) return Failure{EFI_NOT_FOUND};
  auto text = GetString(handle, id, *best);
  if (text.Status() != EFI_INVALID_LANGUAGE) return text;
  return TryEachSupportedLanguage(handle, id, supported);
}

Result<std::u16string> HiiGetStringRetry(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return HiiGetStringInLanguage(handle, id, GetCachedPlatformLang(true));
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

EFI_STRING_ID HiiSetStringLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   std::string_view language, const std::u16string& text) {
  const auto best = FindBestLanguage(GetSupportedLanguages(handle), {language});
  if (!best) return kInvalidStringId;
  const EFI_STATUS status =
      id == kNewStringId
          ? gHiiString->NewString(gHiiString, handle, &id, best->c_str(), nullptr, text.c_str(),
                                  nullptr)
          : gHiiString->SetString(gHiiString, handle, id, best->c_str(), text.c_str(), nullptr);
  return EFI_ERROR(status) ? kInvalidStringId : id;
}

EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text) {
  return PutStringAllLanguages(handle, kNewStringId, text);
}

EFI_STRING_ID PutStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    const std::u16string& text) {
  if (gLanguages.empty()) LoadLanguageList();
  if (gLanguages.empty()) return kInvalidStringId;
  const LANGUAGE_ENTRY* done = &gLanguages.front();
  const EFI_STRING_ID firstId = id = HiiSetStringLanguage(handle, id, done->code, text);
  if (id == kInvalidStringId) return id;

  // A language whose package is shorter than the id refuses it; an id made there may suit all.
  for (size_t attempt = 0; attempt < gLanguages.size(); ++attempt) {
    done = SetInOtherLanguages(handle, id, text, *done);
    if (!done) return id;
    id = HiiSetStringLanguage(handle, kNewStringId, done->code, text);
    if (id == kInvalidStringId) break;
  }
  return firstId;
}

void SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  for (const LANGUAGE_ENTRY& language : gLanguages)
    HiiSetStringLanguage(handle, id, language.code, u"");
}

}  // namespace qx
