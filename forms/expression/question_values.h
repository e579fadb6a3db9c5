// The values of questions as expressions see them: numbers of at most 64 bits, from the cache.
#pragma once

#include "forms/expression/value_stack.h"
#include "forms/model/setup_control.h"

namespace qx {

// The question is searched on the page, then on the other pages of its handle.
Result<EXPRESSION_VALUE> GetQuestionValueById(EFI_QUESTION_ID id, PageKey pageKey);
EFI_STATUS SetQuestionValueById(EFI_QUESTION_ID id, PageKey pageKey, uint64_t value);

// What THIS stands for. For a check that is the question it belongs to, and of a STRING the text.
Result<EXPRESSION_VALUE> GetOwnQuestionValue(const SETUP_CONTROL& control);

// The low `width` bytes of a number in the cache.
Result<EXPRESSION_VALUE> ReadCachedNumber(VariableIndex variable, size_t offset, size_t width);
EFI_STATUS WriteCachedNumber(VariableIndex variable, size_t offset, size_t width, uint64_t value);

}  // namespace qx
