// The values of IFR expressions and the stack that they are worked on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/ifr/ifr_op.h"
#include "runtime/result.h"

namespace qx {

// A string carries its text, so that evaluating adds nothing to any driver's string packages.
struct EXPRESSION_VALUE {
  uint8_t type = EFI_IFR_TYPE_OTHER;
  uint64_t number = 0;
  std::optional<std::u16string> text;  // Of a string, unless its id names none.

  static EXPRESSION_VALUE Number(uint64_t number) { return {EFI_IFR_TYPE_NUM_SIZE_64, number}; }
  static EXPRESSION_VALUE Boolean(bool value) { return {EFI_IFR_TYPE_BOOLEAN, value}; }
  static EXPRESSION_VALUE String(std::optional<std::u16string> text) {
    return {EFI_IFR_TYPE_STRING, 0, std::move(text)};
  }

  bool IsInteger() const { return type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  bool IsBoolean() const { return type == EFI_IFR_TYPE_BOOLEAN; }
  bool IsString() const { return type == EFI_IFR_TYPE_STRING; }
  // Integers, booleans, times and dates.
  bool IsNumeric() const { return type <= EFI_IFR_TYPE_DATE; }
};

// The first failure sticks, and a pop that fails gives an empty value. So an operation pops,
// computes and pushes without looking, and the evaluator checks once after each opcode.
class ValueStack {
 public:
  EFI_STATUS Status() const { return status_; }
  bool Failed() const { return EFI_ERROR(status_); }
  void Fail(EFI_STATUS status);
  size_t Size() const { return values_.size(); }

  void Push(EXPRESSION_VALUE value);
  void Push(Result<EXPRESSION_VALUE> value);
  EXPRESSION_VALUE Pop();

  // A value of another type fails with EFI_INVALID_PARAMETER.
  uint64_t PopNumeric();
  bool PopBoolean();

  // The operands of string operations, where another type fails with EFI_UNSUPPORTED.
  uint64_t PopIndex();
  std::u16string PopText();

  // A question id or a string id.
  uint16_t PopId();

 private:
  std::vector<EXPRESSION_VALUE> values_;
  size_t charactersPushed_ = 0;
  EFI_STATUS status_ = EFI_SUCCESS;
};

}  // namespace qx
