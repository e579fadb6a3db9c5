// The value that a widget shows or reports, and the range or options that limit it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

// How a widget reads its value and turns it into text.
enum class VALUE_KIND : uint8_t {
  None = 0,
  Unsigned8 = 101,
  Unsigned16 = 102,
  Unsigned32 = 103,
  Unsigned64 = 104,
  Text = 105,
  Choice = 106,  // The index of an option; formatted, the option's text.
  Boolean = 107,
  Date = 108,
  Time = 109,
  Signed8 = 110,
  Signed16 = 111,
  Signed32 = 112,
  Signed64 = 113,
  Password = 114,
  ReadOnlyText = 115,
  TimeWithoutSeconds = 116,
  Opaque = 117,  // Has no text form.
  Tiles = 202,   // The order of a stack's tiles.
};

constexpr bool IsUnsignedKind(VALUE_KIND kind) {
  return kind >= VALUE_KIND::Unsigned8 && kind <= VALUE_KIND::Unsigned64;
}
constexpr bool IsSignedKind(VALUE_KIND kind) {
  return kind >= VALUE_KIND::Signed8 && kind <= VALUE_KIND::Signed64;
}
constexpr bool IsNumericKind(VALUE_KIND kind) {
  return IsUnsignedKind(kind) || IsSignedKind(kind);
}

// The ids of a stack container's tiles, first to last.
using TileOrder = std::vector<uint16_t>;

// Nothing, a number, a text, a date and time, a tile order or a bound record. Asking for another
// form than the one held gives zero or empty, so a widget never has to trust its value kind.
class WidgetValue {
 public:
  WidgetValue() = default;
  template <typename Integer>
  requires std::is_integral_v<Integer> WidgetValue(Integer number)
      : held_(static_cast<uint64_t>(number)) {}
  WidgetValue(std::u16string text);
  WidgetValue(const char16_t* text);
  WidgetValue(const EFI_TIME& time);
  WidgetValue(TileOrder order);
  static WidgetValue OfRecord(void* record);

  // Stored bytes read as `kind` says: a little-endian number, UTF-16 text or an EFI_TIME.
  static WidgetValue FromBytes(VALUE_KIND kind, ByteView bytes);

  explicit operator bool() const { return held_.index() != 0; }
  bool IsNumber() const { return std::holds_alternative<uint64_t>(held_); }
  bool IsText() const { return std::holds_alternative<std::u16string>(held_); }
  bool IsTime() const { return std::holds_alternative<Moment>(held_); }

  uint64_t Number() const;  // A negative number is held in two's complement.
  std::u16string_view Text() const;
  EFI_TIME Time() const;
  std::span<const uint16_t> Order() const;
  void* Record() const;

  bool operator==(const WidgetValue& other) const;

 private:
  struct Moment {
    EFI_TIME time;
    bool operator==(const Moment& other) const;
  };

  std::variant<std::monostate, uint64_t, std::u16string, Moment, TileOrder, void*> held_;
};

// The display flags of an HII numeric question.
enum class NumberFormat : uint8_t {
  SignedDecimal = 0x00,
  UnsignedDecimal = 0x10,
  Hexadecimal = 0x20,
};

// The limits are read in the width and signedness of the widget's value kind.
struct NumberRange {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  NumberFormat format = NumberFormat::SignedDecimal;
};

struct TextLimits {
  uint16_t minimumLength = 0;
  uint16_t maximumLength = 0;
};

struct OptionList {
  std::vector<std::optional<std::u16string>> options;
  std::optional<std::u16string> fixedText;  // Shown by a drop-down in place of the chosen option.
};

using ValueRecord = std::variant<std::monostate, NumberRange, TextLimits, OptionList>;

}  // namespace qx
