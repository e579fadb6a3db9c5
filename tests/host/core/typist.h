// A user at the in-memory firmware's keyboard, who answers the engine's prompts from a script.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"

namespace qx {

// One thing the user does: types a text, or presses a key that has no character.
struct Stroke {
  std::u16string text;
  uint16_t scanCode = SCAN_NULL;
};
using Script = std::deque<Stroke>;

inline Stroke Key(uint16_t scanCode) {
  return {u"", scanCode};
}

// Plays one stroke each time the prompt looks for a key and finds none, after the look that the
// prompt's poll of the hot keys takes first. Once the script is played, nobody is at the keyboard
// any more, and whoever keeps looking for a key is stuck.
class Typist {
 public:
  explicit Typist(Script script, std::vector<std::u16string> watched = {})
      : script_(std::move(script)), watched_(std::move(watched)) {
    script_.push_front({});
    fake::Keyboard().whenIdle = [this] { Next(); };
  }
  ~Typist() { fake::Keyboard().whenIdle = nullptr; }

  // Whether the prompt took each stroke.
  bool Done() const { return script_.empty(); }

  // Whether a watched text was on the console while the prompt waited for a key.
  bool Saw(std::u16string_view text) const { return std::ranges::find(seen_, text) != seen_.end(); }

 private:
  void Next() {
    for (const std::u16string& text : watched_) {
      if (fake::TextConsole().Shows(text) && !Saw(text)) seen_.push_back(text);
    }
    if (script_.empty()) {
      if (++idleLooks_ > kPatience) fake::HaltMachine();
      return;
    }
    const Stroke stroke = script_.front();
    script_.pop_front();
    if (stroke.scanCode != SCAN_NULL) return fake::Keyboard().Press(stroke.scanCode);
    fake::Keyboard().Type(stroke.text);
  }

  static constexpr size_t kPatience = 1000;
  Script script_;
  std::vector<std::u16string> watched_;
  std::vector<std::u16string> seen_;
  size_t idleLooks_ = 0;
};

}  // namespace qx
