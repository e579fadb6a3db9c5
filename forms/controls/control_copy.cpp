#include "forms/controls/control_copy.h"

#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

void Append(Bytes& bytes, ByteView more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// Gives the control a copy of its conditions with `question` behind them.
bool ReplaceIfr(SETUP_CONTROL& control, ByteView question) {
  const bool enclosed = control.condition.Precedes(control.ifr);
  const ByteView conditions(enclosed ? control.condition.Address() : control.ifr.Address(),
                            control.ifr.Address());
  Buffer bytes = Buffer::Allocate(conditions.size() + question.size());
  if (!control.ifr || !bytes) return false;
  CopyBytes(bytes, conditions);
  CopyBytes(ByteSpan(bytes).subspan(conditions.size()), question);

  control.ifrBytes = SharedIfr(std::move(bytes));
  control.condition = enclosed ? control.ifrBytes.At(0) : IfrOp();
  control.ifr = control.ifrBytes.At(conditions.size());
  return true;
}

void SetField(SETUP_CONTROL& control, IfrOp op, size_t offset, uint16_t value) {
  const ByteSpan bytes = control.ifrBytes.Writable(op);
  if (FitsInside(offset, sizeof value, bytes.size()))
    CopyBytes(bytes.subspan(offset), BytesOf(value));
}

}  // namespace

bool CloneControlIfr(SETUP_CONTROL& control) {
  return ReplaceIfr(control, control.ifr.BytesWithScope());
}

bool CloneControlIfrForOptions(SETUP_CONTROL& control, std::span<const GeneratedOption> options) {
  if (!control.ifr) return false;
  Bytes question = CopyOf(control.ifr.OwnBytes());
  question[offsetof(EFI_IFR_OP_HEADER, LengthAndScope)] |= EFI_IFR_SCOPE;

  const IfrOp pattern = control.ifr.FindInScope(EFI_IFR_ONE_OF_OPTION_OP);
  const uint8_t type =
      pattern ? pattern.As<EFI_IFR_ONE_OF_OPTION>().Type : EFI_IFR_TYPE_NUM_SIZE_16;
  const uint8_t width = IfrGetNumberWidth(type);
  const uint8_t length = sizeof(EFI_IFR_ONE_OF_OPTION) + width;
  for (const GeneratedOption& option : options) {
    Append(question, BytesOf(EFI_IFR_ONE_OF_OPTION{
                         {EFI_IFR_ONE_OF_OPTION_OP, length}, option.label, option.flags, type}));
    Append(question, BytesOf(uint64_t{option.value}).first(width));
  }
  Append(question, BytesOf(EFI_IFR_OP_HEADER{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)}));
  return ReplaceIfr(control, question);
}

void SetControlPrompt(SETUP_CONTROL& control, EFI_STRING_ID prompt) {
  control.prompt = prompt;
  SetField(control, control.ifr, offsetof(EFI_IFR_STATEMENT, Prompt), prompt);
}

void SetControlVarOffset(SETUP_CONTROL& control, uint16_t offset) {
  if (!IsQuestion(control.ifr)) return;
  SetField(control, control.ifr, offsetof(EFI_IFR_QUESTION, VarStoreInfo), offset);
}

void SetConditionCompareValue(SETUP_CONTROL& control, uint16_t value) {
  const IfrOp test = FindConditionEqualityOpcode(control).opcode;
  SetField(control, test,
           test.Is(EFI_IFR_EQ_ID_VAL_OP) ? offsetof(EFI_IFR_EQ_ID_VAL, Value)
                                         : sizeof(EFI_IFR_EQ_ID_VAL_LIST),
           value);
}

}  // namespace qx
