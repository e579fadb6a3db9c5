#include "core/console/text_screen.h"

#include <gtest/gtest.h>

#include <random>

#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/console/text_mode.h"
#include "core/post/post_messages.h"
#include "core/strings/hii_protocols.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"

namespace qx {
namespace {

using Lines = std::vector<std::u16string>;

Lines gWrites;

class TextScreen : public testing::Test {
 protected:
  TextScreen() {
    fake::InstallHii();
    LocateHiiProtocols();
    AllocateScreenBuffers();
    SelectTextModeBySize();
    static const auto output = gST->ConOut->OutputString;
    gST->ConOut->OutputString = [](EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const char16_t* text)
                                    EFIAPI {
                                      gWrites.push_back(text);
                                      return output(self, text);
                                    };
  }

  static Lines Flush() {
    gWrites.clear();
    MarkAllRowsDirty();
    FlushScreen();
    return gWrites;
  }

  std::u16string Row(size_t row) const {
    const std::u16string text = console.Row(row);
    return text.substr(0, text.find_last_not_of(u' ') + 1);
  }

  void ExpectConsoleToShowTheBuffer() const {
    for (size_t cell = 0; cell < gTextRows * gTextColumns - 1; ++cell) {
      const auto shown = console.cells[cell / gTextColumns][cell % gTextColumns];
      ASSERT_EQ(shown.character, gDrawingBuffer->characters[cell]) << cell;
      ASSERT_EQ(shown.attribute, gDrawingBuffer->attributes[cell]) << cell;
      if (fake::HasWideGlyph(shown.character)) ++cell;
    }
  }

  fake::TextDevice& console = fake::TextConsole();
};

TEST_F(TextScreen, TheConsoleFollowsAnyDrawing) {
  std::mt19937 random(1);
  for (int round = 0; round < 60; ++round) {
    const uint8_t attribute = random() % 3 * 0x17;
    const TextRect rect{random() % 100, random() % 31, random() % 60, random() % 8};
    DrawWindowFrame(rect, attribute, {round % 2 == 0, round % 3 == 0});
    DrawStringAt(random() % 100, random() % 31, std::u16string(random() % 30, u'a' + round % 26),
                 0);
    if (round % 20 == 19) ClearTextScreen();
    Flush();
    ASSERT_NO_FATAL_FAILURE(ExpectConsoleToShowTheBuffer());
  }
}

TEST_F(TextScreen, OnlyWhatChangedIsSent) {
  EXPECT_EQ(Flush(), Lines{});
  DrawStringAt(50, 3, u"x", 0);
  DrawStringAt(3, 4, u"y", 0);
  DrawStringAt(97, 5, u"z", 0);
  EXPECT_EQ(Flush(), (Lines{u"x", u"   y", u"z  "}));

  DrawStringAt(50, 6, u"漢", 0);
  EXPECT_EQ(Flush(), Lines{u"漢"});
  DrawStringAt(50, 6, u"n", 0);
  EXPECT_EQ(Flush(), Lines{u"n "});
}

TEST_F(TextScreen, WhatAClearRemovedIsDrawnAgain) {
  const std::function<void()> clears[] = {ClearTextScreen, SelectTextModeBySize, ClearConsole};
  for (const auto& clear : clears) {
    for (int time = 0; time < 2; ++time) {
      clear();
      DrawStringAt(0, 0, u"again", 0);
      Flush();
      EXPECT_EQ(Row(0), u"again");
    }
  }

  SavedTextScreen saved = SaveTextScreen();
  DrawStringAt(0, 0, u"popup", 0x1F);
  Flush();
  console.cells[9][9].character = u'?';
  RestoreTextScreen(std::move(saved));
  EXPECT_EQ(Row(0), u"again");
  ExpectConsoleToShowTheBuffer();
}

TEST_F(TextScreen, NeitherFlushScrollsOrSplitsAWideGlyph) {
  FillTextRegion({0, 0, 4, 1}, 0);
  DrawStringAt(0, 1, u"漢字 wide", 0x1F);
  DrawStringAt(90, 30, std::u16string(200, u'#'), 0x1F);
  for (const size_t memory : {size_t{100}, SIZE_MAX}) {
    ClearConsole();
    fake::gLargestPoolAllocation = memory;
    Flush();
    ExpectConsoleToShowTheBuffer();
    EXPECT_EQ(console.cells[30][99].character, u' ');
  }
}

TEST_F(TextScreen, ColourSequencesAndAlignment) {
  DrawStringAt(0, 0, u"a\x1B[1;34;40mb\x1B[mc\x1B[41md\x1B[1;34;44444m", 0x17);
  const auto& attributes = gDrawingBuffer->attributes;
  EXPECT_EQ(Bytes(&attributes[0], &attributes[4]), (Bytes{0x17, 0x09, 0x17, 0x47}));
  EXPECT_EQ(gDrawingBuffer->characters[4], u'\x1B');

  DrawAlignedString(2, 9, 1, TextAlignment::Centre, u"ab", 0);
  DrawAlignedString(2, 9, 2, TextAlignment::Right, u"ab", 0);
  DrawAlignedString(2, 5, 3, TextAlignment::Centre, u"abcdef", 0);
  DrawAlignedString(2, 5, 4, TextAlignment::Left, u"abcdef", 0);
  Flush();
  EXPECT_EQ((Lines{Row(1), Row(2), Row(3), Row(4)}),
            (Lines{u"    ab", u"       ab", u"  abc", u"  abcdef"}));
}

TEST_F(TextScreen, Wrapping) {
  const struct {
    const char16_t* text;
    size_t width;
    Lines lines;
  } cases[] = {
      {u"hello world", 7, {u"hello", u"world"}},
      {u"abcdefg", 3, {u"abc", u"def", u"g"}},
      {u"a\r\nb\rc\n\nd\n", 5, {u"a", u"b", u"c", u"", u"d"}},
      {u"漢字", 1, {u"漢", u"字"}},
      {u"\x1B[41ma\nb\n\x1B[mc", 9, {u"\x1B[41ma", u"\x1B[41mb", u"\x1B[mc"}},
      {u"", 5, {}},
  };
  for (const auto& [text, width, lines] : cases) EXPECT_EQ(WrapTextLines(text, width), lines);
}

TEST_F(TextScreen, MessagesWaitForTheirScreenAndThenScrollBelowThePicture) {
  WritePostMessage(u"one\r\ntwo", MessageMode::AsLine);
  WritePostMessage(u"10%\r99%", MessageMode::AtCursor);
  EXPECT_EQ(gWrites, Lines{});

  ShowPostMessageArea(4);
  WritePostMessage(std::u16string(80, u'-'), MessageMode::AsLine);
  EXPECT_EQ((Lines{Row(0), Row(4), Row(5), Row(6), Row(7)}),
            (Lines{u"", u"one", u"two", u"99%" + std::u16string(77, u'-'), u"---"}));

  for (char16_t line = u'a'; line <= u'z'; ++line)
    WritePostMessage({&line, 1}, MessageMode::AsLine);
  EXPECT_EQ((Lines{Row(3), Row(4), Row(24), Row(25)}), (Lines{u"", u"f", u"z", u""}));
}

TEST_F(TextScreen, AMessageAtTheCursorGoesOnBehindWideGlyphs) {
  ShowPostMessageArea(0);
  WritePostMessage(u"漢字...", MessageMode::AtCursor);
  WritePostMessage(u"ok", MessageMode::AtCursor);
  EXPECT_EQ(Row(0), u"漢 字 ...ok");  // A wide glyph fills two cells.
}

// The platform writes at the console's cursor, and its count of wide glyphs is not ours to rely
// on. Its messages and ours take rows of their own.
TEST_F(TextScreen, ThePlatformsMessagesAndOursTakeTurnsInRows) {
  ShowPostMessageArea(0);
  const size_t top = gPostArea.cursorRow;
  for (const std::u16string_view line : {u"Entering...", u"ブート..."}) {
    WritePostMessage(line, MessageMode::AsLine);
    gST->ConOut->OutputString(gST->ConOut, u"next");
  }
  EXPECT_EQ((Lines{Row(top), Row(top + 1), Row(top + 2), Row(top + 3)}),
            (Lines{u"Entering...", u"next", u"ブ ー ト ...", u"next"}));
}

}  // namespace
}  // namespace qx
