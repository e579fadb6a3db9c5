#include "forms/expression/evaluator.h"
#include "forms/expression/operators.h"
#include "forms/expression/question_values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

using Value = EXPRESSION_VALUE;

constexpr size_t kMaxMapDepth = 16;
constexpr Failure kUndefined{EFI_UNSUPPORTED};

Result<Value> Evaluate(const SETUP_CONTROL& control, IfrOp first, size_t mapDepth);

// The scope of a MAP holds pairs of expressions: a value to match, and the result for it.
Result<Value> Map(const SETUP_CONTROL& control, IfrOp map, const Value& value, size_t mapDepth) {
  if (!map.OpensScope() || mapDepth == kMaxMapDepth) return kUndefined;
  for (IfrOp match = map.Next(); match && !match.IsEnd();) {
    const IfrOp result = match.NextSibling();
    const auto candidate = Evaluate(control, match, mapDepth + 1);
    if (!candidate || result.IsEnd()) break;
    if (candidate->number == value.number) return Evaluate(control, result, mapDepth + 1);
    match = result.NextSibling();
  }
  return kUndefined;
}

size_t WidthOfType(uint8_t type) {
  if (type == EFI_IFR_TYPE_TIME) return sizeof(EFI_HII_TIME);
  if (type == EFI_IFR_TYPE_DATE) return sizeof(EFI_HII_DATE);
  return IfrGetNumberWidth(type);
}

Result<Value> AccessVarStore(const SETUP_CONTROL& control, IfrOp op, ValueStack& stack) {
  const auto place = op.As<EFI_IFR_GET_SET>();
  const auto variable = FindVariableByVarStoreId(place.VarStoreId, control.handle);
  if (!variable) return kUndefined;
  const size_t offset = GetSetupVariable(*variable)->nameValue ? 0 : place.VarStoreInfo;
  const size_t width = WidthOfType(place.VarStoreType);
  if (op.Is(EFI_IFR_GET_OP)) return ReadCachedNumber(*variable, offset, width);

  Value value = stack.Pop();
  if (!stack.Failed()) WriteCachedNumber(*variable, offset, width, value.number);
  return value;
}

Result<Value> Evaluate(const SETUP_CONTROL& control, IfrOp first, size_t mapDepth) {
  ValueStack stack;
  size_t openScopes = 0;
  IfrOp op = first;
  do {
    if (op.Is(EFI_IFR_MAP_OP)) {
      const Value value = stack.Pop();
      if (!stack.Failed()) stack.Push(Map(control, op, value, mapDepth));
      op = op.NextSibling();
      continue;
    }
    if (op.IsEnd() && openScopes != 0) {
      --openScopes;
    } else if (op.Is(EFI_IFR_THIS_OP)) {
      stack.Push(GetOwnQuestionValue(control));
    } else if (op.Is(EFI_IFR_GET_OP, EFI_IFR_SET_OP)) {
      stack.Push(AccessVarStore(control, op, stack));
    } else if (!RunArithmeticOperator(op, stack)) {
      return kUndefined;
    }
    if (op.OpensScope()) ++openScopes;
    op = op.Next();
  } while (openScopes != 0 && !stack.Failed());

  Value result = stack.Pop();
  if (stack.Failed()) return kUndefined;
  return result;
}

}  // namespace

std::optional<uint64_t> EvaluateValueExpression(const SETUP_CONTROL& control, IfrOp first) {
  const auto value = Evaluate(control, first, 0);
  return value ? std::optional(value->number) : std::nullopt;
}

}  // namespace qx
