// Evaluates IFR expressions: postfix opcodes that read questions from the variable cache. The
// control gives the page on which question ids are looked up, the strings, and THIS.
#pragma once

#include "forms/expression/value_stack.h"
#include "forms/model/setup_control.h"

namespace qx {

// The expression behind a condition, a check or a VALUE. Any other start gives an empty value.
Result<EXPRESSION_VALUE> EvaluateIfrExpression(const SETUP_CONTROL& control, IfrOp start);

// An expression of READ, WRITE or DEFAULT, from its first opcode. These know numbers only, but also
// MAP, GET and SET. Nothing when the value is undefined.
std::optional<uint64_t> EvaluateValueExpression(const SETUP_CONTROL& control, IfrOp first);

}  // namespace qx
