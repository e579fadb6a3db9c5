#include "core/strings/languages.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "runtime/text.h"

namespace qx {

std::vector<LANGUAGE_ENTRY> gLanguages;
std::string gCurrentLanguageCode;

namespace {

std::string ReadCodes(const VariableId& variable) {
  return AsciiFromBytes(ReadVariableAllocated(variable).ValueOr({}));
}

bool Resembles(std::string_view entry, std::string_view wanted) {
  const size_t equal = std::ranges::mismatch(entry, wanted).in2 - wanted.begin();
  return equal > 0 && (equal == wanted.size() || wanted.find('-') < equal);
}

}  // namespace

void LoadLanguageList() {
  std::string codes = ReadCodes(kPlatformLangCodesVariable);
  if (codes.empty()) codes = ReadCodes(kPlatformLangVariable);
  if (codes.empty()) codes = kEnglish;

  gLanguages.clear();
  for (const std::string_view code : Split(codes, ';')) {
    if (!code.empty()) gLanguages.push_back({std::string(code)});
  }
  for (LANGUAGE_ENTRY& language : gLanguages) {
    language.name =
        HiiGetStringCurrentLanguage(gOwnHiiHandle, IdOf(StringId::LanguageName), language.code)
            .value_or(u"");
    language.nameId = AddStringAllLanguages(gOwnHiiHandle, language.name);
  }
}

const std::string& GetCachedPlatformLang(bool refresh) {
  static std::string code;
  if (refresh || code.empty()) code = ReadCodes(kPlatformLangVariable);
  if (code.empty()) code = kEnglish;
  return code;
}

std::optional<std::string> FindBestLanguage(std::string_view supported,
                                            std::initializer_list<std::string_view> wanted) {
  const auto entries = Split(supported, ';');
  for (const std::string_view language : wanted) {
    std::optional<std::string> best;
    for (const std::string_view entry : entries) {
      if (!Resembles(entry, language)) continue;
      best = entry;
      if (entry == language) break;
    }
    if (best) return best;
  }
  return std::nullopt;
}

}  // namespace qx
