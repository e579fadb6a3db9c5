#include <algorithm>

#include "core/strings/hii_protocols.h"
#include "forms/expression/operators.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"

namespace qx {
namespace {

using Value = EXPRESSION_VALUE;
using Text = std::u16string;

constexpr Failure kUnsupported{EFI_UNSUPPORTED};

Result<Value> EvalToString(Value value, uint8_t format) {
  if (value.IsString()) return value;
  if (value.IsBoolean()) return Value::String(value.number ? u"True" : u"False");
  if (!value.IsInteger()) return kUnsupported;
  switch (format) {
    case EFI_IFR_STRING_UNSIGNED_DEC:
    case EFI_IFR_STRING_SIGNED_DEC: return Value::String(Format(u"%ld", value.number));
    case EFI_IFR_STRING_LOWERCASE_HEX: return Value::String(Format(u"%lx", value.number));
    case EFI_IFR_STRING_UPPERCASE_HEX: return Value::String(Format(u"%lX", value.number));
    default: return kUnsupported;
  }
}

uint64_t ReadDigits(std::u16string_view text, unsigned base) {
  uint64_t number = 0;
  for (const char16_t character : text) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= base) break;
    number = number * base + *digit;
  }
  return number;
}

Result<Value> EvalToUint(const Value& value) {
  if (value.IsNumeric()) return Value::Number(value.number);
  if (!value.IsString()) return kUnsupported;
  if (!value.text) return Failure{EFI_NOT_FOUND};

  constexpr std::u16string_view kHexPrefix = u"0X";
  constexpr size_t kMaxHexDigits = 2 * sizeof(uint64_t);
  Text text = ToUpper(*value.text);
  if (const size_t prefix = text.find(kHexPrefix); prefix != Text::npos) {
    return Value::Number(ReadDigits(text.substr(prefix + kHexPrefix.size(), kMaxHexDigits), 16));
  }
  return Value::Number(ReadDigits(text.erase(0, text.find_first_not_of(u" \t")), 10));
}

Result<Value> EvalToBoolean(Value value) {
  if (value.IsNumeric()) return Value::Boolean(value.number != 0);
  if (!value.IsString()) return value;
  if (!value.text) return Failure{EFI_INVALID_PARAMETER};
  if (value.text != u"true" && value.text != u"false") return Value{};
  return Value::Boolean(value.text == u"true");
}

Result<Value> EvalLength(const Value& value) {
  if (!value.text) return Failure{EFI_INVALID_PARAMETER};
  return Value::Number(value.text->size());
}

Result<Value> EvalChangeCase(Text text, bool upper) {
  auto* collation = LocateUnicodeCollation();
  if (!collation) return Failure{EFI_NOT_FOUND};
  (upper ? collation->StrUpr : collation->StrLwr)(collation, text.data());
  return Value::String(std::move(text));
}

Result<Value> EvalMatch(ValueStack& stack) {
  Text text = stack.PopText();
  Text pattern = stack.PopText();
  auto* collation = LocateUnicodeCollation();
  if (!collation) return Failure{EFI_NOT_FOUND};
  return Value::Boolean(collation->MetaiMatch(collation, text.data(), pattern.data()));
}

Value EvalCatenate(ValueStack& stack) {
  const Text right = stack.PopText();
  return Value::String(stack.PopText() + right);
}

Value EvalMid(ValueStack& stack) {
  const uint64_t length = stack.PopIndex();
  const uint64_t position = stack.PopIndex();
  const Text text = stack.PopText();
  return Value::String(position < text.size() ? text.substr(position, length) : Text());
}

Result<Value> EvalFind(ValueStack& stack, uint8_t format) {
  if (format > EFI_IFR_FF_CASE_INSENSITIVE) return kUnsupported;
  const uint64_t start = stack.PopIndex();
  Text wanted = stack.PopText();
  Text text = stack.PopText();
  if (format == EFI_IFR_FF_CASE_INSENSITIVE) {
    wanted = ToUpper(wanted);
    text = ToUpper(text);
  }
  return Value::Number(start < text.size() ? text.find(wanted, start) : UINT64_MAX);
}

Value EvalToken(ValueStack& stack) {
  const uint64_t index = stack.PopIndex();
  const Text delimiter = stack.PopText();
  const Text text = stack.PopText();
  const auto findDelimiter = [&](size_t from) {
    return delimiter.empty() ? Text::npos : text.find(delimiter, from);
  };
  size_t start = 0;
  for (uint64_t passed = 0; passed < index; ++passed) {
    const size_t found = findDelimiter(start);
    if (found == Text::npos) return Value::String(Text());
    start = found + delimiter.size();
  }
  return Value::String(text.substr(start, findDelimiter(start) - start));
}

Result<Value> EvalSpan(ValueStack& stack, uint8_t flags) {
  const uint64_t start = stack.PopIndex();
  const Text ranges = stack.PopText();
  const Text text = stack.PopText();
  if (start >= text.size()) return kUnsupported;
  const auto inRanges = [&ranges](char16_t character) {
    for (size_t low = 0; low + 1 < ranges.size(); low += 2) {
      if (character >= ranges[low] && character <= ranges[low + 1]) return true;
    }
    return false;
  };
  const auto found = flags == EFI_IFR_FLAGS_FIRST_MATCHING
                         ? std::find_if(text.begin() + start, text.end(), inRanges)
                         : std::find_if_not(text.begin() + start, text.end(), inRanges);
  return Value::Number(found - text.begin());
}

}  // namespace

bool RunStringOperator(IfrOp op, ValueStack& stack) {
  switch (op.Code()) {
    case EFI_IFR_TO_STRING_OP: stack.Push(EvalToString(stack.Pop(), op.Operand<uint8_t>())); break;
    case EFI_IFR_TO_UINT_OP: stack.Push(EvalToUint(stack.Pop())); break;
    case EFI_IFR_TO_BOOLEAN_OP: stack.Push(EvalToBoolean(stack.Pop())); break;
    case EFI_IFR_LENGTH_OP: stack.Push(EvalLength(stack.Pop())); break;
    case EFI_IFR_TO_LOWER_OP: stack.Push(EvalChangeCase(stack.PopText(), false)); break;
    case EFI_IFR_TO_UPPER_OP: stack.Push(EvalChangeCase(stack.PopText(), true)); break;
    case EFI_IFR_MATCH_OP: stack.Push(EvalMatch(stack)); break;
    case EFI_IFR_CATENATE_OP: stack.Push(EvalCatenate(stack)); break;
    case EFI_IFR_MID_OP: stack.Push(EvalMid(stack)); break;
    case EFI_IFR_FIND_OP: stack.Push(EvalFind(stack, op.Operand<uint8_t>())); break;
    case EFI_IFR_TOKEN_OP: stack.Push(EvalToken(stack)); break;
    case EFI_IFR_SPAN_OP: stack.Push(EvalSpan(stack, op.Operand<uint8_t>())); break;
    default: return false;
  }
  return true;
}

}  // namespace qx
