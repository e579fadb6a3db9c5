#include "update/net/update_index.h"

#include <gtest/gtest.h>

namespace qx::net {
namespace {

std::string Entry(std::string_view version, std::string_view path,
                  std::string_view date = "23/09/2019") {
  return "<version>\t" + std::string(version) + "\r\n<release-date> " + std::string(date) +
         "\r\n<path>\t" + std::string(path) + "\r\n";
}

UPDATE_INDEX Parse(std::string_view text) {
  return AnalyzeIdx(BytesOfElements(text));
}

TEST(UpdateIndex, RecordZeroNamesTheNewestRelease) {
  const struct {
    const char* what;
    std::string text;
    uint64_t version;
    std::u16string_view directory, name;
    uint8_t count;
  } cases[] = {
      {"newest in the middle",
       Entry("1201", "/a/b/one.zip") + Entry("1402", "/a/b/two.zip") +
           Entry("1301", "/a/b/three.zip"),
       1402, u"/a/b", u"two.zip", 3},
      {"last of equals", Entry("1402", "/a/one.zip") + Entry("1402", "/a/two.zip"), 1402, u"/a",
       u"two.zip", 2},
      {"newest has no path", Entry("1201", "/a/one.zip") + Entry("1900", "none"), 1201, u"/a",
       u"one.zip", 2},
      {"no entry has a path", Entry("1201", "none"), kNoIndexVersion, u"", u"", 1},
      {"empty", "", kNoIndexVersion, u"", u"", 0},
      {"backslashes", Entry("1201", "\\pub\\x\\one.zip"), 1201, u"\\pub\\x", u"one.zip", 1},
      {"bare line feed", "<version>1201\n<release-date>1/1/2020\n<path>/a/one.zip\n", 1201, u"/a",
       u"one.zip", 1},
      {"ends with the text", "<version>1201\n<release-date>1/1/2020\n<path>/a/one.zip", 1201, u"/a",
       u"one.zip", 1},
      {"separator only beyond the line",
       "<version>1201\r\n<release-date>1/1/2020\r\n<path>none\r\n/a/x\r\n", kNoIndexVersion, u"",
       u"", 1},
      {"other text around",
       "# index\r\n<board>x</board>\r\n" + Entry("1201", "/a/one.zip") + "<path>/b/c", 1201, u"/a",
       u"one.zip", 1},
      {"path tag missing",
       Entry("1201", "/a/one.zip") + "<version>1500\r\n<release-date>1/1/2020\r\n", 1201, u"/a",
       u"one.zip", 1},
      {"stops at a zero byte",
       Entry("1201", "/a/one.zip") + std::string(1, '\0') + Entry("1500", "/b/two.zip"), 1201,
       u"/a", u"one.zip", 1},
  };
  for (const auto& c : cases) {
    const UPDATE_INDEX index = Parse(c.text);
    EXPECT_EQ(index.records[0].Version, c.version) << c.what;
    EXPECT_EQ(index.records[0].ROMPath, c.directory) << c.what;
    EXPECT_EQ(index.records[0].Name, c.name) << c.what;
    EXPECT_EQ(index.count, c.count) << c.what;
  }
}

TEST(UpdateIndex, ReadsEachEntrysDate) {
  const UPDATE_INDEX index =
      Parse(Entry("1201", "/a/x.zip") + Entry("1301", "/a/y.zip", "7/12/2255") +
            Entry("1401", "/a/z.zip", "5") + Entry("1501", "/a/w.zip", "5/6"));
  const struct {
    uint8_t day, month;
    uint16_t year;
  } dates[] = {{23, 9, 19}, {7, 12, 255}, {0, 0, 0}, {5, 0, 0}};
  for (size_t i = 0; i < std::size(dates); ++i) {
    EXPECT_EQ(index.records[i].Day, dates[i].day) << i;
    EXPECT_EQ(index.records[i].Month, dates[i].month) << i;
    EXPECT_EQ(index.records[i].Year, dates[i].year) << i;
  }
  EXPECT_EQ(index.records[2].Name, u"z.zip");
}

TEST(UpdateIndex, ReadsTwentyEntriesAtMost) {
  std::string text;
  for (int i = 0; i < 21; ++i)
    text += Entry(std::to_string(1000 + i), "/a/" + std::to_string(i) + ".zip");
  const UPDATE_INDEX index = Parse(text);
  EXPECT_EQ(index.count, 20);
  EXPECT_EQ(index.records[0].Version, 1019u);
  EXPECT_EQ(index.records[0].Name, u"19.zip");
  EXPECT_EQ(index.records[19].Version, 1019u);
}

}  // namespace
}  // namespace qx::net
