// The on-screen keyboard: where its keys lie, how they are drawn and what they type.
#include <gtest/gtest.h>

#include "board/input_panel/keyboard.h"

namespace qx {
namespace {

constexpr int kWidth = OnScreenKeyboard::kWidth;
constexpr int kHeight = OnScreenKeyboard::kHeight;

// The right and bottom edges do not belong to a key, so keys that merely touch do not overlap: one
// at x 0 with width 10 and one at x 10 are apart.
bool Overlap(const KeyArea& a, const KeyArea& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Pixels of the key that differ from its face: its label.
int LabelPixels(std::span<const PanelPixel> picture, const KeyArea& area) {
  // The top left pixel stands for the face, so this count holds only while labels keep clear of
  // that corner.
  const PanelPixel face = picture[area.y * kWidth + area.x];
  int count = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const PanelPixel pixel = picture[y * kWidth + x];
      count += pixel.Blue != face.Blue || pixel.Green != face.Green || pixel.Red != face.Red;
    }
  }
  return count;
}

TEST(InputPanel, KeysLieApartInsideThePictureAndEachShowsItsLabel) {
  OnScreenKeyboard keyboard;
  std::vector<PanelPixel> picture(kWidth * kHeight);
  keyboard.Draw(picture);
  for (size_t key = 0; key < keyboard.KeyCount(); ++key) {
    const KeyArea area = keyboard.AreaOf(key);
    EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.width <= kWidth &&
                area.y + area.height <= kHeight)
        << key;
    // Comparing with the lower numbers alone covers each pair once.
    for (size_t other = 0; other < key; ++other) {
      EXPECT_FALSE(Overlap(area, keyboard.AreaOf(other))) << key << " and " << other;
    }
    EXPECT_GT(LabelPixels(picture, area), 0) << key;
    EXPECT_EQ(keyboard.KeyAt(area.x, area.y), key);
    // The last pixel inside is at width - 1 and height - 1; one further would be the gap.
    EXPECT_EQ(keyboard.KeyAt(area.x + area.width - 1, area.y + area.height - 1), key);
  }
  // A label too long for its key would spill into the gaps between the keys.
  int outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (keyboard.KeyAt(x, y)) continue;
      const PanelPixel pixel = picture[y * kWidth + x];
      // The first pixel serves as the background colour, which works because no key covers (0, 0),
      // as checked below.
      outside += pixel.Blue != picture[0].Blue || pixel.Red != picture[0].Red;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(keyboard.KeyAt(0, 0), std::nullopt);
  EXPECT_EQ(keyboard.KeyAt(kWidth, kHeight / 2), std::nullopt);
}

TEST(InputPanel, DecimalInputLeavesOnlyDigitsStepsAndEditingKeys) {
  OnScreenKeyboard keyboard;
  keyboard.SetMode(InputPanelModeDecimal);
  std::u16string typed;
  for (size_t key = 0; key < keyboard.KeyCount(); ++key) {
    const KeyArea area = keyboard.AreaOf(key);
    const auto at = keyboard.KeyAt(area.x + 1, area.y + 1);
    // AreaOf still answers for a key that decimal input leaves out, but KeyAt finds nothing at its
    // place.
    if (!at) continue;
    if (const auto character = keyboard.Press(*at)) typed.push_back(character->UnicodeChar);
  }
  // The characters come in the order of the key numbers, with backspace and Enter last.
  EXPECT_EQ(typed, std::u16string(u"1234567890+-\b\r"));
}

TEST(InputPanel, TheCapitalsKeySwitchesTheLetters) {
  OnScreenKeyboard keyboard;
  std::optional<size_t> capitals;
  std::optional<size_t> letterQ;
  for (size_t key = 0; key < keyboard.KeyCount(); ++key) {
    // Each key is pressed on a copy, so that pressing the capitals key does not change what the
    // later keys type.
    OnScreenKeyboard trial = keyboard;
    const auto typed = trial.Press(key);
    // The capitals key is recognised by typing nothing.
    if (!typed) capitals = key;
    // Finding a capital Q on an untouched keyboard also shows that it starts with capitals on, so
    // the first press of the capitals key below leads to a small q.
    if (typed && typed->UnicodeChar == u'Q') letterQ = key;
  }
  ASSERT_TRUE(capitals && letterQ);
  EXPECT_EQ(keyboard.Press(*capitals), std::nullopt);
  EXPECT_EQ(keyboard.Press(*letterQ)->UnicodeChar, u'q');
  keyboard.Press(*capitals);
  EXPECT_EQ(keyboard.Press(*letterQ)->UnicodeChar, u'Q');
}

}  // namespace
}  // namespace qx
