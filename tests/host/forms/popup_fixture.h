// The text screen, the keyboard and the driver's strings that the text-mode dialogs need, a script
// of keys to answer them with, and the screen as text to look at.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/strings/hii_protocols.h"
#include "core/strings/hii_strings.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/power_on.h"

namespace qx {

struct Key {
  uint16_t scanCode = 0;
  char16_t character = 0;
  uint32_t shiftState = 0;
};

inline constexpr Key kEnter{.character = CHAR_CARRIAGE_RETURN};
inline constexpr Key kTab{.character = CHAR_TAB};
inline constexpr Key kBackspace{.character = CHAR_BACKSPACE};
inline constexpr Key kEscape{.scanCode = SCAN_ESC};
inline constexpr Key kLeft{.scanCode = SCAN_LEFT};
inline constexpr Key kRight{.scanCode = SCAN_RIGHT};
inline constexpr Key kUp{.scanCode = SCAN_UP};
inline constexpr Key kDown{.scanCode = SCAN_DOWN};

using Keys = std::vector<Key>;

inline Keys Typed(std::u16string_view text) {
  Keys keys;
  for (const char16_t character : text) keys.push_back({.character = character});
  return keys;
}

inline Keys operator+(Keys keys, const Keys& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

inline std::string WholeScreen();

// Thrown when a dialog waits on for a key after the script's last.
struct ScriptEnded {};

// Presses each key once the dialog waits and the last one has been taken, as a person would.
class KeyScript {
 public:
  explicit KeyScript(Keys keys) : keys_(std::move(keys)) {
    fake::Keyboard().whenIdle = [this] { PressNext(); };
  }
  KeyScript(const KeyScript&) = delete;
  ~KeyScript() { fake::Keyboard().whenIdle = nullptr; }

  bool AllPressed() const { return next_ == keys_.size(); }
  // The drawing buffer as it was when the first key was pressed.
  const std::string& FirstScreen() const { return firstScreen_; }

 private:
  static constexpr uint64_t kPatience = 5'000'000;

  void PressNext() {
    const uint64_t now = fake::MicrosecondsSincePowerOn();
    // The dialogs drop the keys that are queued behind the one that they read.
    if (now == lastPress_) return;
    if (AllPressed()) {
      if (now - lastPress_ > kPatience) throw ScriptEnded{};
      return;
    }
    if (next_ == 0) firstScreen_ = WholeScreen();
    const Key& key = keys_[next_++];
    fake::Keyboard().Press(key.scanCode, key.shiftState);
    fake::Keyboard().waiting.back().Key.UnicodeChar = key.character;
    lastPress_ = now;
  }

  Keys keys_;
  std::string firstScreen_;
  size_t next_ = 0;
  uint64_t lastPress_ = UINT64_MAX;
};

inline std::string Utf8(std::u16string_view text) {
  std::string utf8;
  for (const char16_t c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return utf8;
}

// The drawing buffer's cells in that rectangle, a row a line; a wide character fills two cells.
inline std::vector<std::string> ScreenText(TextRect rect) {
  std::vector<std::string> rows;
  for (size_t row = rect.top; row < rect.top + rect.height; ++row) {
    std::u16string text;
    for (size_t column = rect.left; column < rect.left + rect.width; ++column) {
      const char16_t character = gDrawingBuffer->characters[CellIndex(column, row)];
      text += character;
      if (IsWideGlyph(character)) ++column;
    }
    rows.push_back(Utf8(text));
  }
  return rows;
}

inline uint8_t AttributeAt(size_t column, size_t row) {
  return gDrawingBuffer->attributes[CellIndex(column, row)];
}

// The whole screen, with the blanks at the rows' ends left out.
inline std::string WholeScreen() {
  std::string text;
  for (std::string row : ScreenText({0, 0, gTextColumns, gTextRows})) {
    text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
  }
  return text;
}

class PopupFixture : public testing::Test {
 protected:
  PopupFixture() {
    fake::TextConsole();
    fake::InstallKeyCodeReader();
    gOwnHiiHandle = fake::AddDriverStrings();
    fake::Plant({u"PlatformLang", EFI_GLOBAL_VARIABLE}, BytesOf("en-US"));
    LocateHiiProtocols();
    AllocateScreenBuffers();
    SelectTextModeBySize();
  }

  static EFI_STRING_ID Text(const std::u16string& text) {
    return AddStringAllLanguages(gOwnHiiHandle, text);
  }
};

}  // namespace qx
