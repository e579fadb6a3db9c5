/*
 * Checks text from measuring and line breaking through layout and colour escapes to the pixels
 * that a text view draws. Expected widths are mostly computed with the same measuring function
 * instead of being written as numbers, so they follow the font in use. Drawing is judged by the
 * box around the pixels that are not black and by counts of a colour. The last tests cover where
 * glyphs come from: the fallback chain, the rendering of digits ahead of need, and damaged font
 * data.
 */
#include "runtime/heap_use.h"
#include "tests/host/desktop/desktop_fixture.h"
#include "tests/host/support/firmware.h"
#include "toolkit/files/built_in_files.h"
#include "toolkit/text/font_host.h"
#include "toolkit/text/text_control.h"
#include "toolkit/text/typeface.h"

namespace qx {
namespace {

class Text : public DesktopTest {
 protected:
  static int Width(std::u16string_view text) { return TextMeasureWidth(text, {}); }

  static CTextView* AddView(const Rect& area) {
    auto* view = CreateController<CTextView>(Content());
    Place(view->GetElement(), area)->SetForegroundColor(kWhite);
    return view;
  }

  // Grows a box over the pixels that are not black, so it needs a black background. Right and
  // bottom are exclusive, hence the + 1, and an area without ink gives an empty box.
  Rect Ink(const Rect& area) {
    Settle();
    Rect ink;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (ScreenAt({x, y}) != kBlack) ink = ink.Union({x, y, x + 1, y + 1});
      }
    }
    return ink;
  }
};

TEST_F(Text, BreaksLines) {
  // Lengths count UTF-16 units and include the spaces or newline that end the line, even where
  // they pass the width: "one   two" at the width of "one" gives 6. A word without a space before
  // it is cut where it stops fitting, and at least one character is taken, so a caller gets ahead
  // even at width 1. A surrogate pair is kept whole. The last text ends between the halves of a
  // pair, and the unit beyond its end is not counted.
  const struct {
    std::u16string_view text;
    int width;
    size_t length;
  } cases[] = {
      {u"one two", Width(u"one tw"), 4},  {u"one two", Width(u"one two"), 7},
      {u"one   two", Width(u"one"), 6},   {u"one\ntwo", 500, 4},
      {u"unbroken", Width(u"unbr"), 4},   {u"W", 1, 1},
      {u" unbroken", Width(u" unbr"), 1}, {u"\U0001F600\U0001F600", 1, 2},
      {{u"a\xD83D\xDE00", 2}, 500, 2},
  };
  for (const auto& [text, width, length] : cases) {
    EXPECT_EQ(TextFindLineBreak(text, {}, width), length) << testing::PrintToString(text);
  }
  // A character that fits only in part is counted: one pixel more than "unb" gives 4.
  EXPECT_EQ(TextCountFittingChars(u"unbroken", {}, Width(u"unb") + 1), 4u);
  // A pair is measured as one character, so with no glyph for it, it is as wide as a lone half.
  EXPECT_EQ(Width(u"\U0001F600"), Width(u"\xD83D"));
  // A lone half does not swallow the character after it.
  EXPECT_GT(Width(u"\xD83Dx"), Width(u"\xD83D"));
}

// Japanese ends a line between characters, never before a closing mark or after an opening one,
// and between a Latin word and the characters beside it; Latin words still break only at spaces.
TEST_F(Text, BreaksJapaneseLinesBetweenCharacters) {
  // In the second row two characters fit, but the closing mark would then start the next line, so
  // the break moves back to 1. In the last row the opening mark would end the line, so it too
  // moves down and leaves 1.
  const struct {
    std::u16string_view text;
    int width;
    size_t length;
  } cases[] = {
      {u"日本語です", Width(u"日本語"), 3}, {u"日本。語", Width(u"日本"), 1},
      {u"FAQページ", Width(u"FAQペ"), 3},   {u"Memory Profileは", Width(u"Memory Profile"), 14},
      {u"。Memory", Width(u"。M"), 1},      {u"日「設定」", Width(u"日「"), 1},
  };
  for (const auto& [text, width, length] : cases) {
    EXPECT_EQ(TextFindLineBreak(text, {}, width), length) << testing::PrintToString(text);
  }
}

TEST_F(Text, TabsLineUpTheColumnsOfRowsOfDifferentWidths) {
  // A tab at the start of a line is exactly one stop wide.
  const int stop = Width(u"\t");
  ASSERT_GT(stop, Width(u"<DIR> "));
  const int dateColumn = Width(u"06/15/2024 12:00\t");
  EXPECT_EQ(dateColumn % stop, 0);
  // Rows of a table: each column starts at the same stop in every row.
  const struct {
    std::u16string_view text;
    int width;
  } cases[] = {
      {u"1\t", stop},
      {u"<DIR>\t", stop},
      {u"1\t4223\t", 2 * stop},
      {u"W\t<DIR>\t", 2 * stop},
      {u"\t\t", 2 * stop},
      {u"09/30/2026 21:47\t", dateColumn},
      {u"09/30/2026 21:47\t4223\t", dateColumn + stop},
  };
  for (const auto& [text, width] : cases) {
    EXPECT_EQ(Width(text), width) << testing::PrintToString(text);
  }
  // A column that reaches past a stop moves on to the next one.
  const std::u16string wide(40, u'W');
  // The tab ends on a multiple of the stop, however far the text before it reaches.
  EXPECT_EQ(Width(wide + u"\t") % stop, 0);
  EXPECT_GT(Width(wide + u"\t"), Width(wide));
}

TEST_F(Text, LaysOutTheLinesThatFitAndPlacesTheCaret) {
  // The block is 66 high, which holds three lines of 22.
  const TextBlock block{{10, 100, 300, 166}, {}, 22};
  const std::u16string_view text = u"one\ntwo\n";
  const TEXT_LAYOUT layout = TextLayoutSetText(text, {}, block);
  // The newline at the end opens a third, empty line, where a caret can stand.
  ASSERT_EQ(layout.lines.size(), 3u);
  const int baseline = 100 + GetFontMetrics({}).ascent;
  // Index 6 lies behind "tw" on the second line: four units for "one" and its newline, then two
  // more.
  EXPECT_EQ(TextLayoutCaretPosition(layout, text, {}, 6),
            (Point{10 + Width(u"tw"), baseline + 22}));
  EXPECT_EQ(TextLayoutCaretPosition(layout, text, {}, 8), (Point{10, baseline + 44}));

  EXPECT_EQ(TextLayoutSetText(u"a\nb\nc\nd", {}, block).lines.size(), 3u);
  // The block has room for 454 lines and the text would make 51, so the 50 here is a limit on the
  // number of lines.
  EXPECT_EQ(
      TextLayoutSetText(std::u16string(50, u'\n'), {}, {{0, 0, 99, 9999}, {}, 22}).lines.size(),
      50u);
}

TEST(ColorEscapes, AreTakenOutOfTheText) {
  // The escape leaves the text in all rows, but a colour is recorded only for the forms with three
  // fields that do not start with 11. The second row spells the escape character out as a
  // backslash and "x1b", which is taken as well.
  const struct {
    const char16_t* raw;
    std::optional<Color> color;
  } cases[] = {
      {u"a\x1B[1;31;40mb", 0xFFFF0037}, {u"a\\x1b[;45;mb", kWhite},  {u"a\x1B[1;99;mb", kBlack},
      {u"a\x1B[31mb", std::nullopt},    {u"a\x1B[mb", std::nullopt}, {u"a\x1B[11;31;40mb", {}},
  };
  for (const auto& [raw, color] : cases) {
    const ColoredText shown = ParseColorEscapes(raw);
    EXPECT_EQ(shown.text, u"ab");
    EXPECT_EQ(shown.changes.empty() ? std::nullopt : std::optional(shown.changes[0].color), color);
  }
  // An escape that never ends stays in the text as it is.
  EXPECT_EQ(ParseColorEscapes(u"a\x1B[1;3").text, u"a\x1B[1;3");
}

TEST_F(Text, AViewAlignsAndColoursItsOwnCopyOfTheText) {
  const Rect area{0, 0, 200, 100};
  CTextView* view = AddView(area);
  // The string is a temporary that is gone before Ink draws the view, so the view has to keep its
  // own copy.
  view->SetText(std::u16string(u"HHH\x1B[1;31;40mHHH"));
  const Rect centred = Ink(area);
  // Top and bottom add up to about the height of 100, so the ink is centred vertically, while it
  // starts at the left edge.
  EXPECT_NEAR(centred.top + centred.bottom, 100, 3);
  EXPECT_LT(centred.left, 3);
  EXPECT_GT(CountOnScreen(kWhite, {0, 0, Width(u"HHH"), 100}), 0);
  EXPECT_EQ(CountOnScreen(0xFFFF0037, area), CountOnScreen(kWhite, area));

  view->SetHorizontalAlignment(Alignment::End);
  view->SetVerticalAlignment(Alignment::End);
  EXPECT_EQ(Ink(area), centred.Moved(200 - Width(u"HHHHHH"), 39));

  view->SetText(u"");
  view->SetCaretVisible(true);
  // With no text, the caret is the only ink.
  EXPECT_EQ(Ink(area).GetSize(), (Size{1, 16}));
}

TEST_F(Text, AViewFitsItsElementToTheText) {
  CTextView* view = AddView({});
  view->GetElement()->SetFitBoth(true);
  view->SetText(u"OK");
  EXPECT_EQ(view->GetElement()->GetSize(), (Size{Width(u"OK"), 26}));

  CTextControl* tooltip = CRootController::GetInstance().GetTooltip();
  tooltip->SetText(
      u"A tip that is too long for a single line of three hundred pixels, but not two.");
  // The tip wraps into two lines, counted by the 2 * 16.
  EXPECT_EQ(tooltip->GetElement()->GetSize(), (Size{306, 2 * 16 + 4 + 6}));
}

TEST_F(Text, MissingGlyphsComeFromTheFallbackChainWhileItsFontsLive) {
  const auto fonts = GetVolumeFonts();
  ASSERT_EQ(fonts.size(), 3u);
  // The chain runs from the default typeface through the three volume fonts in order and ends in
  // null.
  EXPECT_EQ(NextFallbackTypeface(GetDefaultTypeface()), fonts[0].typeface);
  EXPECT_EQ(NextFallbackTypeface(fonts[1].typeface), fonts[2].typeface);
  EXPECT_EQ(NextFallbackTypeface(fonts[2].typeface), nullptr);
  EXPECT_EQ(ChooseTypeface(kThirdFontGuid), fonts[2].typeface);
  // A private-use character without a glyph gives the width that stands for "missing"; a character
  // of any other width was found in some font.
  const int missing = Width(u"\xE000");
  for (const char16_t character : std::u16string_view(u"设設働ア한↑▶●")) {
    EXPECT_NE(Width({&character, 1}), missing) << int{character};
  }

  UnloadVolumeFonts();
  EXPECT_EQ(NextFallbackTypeface(GetDefaultTypeface()), nullptr);
  EXPECT_EQ(Width(u"设"), missing);
  // These letters still leave ink once the volume fonts are gone.
  AddView({0, 0, 100, 30})->SetText(u"Яé");
  EXPECT_FALSE(Ink({0, 0, 100, 30}).IsEmpty());
}

// A reading that changes shows new digits as it goes; they must not be rendered, nor take more of
// the pool, only then.
TEST_F(Text, TheFirstDigitOfASizeBringsAllTen) {
  const Ref<CTypeface> face = CTypeface::Open(FindBuiltInFile(kBuiltInFontName));
  ASSERT_TRUE(face);
  constexpr int kSize = 23;
  // Asks for a digit in the middle, to show that any digit brings the rest and not only the first.
  const Glyph* four = face->FindGlyph(U'4', kSize);
  ASSERT_TRUE(four);
  const size_t held = CountHeapBytes();
  for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
    const Glyph* glyph = face->FindGlyph(digit, kSize);
    ASSERT_TRUE(glyph);
    EXPECT_FALSE(glyph->coverage.empty()) << char(digit);
    EXPECT_EQ(face->FindGlyph(digit, kSize), glyph);
  }
  EXPECT_EQ(face->FindGlyph(U'4', kSize), four);
  // The heap has not grown since the first digit, so the other nine were already rendered then.
  EXPECT_EQ(CountHeapBytes(), held);
  // Another size, or a letter, is rendered when it is first asked for.
  face->FindGlyph(U'4', kSize + 1);
  EXPECT_GT(CountHeapBytes(), held);
  const size_t withOtherSize = CountHeapBytes();
  face->FindGlyph(U'x', kSize);
  EXPECT_GT(CountHeapBytes(), withOtherSize);
}

TEST_F(Text, ADamagedFontGivesNoTypefaceOrHarmlessGlyphs) {
  const ByteView good = FindBuiltInFile(kBuiltInFontName);
  EXPECT_FALSE(CreateTypefaceFromStream({}));
  EXPECT_FALSE(CreateTypefaceFromStream(Buffer::Copy(good.first(200))));
  for (size_t stride : {53, 211, 1009, 4001}) {
    Buffer damaged = Buffer::Copy(good);
    // The exclusive or with 0xF7 changes every byte that it touches. The bytes before the first
    // stride stay as they were.
    for (size_t at = stride; at < good.size(); at += stride) damaged.data()[at] ^= 0xF7;
    // Either outcome will do here, a null typeface or one with odd glyphs; measuring with it must
    // still return a width that is not negative.
    const Ref<CFamilyTypeface> typeface = CreateTypefaceFromStream(std::move(damaged));
    EXPECT_GE(TextMeasureWidth(u"The quick brown fox", {.typeface = typeface}), 0);
  }
}

}  // namespace
}  // namespace qx
