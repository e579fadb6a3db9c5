// A password while it is typed or checked: a buffer of fixed size that never moves, so that no
// copy of the text is left behind when it grows, and that is wiped before it is given back.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/text.h"

namespace qx {

// Overwrites the bytes so that the compiler cannot leave the stores out.
inline void WipeBytes(ByteSpan bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

// Bytes that hold a password, in a field of its storage width.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(SecretBytes&&) = default;
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    WipeBytes(bytes_);
    bytes_ = std::move(other.bytes_);
    return *this;
  }
  ~SecretBytes() { WipeBytes(bytes_); }

  ByteView View() const { return bytes_; }
  ByteSpan Span() { return bytes_; }

 private:
  Bytes bytes_;
};

class SecretText {
 public:
  SecretText() = default;
  // Room for `capacity` characters and a terminator.
  explicit SecretText(size_t capacity) : characters_(capacity + 1, u'\0') {}
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { Wipe(); }

  size_t Capacity() const { return characters_.empty() ? 0 : characters_.size() - 1; }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::u16string_view View() const { return {characters_.data(), length_}; }
  std::span<char16_t> Span() { return {characters_.data(), length_}; }

  // False when it is full.
  bool Append(char16_t character) {
    if (length_ >= Capacity()) return false;
    characters_[length_++] = character;
    return true;
  }
  // False when it is empty.
  bool RemoveLast() {
    if (length_ == 0) return false;
    characters_[--length_] = u'\0';
    return true;
  }
  void Assign(std::u16string_view text) {
    Wipe();
    for (const char16_t character : text.substr(0, Capacity())) Append(character);
  }
  void UpperCase() { UpperCaseString(Span()); }

  // The text in a field of `width` bytes: cut to it, the rest zero.
  SecretBytes Field(size_t width) const {
    Bytes field(width, 0);
    CopyBytes(field, {reinterpret_cast<const uint8_t*>(characters_.data()), length_ * 2});
    return SecretBytes(std::move(field));
  }

  void Wipe() {
    WipeBytes({reinterpret_cast<uint8_t*>(characters_.data()), characters_.size() * 2});
    length_ = 0;
  }

 private:
  std::vector<char16_t> characters_;
  size_t length_ = 0;
};

}  // namespace qx
