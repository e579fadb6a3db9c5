// Whether a control is shown, and what its conditions test.
#pragma once

#include "forms/model/setup_control.h"

namespace qx {

CONTROL_STATE EvaluateControlConditions(const SETUP_CONTROL& control);

// The state of one of the control's options under a SUPPRESS_IF inside the question.
CONTROL_STATE EvaluateOptionCondition(const SETUP_CONTROL& control, IfrOp suppressIf, IfrOp option);

// Shows the error of the first NO_SUBMIT_IF that holds. True stops the save.
bool CheckNoSubmitConditions();

// The variable of the question that the control's outermost condition compares, or 0.
VariableIndex GetConditionQuestionVariable(const SETUP_CONTROL& control);

// What ConditionTest::value is for a template, and for a control that tests no special variable.
inline constexpr uint16_t kTemplateCompareValue = 0xFFFF;
inline constexpr uint16_t kNoCompareValue = 0xFFFE;

struct ConditionTest {
  IfrOp opcode;  // An EQ_ID_VAL or EQ_ID_VAL_LIST.
  VariableIndex variableIndex = 0;
  const SPECIAL_VARSTORE_ENTRY* special = nullptr;
  uint16_t value = kNoCompareValue;  // Of a list, the first.
};

// The first comparison with a special variable among the conditions in front of the control. When
// there is none, `opcode` is none and `special` is null.
ConditionTest FindConditionEqualityOpcode(const SETUP_CONTROL& control);

// What the front end reads to learn which variable, and which of its values, a control's showing
// depends on.
inline ConditionTest FindControlConditionTest(const SETUP_CONTROL& control) {
  return FindConditionEqualityOpcode(control);
}

inline uint16_t GetConditionCompareValue(const SETUP_CONTROL& control) {
  return FindConditionEqualityOpcode(control).value;
}

}  // namespace qx
