#include "board/input_panel/keyboard.h"

#include <algorithm>
#include <string_view>

#include "board/input_panel/glyphs.h"

namespace qx {
namespace {

constexpr int kMargin = 8;
constexpr int kUnit = 40;  // A key's width and height.
constexpr int kGap = 4;
constexpr int kRowUnits = 12;
constexpr int kGlyphScale = 2;
constexpr int kLetterAdvance = (kGlyphColumns + 1) * kGlyphScale;

// Blue, green, red, reserved: the order of a graphics-output pixel.
constexpr PanelPixel Colour(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb >> 16), 0};
}

constexpr PanelPixel kBackground = Colour(0x1C1F24);
constexpr PanelPixel kKey = Colour(0x30353D);
constexpr PanelPixel kKeyLabel = Colour(0xECEEF1);
constexpr PanelPixel kOffKey = Colour(0x24282E);
constexpr PanelPixel kOffKeyLabel = Colour(0x5C626B);
constexpr PanelPixel kPressedKey = Colour(0xF2B700);
constexpr PanelPixel kPressedKeyLabel = Colour(0x1C1F24);

enum class KeyKind : uint8_t { Character, Backspace, Enter, Space, Capitals };

struct KeyDefinition {
  KeyKind kind;
  char16_t character;  // Of a character key, in capitals.
  int row;
  int column;  // In units from the left.
  int units;
};

constexpr std::u16string_view kCharacterRows[] = {u"1234567890", u"QWERTYUIOP+-", u"ASDFGHJKL",
                                                  u"ZXCVBNM."};

struct SpecialKey {
  KeyKind kind;
  int row;
  int column;
  int units;
};

// The capitals key comes before the last row's letters, which start two units in.
constexpr SpecialKey kSpecialKeys[] = {{KeyKind::Backspace, 0, 10, 2},
                                       {KeyKind::Enter, 2, 9, 3},
                                       {KeyKind::Capitals, 3, 0, 2},
                                       {KeyKind::Space, 3, 10, 2}};
constexpr int kLastRow = 3;
constexpr int kLastRowStart = 2;

std::vector<KeyDefinition> BuildKeys() {
  std::vector<KeyDefinition> keys;
  for (int row = 0; row < static_cast<int>(std::size(kCharacterRows)); ++row) {
    const int start = row == kLastRow ? kLastRowStart : 0;
    for (size_t i = 0; i < kCharacterRows[row].size(); ++i) {
      keys.push_back(
          {KeyKind::Character, kCharacterRows[row][i], row, start + static_cast<int>(i), 1});
    }
  }
  for (const SpecialKey& key : kSpecialKeys) {
    keys.push_back({key.kind, 0, key.row, key.column, key.units});
  }
  return keys;
}

const std::vector<KeyDefinition>& Keys() {
  static const auto& keys = *new std::vector<KeyDefinition>(BuildKeys());
  return keys;
}

bool IsDecimalKey(const KeyDefinition& key) {
  if (key.kind == KeyKind::Backspace || key.kind == KeyKind::Enter) return true;
  return key.kind == KeyKind::Character && ((key.character >= u'0' && key.character <= u'9') ||
                                            key.character == u'+' || key.character == u'-');
}

std::u16string_view LabelOf(const KeyDefinition& key, bool capitals) {
  switch (key.kind) {
    case KeyKind::Backspace: return u"BACK";
    case KeyKind::Enter: return u"ENTER";
    case KeyKind::Space: return u"SPACE";
    case KeyKind::Capitals: return capitals ? u"ABC" : u"abc";
    case KeyKind::Character: break;
  }
  return {&key.character, 1};
}

void Fill(std::span<PanelPixel> picture, const KeyArea& area, PanelPixel colour) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::fill_n(picture.begin() + y * OnScreenKeyboard::kWidth + area.x, area.width, colour);
  }
}

void DrawLabel(std::span<PanelPixel> picture, const KeyArea& area, std::u16string_view label,
               PanelPixel colour) {
  const int width = static_cast<int>(label.size()) * kLetterAdvance - kGlyphScale;
  const int left = area.x + (area.width - width) / 2;
  const int top = area.y + (area.height - kGlyphRows * kGlyphScale) / 2;
  for (size_t i = 0; i < label.size(); ++i) {
    const auto glyph = FindGlyph(label[i]);
    if (!glyph) continue;
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphColumns; ++column) {
        if (((*glyph)[row] >> (kGlyphColumns - 1 - column) & 1) == 0) continue;
        Fill(picture,
             {left + static_cast<int>(i) * kLetterAdvance + column * kGlyphScale,
              top + row * kGlyphScale, kGlyphScale, kGlyphScale},
             colour);
      }
    }
  }
}

}  // namespace

OnScreenKeyboard::OnScreenKeyboard() {
  Keys();
}

size_t OnScreenKeyboard::KeyCount() const {
  return Keys().size();
}

KeyArea OnScreenKeyboard::AreaOf(size_t key) const {
  const KeyDefinition& definition = Keys().at(key);
  return {kMargin + definition.column * (kUnit + kGap), kMargin + definition.row * (kUnit + kGap),
          definition.units * kUnit + (definition.units - 1) * kGap, kUnit};
}

bool OnScreenKeyboard::IsOn(size_t key) const {
  return mode_ != InputPanelModeDecimal || IsDecimalKey(Keys().at(key));
}

std::optional<size_t> OnScreenKeyboard::KeyAt(int x, int y) const {
  for (size_t key = 0; key < KeyCount(); ++key) {
    const KeyArea area = AreaOf(key);
    const bool inside =
        area.x <= x && x < area.x + area.width && area.y <= y && y < area.y + area.height;
    if (inside) return IsOn(key) ? std::optional(key) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<EFI_INPUT_KEY> OnScreenKeyboard::Press(size_t key) {
  const KeyDefinition& definition = Keys().at(key);
  switch (definition.kind) {
    case KeyKind::Backspace: return EFI_INPUT_KEY{SCAN_NULL, CHAR_BACKSPACE};
    case KeyKind::Enter: return EFI_INPUT_KEY{SCAN_NULL, CHAR_CARRIAGE_RETURN};
    case KeyKind::Space: return EFI_INPUT_KEY{SCAN_NULL, u' '};
    case KeyKind::Capitals: capitals_ = !capitals_; return std::nullopt;
    case KeyKind::Character: break;
  }
  const char16_t character = definition.character;
  const bool letter = character >= u'A' && character <= u'Z';
  return EFI_INPUT_KEY{
      SCAN_NULL, letter && !capitals_ ? static_cast<char16_t>(character - u'A' + u'a') : character};
}

void OnScreenKeyboard::Draw(std::span<PanelPixel> picture) const {
  std::fill(picture.begin(), picture.end(), kBackground);
  for (size_t key = 0; key < KeyCount(); ++key) DrawKey(picture, key, false);
}

void OnScreenKeyboard::DrawKey(std::span<PanelPixel> picture, size_t key, bool pressed) const {
  const KeyArea area = AreaOf(key);
  const bool on = IsOn(key);
  Fill(picture, area, pressed ? kPressedKey : on ? kKey : kOffKey);
  DrawLabel(picture, area, LabelOf(Keys().at(key), capitals_),
            pressed ? kPressedKeyLabel
            : on    ? kKeyLabel
                    : kOffKeyLabel);
}

static_assert(kMargin * 2 + kRowUnits * kUnit + (kRowUnits - 1) * kGap == OnScreenKeyboard::kWidth);
static_assert(kMargin * 2 + 4 * kUnit + 3 * kGap == OnScreenKeyboard::kHeight);

}  // namespace qx
