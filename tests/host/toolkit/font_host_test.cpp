/*
 * Checks how typefaces are found, chained and opened, using the built-in font for the lot. The
 * default typeface comes from the font host itself, while others are made from a copy of the same
 * bytes or from a file on a fake drive. Stream typefaces are registered for as long as a reference
 * holds them, so the tests' Ref variables decide what the fallback chain contains.
 */
#include "toolkit/text/font_host.h"

#include <gtest/gtest.h>

#include "tests/host/support/firmware.h"
#include "tests/host/support/storage.h"
#include "toolkit/files/built_in_files.h"

namespace qx {
namespace {

Ref<CFamilyTypeface> StreamTypeface() {
  return CreateTypefaceFromStream(Buffer::Copy(FindBuiltInFile(kBuiltInFontName)));
}

TEST(FontHost, TheBuiltInFontIsTheDefaultSansSerifSystemFont) {
  CFamilyTypeface* typeface = GetDefaultTypeface();
  ASSERT_TRUE(typeface);
  EXPECT_TRUE(typeface->IsSystemFont());
  EXPECT_EQ(typeface->GetFilePath(), kBuiltInFontName);
  EXPECT_EQ(typeface->GetUniqueString(), "");
  EXPECT_EQ(typeface->GetStyle(), FontStyle::Normal);
  EXPECT_FALSE(typeface->IsFixedWidth());
  EXPECT_EQ(FindTypefaceById(typeface->GetId()), typeface);
  // Aliases of one family, matched whatever their case. They must match whole: "sans" finds
  // nothing below.
  for (const char* name : {"sans-serif", "Arial", "HELVETICA", "tahoma", "verdana"}) {
    EXPECT_EQ(FindFamilyByName(name), typeface->GetFamily()) << name;
  }
  // The other system fonts' files are not carried.
  for (const char* name : {"serif", "monospace", "courier", "sans"}) {
    EXPECT_FALSE(FindFamilyByName(name)) << name;
  }
  // With no stream typeface alive, the default has nothing to fall back to.
  EXPECT_EQ(NextFallbackTypeface(typeface), nullptr);
}

TEST(FontHost, StreamTypefacesFormTheFallbackChainWhileTheyLive) {
  Ref<CFamilyTypeface> fonts[] = {StreamTypeface(), StreamTypeface(), StreamTypeface()};
  const uint32_t defaultId = GetDefaultTypeface()->GetId();
  const uint32_t ids[] = {fonts[0]->GetId(), fonts[1]->GetId(), fonts[2]->GetId()};
  EXPECT_EQ(ids[1], ids[0] + 1);
  // Equal bytes do not make typefaces share a family.
  EXPECT_NE(fonts[0]->GetFamily(), fonts[1]->GetFamily());
  EXPECT_FALSE(fonts[0]->IsSystemFont());

  const struct {
    uint32_t from, next;
  } steps[] = {{defaultId, ids[0]}, {ids[0], ids[1]}, {ids[1], ids[2]}, {ids[2], 0}};
  for (const auto& step : steps) EXPECT_EQ(NextFallbackId(step.from), step.next) << step.from;

  // Drops the last reference, which takes the typeface out of the chain: the first now leads to
  // the third. Asking with the id that is gone gives the first stream typeface again.
  fonts[1] = nullptr;
  EXPECT_FALSE(FindTypefaceById(ids[1]));
  EXPECT_EQ(NextFallbackId(ids[0]), ids[2]);
  EXPECT_EQ(NextFallbackId(ids[1]), ids[0]);
  fonts[0] = fonts[2] = nullptr;
  EXPECT_EQ(NextFallbackId(defaultId), 0u);
  EXPECT_EQ(NextFallbackTypeface(GetDefaultTypeface()), nullptr);
}

TEST(FontHost, TheBestFaceOfAFamily) {
  const Ref<CFamilyTypeface> a = StreamTypeface();
  const Ref<CFamilyTypeface> b = StreamTypeface();
  // Together the cases fix the order by index: 0 goes before 1, 2 before 1, and 1 before 3. A
  // family without faces gives null.
  const struct {
    std::array<CFamilyTypeface*, kFontStyleCount> faces;
    CFamilyTypeface* best;
  } cases[] = {
      {{a, b, nullptr, nullptr}, a},
      {{nullptr, a, b, nullptr}, b},
      {{nullptr, a, nullptr, b}, a},
      {{nullptr, nullptr, nullptr, b}, b},
      {{nullptr, nullptr, nullptr, nullptr}, nullptr},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(FindBestFace(FONT_FAMILY{each.faces}), each.best) << &each - cases;
  }
}

TEST(FontHost, ATypefaceOpensAFreshStreamOverItsFont) {
  const ByteView font = FindBuiltInFile(kBuiltInFontName);
  fake::AddUsbDrive().files[u"\\fonts/extra.ttf"] = CopyOf(font);
  EXPECT_FALSE(CFileTypeface::Create("file://fonts/missing.ttf"));
  const Ref<CFamilyTypeface> fromFile = CFileTypeface::Create("file://fonts/extra.ttf");
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->GetUniqueString(), "extra.ttf");
  EXPECT_EQ(fromFile->GetFilePath(), "file://fonts/extra.ttf");

  const Ref<CFamilyTypeface> fromStream = StreamTypeface();
  for (CFamilyTypeface* typeface : {fromFile.Get(), fromStream.Get()}) {
    // The first pass reads to the end, so the second would come up short if the two streams shared
    // a position.
    for (int time = 0; time < 2; ++time) {
      const OwnedStream stream = typeface->OpenStream();
      ASSERT_TRUE(stream);
      EXPECT_EQ(ReadRestOfStream(*stream).size(), font.size());
    }
  }
}

}  // namespace
}  // namespace qx
