#include "forms/expression/operators.h"

#include "forms/ifr/ifr_fields.h"
#include "runtime/byte_reader.h"

namespace qx {
namespace {

using Value = EXPRESSION_VALUE;

constexpr uint16_t kIfrVersion = 0x0231;
constexpr uint64_t kShiftMask = 63;

Value Constant(IfrOp op) {
  const uint8_t type = op.Code() - EFI_IFR_UINT8_OP;
  ByteReader in(op.Tail<EFI_IFR_OP_HEADER>());
  return {type, RecordFrom<uint64_t>(in.Bytes(IfrGetNumberWidth(type)))};
}

void Compare(uint8_t code, ValueStack& stack) {
  const Value right = stack.Pop();
  const Value left = stack.Pop();
  const auto order = CompareExpressionValues(left, right);
  if (!order || !(right.IsInteger() || right.IsBoolean() || right.IsString())) {
    return stack.Fail(EFI_INVALID_PARAMETER);
  }
  switch (code) {
    case EFI_IFR_EQUAL_OP: return stack.Push(Value::Boolean(*order == 0));
    case EFI_IFR_NOT_EQUAL_OP: return stack.Push(Value::Boolean(*order != 0));
    case EFI_IFR_GREATER_THAN_OP: return stack.Push(Value::Boolean(*order > 0));
    case EFI_IFR_GREATER_EQUAL_OP: return stack.Push(Value::Boolean(*order >= 0));
    case EFI_IFR_LESS_THAN_OP: return stack.Push(Value::Boolean(*order < 0));
    default: return stack.Push(Value::Boolean(*order <= 0));
  }
}

Result<Value> Calculate(uint8_t code, uint64_t left, uint64_t right) {
  switch (code) {
    case EFI_IFR_BITWISE_AND_OP: return Value::Number(left & right);
    case EFI_IFR_BITWISE_OR_OP: return Value::Number(left | right);
    case EFI_IFR_SHIFT_LEFT_OP: return Value::Number(left << (right & kShiftMask));
    case EFI_IFR_SHIFT_RIGHT_OP: return Value::Number(left >> (right & kShiftMask));
    case EFI_IFR_ADD_OP: return Value::Number(left + right);
    case EFI_IFR_SUBTRACT_OP: return Value::Number(left - right);
    case EFI_IFR_MULTIPLY_OP: return Value::Number(left * right);
    default:
      if (right == 0) return Failure{EFI_INVALID_PARAMETER};
      return Value::Number(code == EFI_IFR_DIVIDE_OP ? left / right : left % right);
  }
}

void Choose(ValueStack& stack) {
  const Value otherwise = stack.Pop();
  const Value whenTrue = stack.Pop();
  stack.Push(stack.PopBoolean() ? whenTrue : otherwise);
}

}  // namespace

Result<int> CompareExpressionValues(const Value& left, const Value& right) {
  if (left.IsNumeric() && right.IsNumeric()) {
    return (left.number > right.number) - (left.number < right.number);
  }
  if (!left.text || !right.text) return Failure{EFI_INVALID_PARAMETER};
  return left.text->compare(*right.text);
}

bool RunArithmeticOperator(IfrOp op, ValueStack& stack) {
  const uint8_t code = op.Code();
  if (code >= EFI_IFR_UINT8_OP && code <= EFI_IFR_UINT64_OP) {
    stack.Push(Constant(op));
  } else if (code >= EFI_IFR_EQUAL_OP && code <= EFI_IFR_LESS_EQUAL_OP) {
    Compare(code, stack);
  } else if (code >= EFI_IFR_BITWISE_AND_OP && code <= EFI_IFR_MODULO_OP &&
             code != EFI_IFR_BITWISE_NOT_OP) {
    const uint64_t right = stack.PopNumeric();
    const uint64_t left = stack.PopNumeric();
    stack.Push(Calculate(code, left, right));
  } else if (code == EFI_IFR_CONDITIONAL_OP) {
    Choose(stack);
  } else {
    return false;
  }
  return true;
}

bool RunLogicOperator(IfrOp op, ValueStack& stack) {
  switch (op.Code()) {
    case EFI_IFR_TRUE_OP: stack.Push(Value::Boolean(true)); break;
    case EFI_IFR_FALSE_OP: stack.Push(Value::Boolean(false)); break;
    case EFI_IFR_ZERO_OP: stack.Push(Value{EFI_IFR_TYPE_NUM_SIZE_8, 0}); break;
    case EFI_IFR_ONE_OP: stack.Push(Value{EFI_IFR_TYPE_NUM_SIZE_8, 1}); break;
    case EFI_IFR_ONES_OP: stack.Push(Value::Number(UINT64_MAX)); break;
    case EFI_IFR_VERSION_OP: stack.Push(Value{EFI_IFR_TYPE_NUM_SIZE_16, kIfrVersion}); break;
    case EFI_IFR_UNDEFINED_OP: stack.Push(Value{}); break;
    case EFI_IFR_NOT_OP: stack.Push(Value::Boolean(!stack.PopBoolean())); break;
    case EFI_IFR_BITWISE_NOT_OP: stack.Push(Value::Number(~stack.PopNumeric())); break;
    case EFI_IFR_AND_OP:
    case EFI_IFR_OR_OP: {
      const bool right = stack.PopBoolean();
      const bool left = stack.PopBoolean();
      stack.Push(Value::Boolean(op.Is(EFI_IFR_AND_OP) ? left && right : left || right));
      break;
    }
    case EFI_IFR_DUP_OP: {
      const Value top = stack.Pop();
      stack.Push(top);
      stack.Push(top);
      break;
    }
    default: return false;
  }
  return true;
}

}  // namespace qx
