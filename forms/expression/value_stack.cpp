#include "forms/expression/value_stack.h"

namespace qx {
namespace {

// DUP and CATENATE double a text with every four bytes of IFR.
constexpr size_t kMaxCharactersPushed = 0x40000;

}  // namespace

void ValueStack::Fail(EFI_STATUS status) {
  if (!Failed()) status_ = status;
}

void ValueStack::Push(EXPRESSION_VALUE value) {
  if (value.text) charactersPushed_ += value.text->size();
  if (charactersPushed_ > kMaxCharactersPushed) Fail(EFI_OUT_OF_RESOURCES);
  if (!Failed()) values_.push_back(std::move(value));
}

void ValueStack::Push(Result<EXPRESSION_VALUE> value) {
  if (!value) return Fail(value.Status());
  Push(*std::move(value));
}

EXPRESSION_VALUE ValueStack::Pop() {
  if (values_.empty()) Fail(EFI_ACCESS_DENIED);
  if (Failed()) return {};
  EXPRESSION_VALUE top = std::move(values_.back());
  values_.pop_back();
  return top;
}

uint64_t ValueStack::PopNumeric() {
  const EXPRESSION_VALUE value = Pop();
  if (!value.IsNumeric()) Fail(EFI_INVALID_PARAMETER);
  return value.number;
}

bool ValueStack::PopBoolean() {
  const EXPRESSION_VALUE value = Pop();
  if (!value.IsBoolean()) Fail(EFI_INVALID_PARAMETER);
  return value.number != 0;
}

uint64_t ValueStack::PopIndex() {
  const EXPRESSION_VALUE value = Pop();
  if (!value.IsInteger()) Fail(EFI_UNSUPPORTED);
  return value.number;
}

std::u16string ValueStack::PopText() {
  EXPRESSION_VALUE value = Pop();
  if (!value.IsString()) Fail(EFI_UNSUPPORTED);
  if (!value.text) Fail(EFI_NOT_FOUND);
  return std::move(value.text).value_or(u"");
}

uint16_t ValueStack::PopId() {
  const EXPRESSION_VALUE value = Pop();
  if (!value.IsNumeric() || value.number > UINT16_MAX) Fail(EFI_NOT_FOUND);
  return static_cast<uint16_t>(value.number);
}

}  // namespace qx
