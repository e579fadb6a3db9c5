#include "frontend/drives/directory_entry_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "tests/host/support/hii.h"

namespace qx {
namespace {

constexpr const char* kLanguages[] = {"en-US", "de-DE", "es-ES",   "fr-FR",  "ja-JP",
                                      "ko-KR", "ru-RU", "zh-Hans", "zh-Hant"};

std::vector<std::u16string> Columns(const std::u16string& row) {
  std::vector<std::u16string> columns{{}};
  for (const char16_t character : row) {
    if (character == u'\t') {
      columns.emplace_back();
    } else {
      columns.back() += character;
    }
  }
  return columns;
}

// Files too large for 32 bits keep their whole size in every language.
TEST(DirectoryEntryText, ALargeFileShowsItsWholeSizeInEveryLanguage) {
  gOwnHiiHandle = fake::AddDriverStrings();
  const struct {
    uint64_t size;
    std::u16string text;
  } kSizes[] = {{uint64_t{2} << 30, u"2147483648"},
                {(uint64_t{4} << 30) + 1, u"4294967297"},
                {uint64_t{5} << 40, u"5497558138880"}};
  for (const char* language : kLanguages) {
    gCurrentLanguageCode = language;  // As the language list sets it.
    for (const auto& [size, text] : kSizes) {
      const DIRECTORY_LISTING::Entry entry{
          .name = u"BIG.CAP", .size = size, .modified = {.Year = 2026, .Month = 12, .Day = 29}};
      const auto columns = Columns(DirectoryEntryText(entry));
      ASSERT_EQ(columns.size(), 3u) << language;
      EXPECT_EQ(columns[1], text) << language;
      EXPECT_EQ(columns[2], u"BIG.CAP") << language;
    }
  }
}

}  // namespace
}  // namespace qx
