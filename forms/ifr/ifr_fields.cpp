#include "forms/ifr/ifr_fields.h"

#include <algorithm>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

// In the order in which a NUMERIC stores them.
enum class Limit { Minimum, Maximum, Step };

uint8_t NumericWidth(IfrOp op) {
  return IfrGetNumberWidth(op.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_IFR_NUMERIC_SIZE);
}

uint64_t NumericLimit(IfrOp op, Limit limit) {
  const size_t width = NumericWidth(op);
  ByteReader in(op.Tail<EFI_IFR_FLAGGED_QUESTION>(), static_cast<size_t>(limit) * width);
  return RecordFrom<uint64_t>(in.Bytes(width));
}

bool HasPrompt(IfrOp op) {
  return IsQuestion(op) || op.Is(EFI_IFR_RESET_BUTTON_OP);
}

}  // namespace

bool IsQuestion(IfrOp op) {
  return op.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_CHECKBOX_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_PASSWORD_OP,
               EFI_IFR_ACTION_OP, EFI_IFR_REF_OP, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP,
               EFI_IFR_STRING_OP, EFI_IFR_ORDERED_LIST_OP);
}

bool IsDisplayCondition(IfrOp op) {
  return op.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP, EFI_IFR_DISABLE_IF_OP);
}

bool IsCheck(IfrOp op) {
  return op.Is(EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP);
}

bool IsForm(IfrOp op) {
  return op.Is(EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP);
}

EFI_STRING_ID IfrGetPromptStringId(IfrOp op) {
  return HasPrompt(op) ? op.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

EFI_STRING_ID IfrGetHelpStringId(IfrOp op) {
  return HasPrompt(op) || op.Is(EFI_IFR_TEXT_OP) ? op.As<EFI_IFR_STATEMENT>().Help : 0;
}

EFI_STRING_ID IfrGetTitleStringId(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_FORM_OP: return op.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP: return op.As<EFI_IFR_STATEMENT>().Prompt;
    case EFI_IFR_FORM_SET_OP: return op.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default: return 0;
  }
}

uint64_t IfrGetMinimum(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_NUMERIC_OP: return NumericLimit(op, Limit::Minimum);
    case EFI_IFR_PASSWORD_OP: return op.As<EFI_IFR_PASSWORD>().MinSize;
    case EFI_IFR_STRING_OP: return op.As<EFI_IFR_STRING>().MinSize;
    default: return 0;
  }
}

uint64_t IfrGetMaximum(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_NUMERIC_OP: return NumericLimit(op, Limit::Maximum);
    case EFI_IFR_PASSWORD_OP: return op.As<EFI_IFR_PASSWORD>().MaxSize;
    case EFI_IFR_STRING_OP: return op.As<EFI_IFR_STRING>().MaxSize;
    default: return 0;
  }
}

uint64_t IfrGetStep(IfrOp op) {
  return op.Is(EFI_IFR_NUMERIC_OP) ? NumericLimit(op, Limit::Step) : 0;
}

uint16_t IfrGetStorageWidth(IfrOp op) {
  constexpr uint64_t kLongestText = UINT16_MAX / sizeof(char16_t);
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return NumericWidth(op);
    case EFI_IFR_CHECKBOX_OP: return sizeof(BOOLEAN);
    case EFI_IFR_DATE_OP: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP: return sizeof(EFI_HII_TIME);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return std::min(IfrGetMaximum(op), kLongestText) * sizeof(char16_t);
    default: return 0;
  }
}

uint16_t GetQuestionExtent(IfrOp question) {
  if (!question.Is(EFI_IFR_ORDERED_LIST_OP)) return IfrGetStorageWidth(question);
  const auto option = question.FindInScope(EFI_IFR_ONE_OF_OPTION_OP).As<EFI_IFR_ONE_OF_OPTION>();
  return IfrGetNumberWidth(option.Type) * question.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
}

uint8_t IfrGetClockStorage(IfrOp op) {
  if (!op.Is(EFI_IFR_DATE_OP, EFI_IFR_TIME_OP)) return EFI_QF_STORAGE_NORMAL;
  return op.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_QF_STORAGE;
}

uint8_t IfrGetNumberWidth(uint8_t type) {
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? 1 << type : 1;
}

uint64_t IfrGetOptionValue(IfrOp option) {
  ByteReader in(option.Tail<EFI_IFR_ONE_OF_OPTION>());
  return RecordFrom<uint64_t>(in.Bytes(IfrGetNumberWidth(option.As<EFI_IFR_ONE_OF_OPTION>().Type)));
}

uint16_t GetSuppressIfCompareValue(IfrOp condition, IfrOp op) {
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP)) return kNoSuppressIfCompareValue;
  IfrOp comparison;
  bool passed = false;
  for (const IfrOp inner : condition.Scope()) {
    passed |= inner == op;
    if (!passed && inner.Is(EFI_IFR_SUPPRESS_IF_OP)) comparison = {};
    if (!comparison && inner.Is(EFI_IFR_EQ_ID_VAL_OP)) comparison = inner;
    if (passed && comparison) return comparison.As<EFI_IFR_EQ_ID_VAL>().Value;
  }
  return kNoSuppressIfCompareValue;
}

}  // namespace qx
