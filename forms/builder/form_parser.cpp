#include "forms/builder/form_parser.h"

#include "forms/builder/question_defaults.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

// Nothing for an opcode that makes no control.
std::optional<CONTROL_TYPE> ControlTypeOf(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_SUBTITLE_OP: return CONTROL_TYPE::Subtitle;
    case EFI_IFR_TEXT_OP: return CONTROL_TYPE::Text;
    case EFI_IFR_ONE_OF_OP: return CONTROL_TYPE::OneOf;
    case EFI_IFR_CHECKBOX_OP: return GetCheckboxControlType(op);
    case EFI_IFR_NUMERIC_OP: return CONTROL_TYPE::Numeric;
    case EFI_IFR_PASSWORD_OP: return CONTROL_TYPE::Password;
    case EFI_IFR_ACTION_OP: return CONTROL_TYPE::Action;
    case EFI_IFR_RESET_BUTTON_OP: return CONTROL_TYPE::ResetButton;
    case EFI_IFR_REF_OP: return CONTROL_TYPE::Submenu;
    case EFI_IFR_NO_SUBMIT_IF_OP: return CONTROL_TYPE::NoSubmitCheck;
    case EFI_IFR_INCONSISTENT_IF_OP: return CONTROL_TYPE::InconsistencyCheck;
    case EFI_IFR_RULE_OP: return CONTROL_TYPE::Rule;
    case EFI_IFR_DATE_OP: return CONTROL_TYPE::Date;
    case EFI_IFR_TIME_OP: return CONTROL_TYPE::Time;
    case EFI_IFR_STRING_OP: return CONTROL_TYPE::String;
    case EFI_IFR_ORDERED_LIST_OP: return CONTROL_TYPE::OrderedList;
    case EFI_IFR_LOCKED_OP:
    case EFI_IFR_MODAL_TAG_OP: return CONTROL_TYPE::None;
    default: return std::nullopt;
  }
}

// A subtitle's scope holds further controls of the page; that of any other control describes it.
bool GroupsControls(IfrOp op) {
  return op.Is(EFI_IFR_SUBTITLE_OP) && op.OpensScope() && !op.Next().IsEnd();
}

// The closing END counts too.
uint16_t CountScopeOpcodes(IfrOp op) {
  uint16_t count = op.OpensScope() ? 1 : 0;
  for ([[maybe_unused]] const IfrOp inner : op.Scope()) ++count;
  return count;
}

void ReadIds(SETUP_CONTROL& control) {
  const IfrOp op = control.ifr;
  control.help = IfrGetHelpStringId(op);
  control.prompt = op.Is(EFI_IFR_SUBTITLE_OP, EFI_IFR_TEXT_OP) ? op.As<EFI_IFR_STATEMENT>().Prompt
                                                               : IfrGetPromptStringId(op);
  if (IsQuestion(op)) control.questionId = op.As<EFI_IFR_QUESTION>().QuestionId;
  if (op.Is(EFI_IFR_RESET_BUTTON_OP)) control.questionId = op.As<EFI_IFR_RESET_BUTTON>().DefaultId;
  if (op.Is(EFI_IFR_RULE_OP)) control.questionId = op.Operand<uint8_t>();
  if (op.Is(EFI_IFR_REF_OP)) control.targetQuestionId = op.As<EFI_IFR_REF>().QuestionId;
}

class FormParser {
 public:
  FormParser(SETUP_PAGE& page, VarStoreMap& varStores, size_t room)
      : page_(page), varStores_(varStores), room_(room) {}

  std::vector<SETUP_CONTROL> Parse(IfrOp formSetCondition) {
    ParseScope(page_.form, {.condition = formSetCondition});
    return std::move(controls_);
  }

 private:
  struct Walk {
    IfrOp condition;
    bool inQuestion = false;
    bool locked = false;
    uint16_t ordinal = 0;
  };

  void ParseScope(IfrOp owner, Walk walk) {
    if (!owner.OpensScope()) return;
    size_t depth = 0;
    size_t conditionDepth = 0;
    const IfrOp inherited = walk.condition;
    for (IfrOp op = owner.Next(); op && controls_.size() < room_;) {
      if (op.IsEnd()) {
        if (depth == 0) return;
        if (--depth == conditionDepth) walk.condition = inherited;
      } else if (IsVarStore(op)) {
        varStores_.AddVarStoreVariable(op);
      } else if (IsDisplayCondition(op) && op.OpensScope() && !walk.condition) {
        walk.condition = op;
        conditionDepth = depth;
      } else if (const auto type = ControlTypeOf(op)) {
        AddControl(op, *type, walk);
        if (!GroupsControls(op)) {
          if (!walk.inQuestion && !IsCheck(op)) AddChecks(op);
          walk.ordinal += CountScopeOpcodes(op);
          op = op.NextSibling();
          continue;
        }
      }
      if (op.OpensScope()) ++depth;
      op = op.Next();
    }
  }

  // The checks follow their question in the page's list, once for each kind that it has.
  void AddChecks(IfrOp question) {
    for (const uint8_t kind : {EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP}) {
      if (question.FindInScope(kind)) ParseScope(question, {.inQuestion = true});
    }
  }

  void AddControl(IfrOp op, CONTROL_TYPE type, Walk& walk) {
    walk.locked |= op.Is(EFI_IFR_LOCKED_OP);
    page_.modal |= op.Is(EFI_IFR_MODAL_TAG_OP);

    SETUP_CONTROL& control = controls_.emplace_back();
    control.handle = page_.handle;
    control.type = type;
    control.ordinal = walk.ordinal;
    control.valid = true;
    control.readOnly = walk.locked;
    control.ifrBytes = page_.ifrBytes;
    if (IsCheck(op)) {
      control.condition = op;
      return;
    }
    control.ifr = op;
    control.condition = type == CONTROL_TYPE::Rule ? op.Next() : walk.condition;
    ReadIds(control);
    if (GroupsControls(op)) return;

    ReadControlFlags(control);
    control.hasValueExpressions = page_.standardFormMap && (op.FindInScope(EFI_IFR_MAP_OP) ||
                                                            op.FindInScope(EFI_IFR_READ_OP) ||
                                                            op.FindInScope(EFI_IFR_WRITE_OP));
    if (IsQuestion(op)) {
      ReadControlDefaults(control);
      varStores_.FindOrAddQuestionVariable(control);
    }
  }

  SETUP_PAGE& page_;
  VarStoreMap& varStores_;
  size_t room_;
  std::vector<SETUP_CONTROL> controls_;
};

}  // namespace

std::vector<SETUP_CONTROL> ParseControls(SETUP_PAGE& page, IfrOp formSetCondition,
                                         VarStoreMap& varStores, size_t room) {
  return FormParser(page, varStores, room).Parse(formSetCondition);
}

}  // namespace qx
