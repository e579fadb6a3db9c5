#include "forms/expression/evaluator.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "forms/expression/operators.h"
#include "forms/expression/question_values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/form_drivers.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

using Value = EXPRESSION_VALUE;

// Rules may refer to each other in a circle, or each twice to the one before.
constexpr size_t kMaxRuleDepth = 24;
constexpr size_t kMaxSteps = 0x8000;

class Evaluator {
 public:
  explicit Evaluator(const SETUP_CONTROL& control) : control_(control) {}

  // An expression ends with the scope that its first opcode opened, or else in front of the first
  // opcode that belongs to no expression.
  Result<Value> Evaluate(IfrOp first) {
    ValueStack stack;
    size_t openScopes = 0;
    for (IfrOp op = first; op && !stack.Failed(); op = op.Next()) {
      if (++steps_ > kMaxSteps) return Failure{EFI_ABORTED};
      if (op.IsEnd()) {
        if (openScopes == 0 || --openScopes == 0) break;
      } else if (!Run(op, stack)) {
        break;
      }
      if (op.OpensScope()) ++openScopes;
    }
    Value result = stack.Pop();
    if (stack.Size() != 0) stack.Fail(EFI_INVALID_PARAMETER);
    if (stack.Failed()) return Failure{stack.Status()};
    return result;
  }

 private:
  bool Run(IfrOp op, ValueStack& stack) {
    if (op.Is(EFI_IFR_GET_OP, EFI_IFR_SET_OP, EFI_IFR_MAP_OP, EFI_IFR_SECURITY_OP,
              EFI_IFR_MATCH2_OP)) {
      stack.Fail(EFI_UNSUPPORTED);
      return true;
    }
    if (const auto value = RunReference(op, stack)) {
      stack.Push(*value);
      return true;
    }
    return RunLogicOperator(op, stack) || RunArithmeticOperator(op, stack) ||
           RunStringOperator(op, stack);
  }

  // The opcodes that look outside the expression; nothing for all others.
  std::optional<Result<Value>> RunReference(IfrOp op, ValueStack& stack) {
    switch (op.Code()) {
      case EFI_IFR_EQ_ID_VAL_OP:
      case EFI_IFR_EQ_ID_VAL_LIST_OP: return EqualsConstant(op);
      case EFI_IFR_EQ_ID_ID_OP: return EqualQuestions(op.As<EFI_IFR_EQ_ID_ID>());
      case EFI_IFR_QUESTION_REF1_OP: return Question(op.Operand<EFI_QUESTION_ID>());
      case EFI_IFR_QUESTION_REF2_OP: return Question(stack.PopId());
      case EFI_IFR_QUESTION_REF3_OP:
        return ForeignQuestion(op.As<EFI_IFR_QUESTION_REF3>(), stack.PopId());
      case EFI_IFR_THIS_OP: return GetOwnQuestionValue(control_);
      case EFI_IFR_STRING_REF1_OP: return Value::String(Text(op.Operand<EFI_STRING_ID>()));
      case EFI_IFR_STRING_REF2_OP: return Value::String(Text(stack.PopId()).value_or(u""));
      case EFI_IFR_RULE_REF_OP: return Rule(op.Operand<uint8_t>());
      default: return std::nullopt;
    }
  }

  std::optional<std::u16string> Text(EFI_STRING_ID id) const {
    return HiiGetStringCurrentLanguage(control_.handle, id);
  }

  Result<Value> Question(EFI_QUESTION_ID id) const {
    return GetQuestionValueById(id, control_.pageKey);
  }

  Result<Value> EqualsConstant(IfrOp op) const {
    auto value = Question(op.Operand<EFI_QUESTION_ID>());
    if (!value) return value;
    if (op.Is(EFI_IFR_EQ_ID_VAL_OP)) {
      return Value::Boolean(value->number == op.As<EFI_IFR_EQ_ID_VAL>().Value);
    }
    auto list = ElementsFrom<uint16_t>(op.Tail<EFI_IFR_EQ_ID_VAL_LIST>());
    list.resize(std::min(list.size(), size_t{op.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength}));
    return Value::Boolean(std::ranges::count(list, value->number) != 0);
  }

  Result<Value> EqualQuestions(const EFI_IFR_EQ_ID_ID& ids) const {
    auto left = Question(ids.QuestionId1);
    if (!left) return left;
    auto right = Question(ids.QuestionId2);
    if (!right) return right;
    return Value::Boolean(left->number == right->number);
  }

  Result<Value> ForeignQuestion(const EFI_IFR_QUESTION_REF3& ref, EFI_QUESTION_ID id) const {
    if (const EFI_GUID formSet = ref.Guid; formSet != EFI_GUID{}) {
      const SETUP_PAGE* page = FindPageOfFormSet(formSet);
      if (!page) return Failure{EFI_INVALID_PARAMETER};
      return GetQuestionValueById(id, page->key);
    }
    if (ref.DevicePath == 0) return Question(id);

    std::vector<SETUP_PAGE*> topPages = FindPagesOfDevice(Text(ref.DevicePath).value_or(u""));
    std::erase_if(topPages, [](const SETUP_PAGE* page) {
      return page->parentKey != kRootPageKey && !page->unplaced;
    });
    if (topPages.size() > 1) return Failure{EFI_INVALID_PARAMETER};
    return topPages.empty() ? Question(id) : GetQuestionValueById(id, topPages.front()->key);
  }

  Result<Value> Rule(uint8_t id) {
    const SETUP_PAGE* page = GetPageById(control_.pageKey);
    if (!page) return Failure{EFI_NOT_FOUND};
    const auto rule = std::ranges::find_if(page->controls, [id](const SETUP_CONTROL* control) {
      return control->type == CONTROL_TYPE::Rule && control->questionId == id;
    });
    if (rule == page->controls.end()) return Failure{EFI_NOT_FOUND};
    if (ruleDepth_ == kMaxRuleDepth) return Failure{EFI_ABORTED};
    ++ruleDepth_;
    auto value = Evaluate((*rule)->ifr.Next());
    --ruleDepth_;
    return value;
  }

  const SETUP_CONTROL& control_;
  size_t ruleDepth_ = 0;
  size_t steps_ = 0;
};

}  // namespace

Result<EXPRESSION_VALUE> EvaluateIfrExpression(const SETUP_CONTROL& control, IfrOp start) {
  if (!IsDisplayCondition(start) && !IsCheck(start) && !start.Is(EFI_IFR_VALUE_OP)) return Value{};
  return Evaluator(control).Evaluate(start.Next());
}

}  // namespace qx
