// The colour header of list rows, as the front end writes it and the list box reads it back.
#include "toolkit/widgets/controls/option_markup.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(OptionMarkup, AMarkedRowReadsBackWithItsColoursAndAtMostTheCountableText) {
  const std::u16string longest(0xFF, u'a');
  const struct {
    std::u16string text;
    std::u16string shown;
  } cases[] = {
      {u"Main", u"Main"},
      {u"", u""},
      {u"[:C 03 FFFF0000 FF00FF00 Red", u"[:C 03 FFFF0000 FF00FF00 Red"},
      {longest + u"bcd", longest},
  };
  for (const auto& test : cases) {
    const std::u16string marked = MakeRowMarkup(test.text, 0xFFF2B700, 0xFF1C1F24);
    const auto markup = ParseRowMarkup(marked);
    ASSERT_TRUE(markup) << test.text.size();
    EXPECT_EQ(markup->shown, test.shown) << test.text.size();
    EXPECT_EQ(markup->text, 0xFFF2B700u);
    EXPECT_EQ(markup->background, 0xFF1C1F24u);
  }
}

}  // namespace
}  // namespace qx
