#include "forms/expression/question_values.h"

#include <algorithm>

#include "core/variables/variable_cache.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "runtime/text.h"

namespace qx {
namespace {

Result<EXPRESSION_VALUE> ReadNumber(const SETUP_CONTROL& question) {
  return ReadCachedNumber(question.variableIndex, IfrGetVarOffset(question),
                          IfrGetStorageWidth(question.ifr));
}

Result<EXPRESSION_VALUE> ReadText(const SETUP_CONTROL& question) {
  Bytes value(IfrGetStorageWidth(question.ifr));
  const EFI_STATUS status =
      GetVariableCacheRange(question.variableIndex, IfrGetVarOffset(question), value);
  if (EFI_ERROR(status)) return Failure{status};
  std::u16string text = TextFromBytes(value);
  if (text.empty()) return Failure{EFI_NOT_STARTED};
  return EXPRESSION_VALUE::String(std::move(text));
}

// A question's checks follow it in the page's list.
const SETUP_CONTROL* FindCheckedQuestion(const SETUP_CONTROL& check) {
  const SETUP_PAGE* page = GetPageById(check.pageKey);
  if (!page) return nullptr;
  const SETUP_CONTROL* question = nullptr;
  for (const SETUP_CONTROL* control : page->controls) {
    if (control->IsCheck() && control->condition == check.condition) return question;
    if (IsQuestion(control->ifr)) question = control;
  }
  return nullptr;
}

}  // namespace

Result<EXPRESSION_VALUE> ReadCachedNumber(VariableIndex variable, size_t offset, size_t width) {
  uint64_t number = 0;
  const EFI_STATUS status = GetVariableCacheRange(
      variable, offset, WritableBytesOf(number).first(std::min(width, sizeof number)));
  if (EFI_ERROR(status)) return Failure{status};
  return EXPRESSION_VALUE::Number(number);
}

EFI_STATUS WriteCachedNumber(VariableIndex variable, size_t offset, size_t width, uint64_t value) {
  return SetVariableCacheRange(variable, offset,
                               BytesOf(value).first(std::min(width, sizeof value)));
}

Result<EXPRESSION_VALUE> GetQuestionValueById(EFI_QUESTION_ID id, PageKey pageKey) {
  const SETUP_CONTROL* question = FindQuestion(id, pageKey);
  if (!question) return Failure{EFI_NOT_FOUND};
  return ReadNumber(*question);
}

EFI_STATUS SetQuestionValueById(EFI_QUESTION_ID id, PageKey pageKey, uint64_t value) {
  const SETUP_CONTROL* question = FindQuestion(id, pageKey);
  if (!question) return EFI_NOT_FOUND;
  return WriteCachedNumber(question->variableIndex, IfrGetVarOffset(*question),
                           IfrGetStorageWidth(question->ifr), value);
}

Result<EXPRESSION_VALUE> GetOwnQuestionValue(const SETUP_CONTROL& control) {
  if (!control.IsCheck()) return ReadNumber(control);
  const SETUP_CONTROL* question = FindCheckedQuestion(control);
  if (!question) return Failure{EFI_UNSUPPORTED};
  return question->ifr.Is(EFI_IFR_STRING_OP) ? ReadText(*question) : ReadNumber(*question);
}

}  // namespace qx
