#include "forms/controls/conditions.h"

#include <algorithm>

#include "core/passwords/password_record.h"
#include "core/strings/hii_strings.h"
#include "forms/expression/evaluator.h"
#include "forms/expression/question_values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_blob.h"
#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "uefi/board/post_services.h"

namespace qx {
namespace {

// An expression that fails does not hold.
bool Holds(const SETUP_CONTROL& control, IfrOp condition) {
  const auto value = EvaluateIfrExpression(control, condition);
  return value && value->number != 0;
}

// The conditions from `first` on whose scopes are still open at `target`, outermost first.
std::vector<IfrOp> ConditionsBetween(IfrOp first, IfrOp target) {
  if (!first.Precedes(target)) return {first};
  std::vector<IfrOp> open;
  for (IfrOp op = first; op.Precedes(target); op = op.Next()) {
    if (op.OpensScope()) open.push_back(op);
    if (op.IsEnd() && !open.empty()) open.pop_back();
  }
  std::erase_if(open, [](IfrOp op) { return !IsDisplayCondition(op); });
  return open;
}

// A condition around many forms is not walked from its start: the page knows what lies around it.
std::vector<IfrOp> EnclosingConditions(const SETUP_CONTROL& control) {
  const SETUP_PAGE* page = GetPageById(control.pageKey);
  if (!page || page->formConditions.empty() || page->formConditions.front() != control.condition) {
    return ConditionsBetween(control.condition, control.ifr);
  }
  std::vector<IfrOp> conditions = page->formConditions;
  for (const IfrOp inner : ConditionsBetween(page->form, control.ifr)) conditions.push_back(inner);
  return conditions;
}

CONTROL_STATE StateUnder(const SETUP_CONTROL& control, const std::vector<IfrOp>& conditions) {
  CONTROL_STATE state = CONTROL_STATE::Shown;
  for (const IfrOp condition : conditions) {
    if (!Holds(control, condition)) continue;
    switch (condition.Code()) {
      case EFI_IFR_SUPPRESS_IF_OP:
      case EFI_IFR_DISABLE_IF_OP: return CONTROL_STATE::Hidden;
      case EFI_IFR_INCONSISTENT_IF_OP: return CONTROL_STATE::Inconsistent;
      case EFI_IFR_NO_SUBMIT_IF_OP: return CONTROL_STATE::NoSubmit;
      case EFI_IFR_GRAY_OUT_IF_OP: state = CONTROL_STATE::Grayed; break;
    }
  }
  return state;
}

CONTROL_STATE StateByAccess(UserAccess access) {
  if (gSystemAccessLevel != AccessLevel::Restricted) return CONTROL_STATE::Shown;
  switch (access) {
    case UserAccess::Grayed: return CONTROL_STATE::Grayed;
    case UserAccess::Hidden: return CONTROL_STATE::Hidden;
    default: return CONTROL_STATE::Shown;
  }
}

// A question of a FORM_MAP may derive its value from storage, and storage from its value.
void RunValueExpressions(const SETUP_CONTROL& control) {
  for (const IfrOp op : control.ifr.Scope()) {
    if (op.Is(EFI_IFR_READ_OP)) {
      if (const auto value = EvaluateValueExpression(control, op.Next())) {
        SetQuestionValueById(control.questionId, control.pageKey, *value);
      }
    } else if (op.Is(EFI_IFR_WRITE_OP)) {
      EvaluateValueExpression(control, op.Next());
    } else if (op.Is(EFI_IFR_DEFAULT_OP) && op.Next().Is(EFI_IFR_VALUE_OP)) {
      EvaluateValueExpression(control, op.Next().Next());
    }
  }
}

bool IsEqualityTest(IfrOp op) {
  return op.Is(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP);
}

// The comparison with which a SUPPRESS_IF or GRAY_OUT_IF begins, or none.
IfrOp LeadingEqualityTest(IfrOp condition) {
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP)) return {};
  IfrOp op = condition.Next();
  if (op.Is(EFI_IFR_NOT_OP)) op = op.Next();
  return IsEqualityTest(op) ? op : IfrOp();
}

const SETUP_CONTROL* FindTestedQuestion(const SETUP_CONTROL& control, IfrOp test) {
  return test ? FindQuestion(test.Operand<EFI_QUESTION_ID>(), control.pageKey) : nullptr;
}

const SPECIAL_VARSTORE_ENTRY* FindSpecialEntry(VariableIndex index) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable) return nullptr;
  const auto& entries = GetSetupBlob().specialVariables;
  const auto entry = std::ranges::find(entries, variable->guid, &SPECIAL_VARSTORE_ENTRY::guid);
  return entry != entries.end() ? &*entry : nullptr;
}

}  // namespace

CONTROL_STATE EvaluateControlConditions(const SETUP_CONTROL& control) {
  if (control.hasValueExpressions) RunValueExpressions(control);
  if (control.userAccess != UserAccess::ByConditions) return StateByAccess(control.userAccess);
  if (!IsDisplayCondition(control.condition) && !IsCheck(control.condition)) {
    return CONTROL_STATE::Shown;
  }
  return StateUnder(control, EnclosingConditions(control));
}

CONTROL_STATE EvaluateOptionCondition(const SETUP_CONTROL& control, IfrOp suppressIf,
                                      IfrOp option) {
  return StateUnder(control, ConditionsBetween(suppressIf, option));
}

bool CheckNoSubmitConditions() {
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    for (const SETUP_CONTROL* control : page.controls) {
      if (control->type != CONTROL_TYPE::NoSubmitCheck ||
          EvaluateControlConditions(*control) != CONTROL_STATE::NoSubmit) {
        continue;
      }
      const auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
      if (!services) return false;
      const auto error = HiiText(control->handle, control->condition.As<EFI_IFR_CHECK>().Error);
      uint8_t button = kNoButton;
      services->MessageBox(OwnText(StringId::SubmitError).c_str(), error.c_str(),
                           MESSAGE_BOX_TYPE::Ok, &button);
      return true;
    }
  }
  return false;
}

VariableIndex GetConditionQuestionVariable(const SETUP_CONTROL& control) {
  const auto* question = FindTestedQuestion(control, LeadingEqualityTest(control.condition));
  return question ? question->variableIndex : 0;
}

ConditionTest FindConditionEqualityOpcode(const SETUP_CONTROL& control) {
  if (!control.condition.Precedes(control.ifr)) return {};
  for (const IfrOp condition : EnclosingConditions(control)) {
    const IfrOp test = LeadingEqualityTest(condition);
    const SETUP_CONTROL* question = FindTestedQuestion(control, test);
    const auto* special = question ? FindSpecialEntry(question->variableIndex) : nullptr;
    if (!special) continue;
    const uint16_t value = test.Is(EFI_IFR_EQ_ID_VAL_OP)
                               ? test.As<EFI_IFR_EQ_ID_VAL>().Value
                               : RecordFrom<uint16_t>(test.Tail<EFI_IFR_EQ_ID_VAL_LIST>());
    return {test, question->variableIndex, special, value};
  }
  return {};
}

}  // namespace qx
