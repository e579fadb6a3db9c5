// The expression opcodes that need nothing but the stack. Each function returns false, and does
// nothing, for an opcode that is not of its kind.
#pragma once

#include "forms/expression/value_stack.h"

namespace qx {

// Below, at or above zero. Numbers compare as unsigned, strings exactly; nothing else compares.
Result<int> CompareExpressionValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right);

// UINT8 to UINT64, the comparisons, arithmetic with two operands, and CONDITIONAL.
bool RunArithmeticOperator(IfrOp op, ValueStack& stack);

// The remaining constants, boolean logic, BITWISE_NOT and DUP.
bool RunLogicOperator(IfrOp op, ValueStack& stack);

// Conversions from and to text, and the operations on it.
bool RunStringOperator(IfrOp op, ValueStack& stack);

}  // namespace qx
