#include <gtest/gtest.h>

#include "core/strings/display_width.h"
#include "core/strings/hii_protocols.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/strings/version_strings.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "uefi/board/firmware_version.h"

namespace qx {
namespace {

TEST(Languages, AnEqualEntryWinsAndOtherwiseTheLastOfItsKind) {
  const struct {
    const char* supported;
    const char* wanted;
    const char* best;
  } cases[] = {{"en-US;fr-FR", "fr", "fr-FR"},
               {"en-US;en-GB", "en-AU", "en-GB"},
               {"zh-Hant;zh-Hans", "zh-Hant", "zh-Hant"},
               {"de-DE", "da-DK", "none"}};
  for (const auto& [supported, wanted, best] : cases) {
    EXPECT_EQ(FindBestLanguage(supported, {wanted}).value_or("none"), best);
  }
}

TEST(Languages, EveryNameCanBeShownInEveryLanguage) {
  gOwnHiiHandle = fake::AddDriverStrings();
  LoadLanguageList();
  ASSERT_EQ(gLanguages.size(), 1u);

  fake::Plant(kPlatformLangCodesVariable, BytesOf("en-US;zh-Hant;zh-Hans"));
  LoadLanguageList();
  ASSERT_EQ(gLanguages.size(), 3u);
  for (const LANGUAGE_ENTRY& shownIn : gLanguages) {
    EXPECT_EQ(HiiGetStringCurrentLanguage(gOwnHiiHandle, gLanguages[1].nameId, shownIn.code),
              u"繁體中文");
  }
}

TEST(HiiStrings, AMissingTextFallsBackToEnglish) {
  const std::u16string longText(500, u'é');
  EFI_HII_HANDLE handle = fake::AddPackageList(
      fake::MakePackageList({fake::MakeStringPackage("fr-FR", {{2, longText}}),
                             fake::MakeStringPackage("en-US", {{2, u"two"}, {3, u"three"}})}));
  fake::Plant(kPlatformLangVariable, BytesOf("fr-FR"));
  EXPECT_EQ(HiiText(handle, 2), longText);
  EXPECT_EQ(HiiText(handle, 3), u"three");
  EXPECT_FALSE(HiiGetStringCurrentLanguage(handle, 4));
}

TEST(HiiStrings, APlatformLanguageReadAsksForRoomThatTheRetryGives) {
  const std::u16string longText(500, u'é');
  EFI_HII_HANDLE handle = fake::AddPackageList(
      fake::MakePackageList({fake::MakeStringPackage("en-US", {{2, u"two"}}),
                             fake::MakeStringPackage("de-DE", {{2, longText}})}));
  fake::Plant(kPlatformLangVariable, BytesOf("de-DE"));

  char16_t small[8];
  size_t size = sizeof(small);
  EXPECT_EQ(HiiGetStringPlatformLanguage(handle, 2, size, small), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, (longText.size() + 1) * sizeof(char16_t));
  EXPECT_EQ(HiiGetStringRetry(handle, 2).ValueOr(u""), longText);
  EXPECT_EQ(HiiGetStringRetry(handle, 3).Status(), EFI_NOT_FOUND);

  fake::Plant(kPlatformLangVariable, BytesOf("ja-JP"));
  EXPECT_EQ(HiiGetStringRetry(handle, 2).ValueOr(u""), u"two");
}

TEST(HiiProtocols, EitherVersionOfUnicodeCollationServes) {
  EXPECT_EQ(LocateUnicodeCollation(), nullptr);
  EFI_UNICODE_COLLATION_PROTOCOL first{}, second{};
  EFI_HANDLE handle = nullptr;
  gBS->InstallProtocolInterface(&handle, &EFI_UNICODE_COLLATION_PROTOCOL::kFirstVersionGuid,
                                EFI_NATIVE_INTERFACE, &first);
  EXPECT_EQ(LocateUnicodeCollation(), &first);
  InstallProtocol(second);
  EXPECT_EQ(LocateUnicodeCollation(), &second);
}

TEST(HiiStrings, WideGlyphsTakeTwoCells) {
  fake::InstallHii();
  EXPECT_EQ(GetStringDisplayWidth(u"abc日"), 5u * EFI_GLYPH_HEIGHT);
}

EFI_STATUS EFIAPI GetRecord(FIRMWARE_VERSION_PROTOCOL*, uint32_t, const char** text) {
  *text = "2.19.1268.2025";
  return EFI_SUCCESS;
}

TEST(VersionStrings, TakeTheBoardsRecord) {
  gOwnHiiHandle = fake::AddDriverStrings();
  FIRMWARE_VERSION_PROTOCOL records{GetRecord};
  InstallProtocol(records);
  LoadLanguageList();
  FillVersionStrings();
  EXPECT_EQ(OwnText(StringId::VersionLine), u"Version 2.19.1268. Copyright (C) 2025");
  EXPECT_TRUE(OwnText(StringId::TitleLine).ends_with(u"2020"));
}

TEST(VersionStrings, WithoutARecordShowTheEnginesOwnNumbersInEveryLanguage) {
  gOwnHiiHandle = fake::AddDriverStrings();
  fake::Plant(kPlatformLangCodesVariable, BytesOf("en-US;fr-FR;zh-Hans"));
  LoadLanguageList();
  ASSERT_EQ(gLanguages.size(), 3u);
  FillVersionStrings();
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    const auto line =
        HiiGetStringCurrentLanguage(gOwnHiiHandle, IdOf(StringId::VersionLine), language.code);
    EXPECT_NE(line.value_or(u"").find(u"1.00.0001"), std::u16string::npos) << language.code;
  }
}

}  // namespace
}  // namespace qx
