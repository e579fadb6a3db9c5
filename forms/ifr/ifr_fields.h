// The fields of statements and questions. Each function gives 0 for an opcode without that field.
#pragma once

#include "forms/ifr/ifr_op.h"

namespace qx {

// An opcode that starts with EFI_IFR_QUESTION.
bool IsQuestion(IfrOp op);

// SUPPRESS_IF, GRAY_OUT_IF or DISABLE_IF.
bool IsDisplayCondition(IfrOp op);

// INCONSISTENT_IF or NO_SUBMIT_IF.
bool IsCheck(IfrOp op);

bool IsForm(IfrOp op);

// Of a question or a reset button. The prompt of a TEXT is in EFI_IFR_TEXT or the control.
EFI_STRING_ID IfrGetPromptStringId(IfrOp op);
EFI_STRING_ID IfrGetHelpStringId(IfrOp op);

// The title of a FORM or FORM_SET, the prompt of a SUBTITLE.
EFI_STRING_ID IfrGetTitleStringId(IfrOp op);

// The bounds of a NUMERIC; for a PASSWORD or STRING, of its length in characters.
uint64_t IfrGetMinimum(IfrOp op);
uint64_t IfrGetMaximum(IfrOp op);
uint64_t IfrGetStep(IfrOp op);

// The bytes that the value occupies in its variable; 0 for an ORDERED_LIST.
uint16_t IfrGetStorageWidth(IfrOp op);

// The same, and for an ORDERED_LIST the room of all its entries.
uint16_t GetQuestionExtent(IfrOp question);

// Where a DATE or TIME is kept: one of the EFI_QF_STORAGE values.
uint8_t IfrGetClockStorage(IfrOp op);

// The size of a number of this value type; 1 for all other types.
uint8_t IfrGetNumberWidth(uint8_t type);

// The value of a ONE_OF_OPTION.
uint64_t IfrGetOptionValue(IfrOp option);

inline constexpr uint16_t kNoSuppressIfCompareValue = 0xFFFF;

// The value in the first EQ_ID_VAL behind the last SUPPRESS_IF in front of `op`, all inside the
// scope of the SUPPRESS_IF `condition`.
uint16_t GetSuppressIfCompareValue(IfrOp condition, IfrOp op);

}  // namespace qx
