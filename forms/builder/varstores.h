// Turns the varstores of one formset into variables, and ties its questions to them.
#pragma once

#include <vector>

#include "forms/builder/handle_entry.h"

namespace qx {

bool IsVarStore(IfrOp op);

class VarStoreMap {
 public:
  // Adds the formset's default variable, unless it has one.
  VarStoreMap(HII_HANDLE_ENTRY& entry, const EFI_GUID& formSet);

  // Takes over the variable that stands for this varstore, or adds one.
  void AddVarStoreVariable(IfrOp varStore);

  // Gives the question its variable. One that has no storage gets room in the formset's scratch
  // variable, so that it harms nobody else's value.
  void FindOrAddQuestionVariable(SETUP_CONTROL& question);

 private:
  struct Declaration {
    EFI_VARSTORE_ID id;
    VariableIndex variable;
  };

  VariableIndex NameValueVariable(VariableIndex declared, EFI_STRING_ID nameId, uint16_t width);
  std::optional<VariableIndex> FindStoredSetupVariable(uint16_t offset, uint16_t width) const;
  VariableIndex ScratchVariable();
  uint16_t ScratchOffset(EFI_QUESTION_ID question, uint16_t width);

  HII_HANDLE_ENTRY& entry_;
  EFI_GUID formSet_;
  VariableIndex defaultVariable_;
  std::optional<VariableIndex> scratchVariable_;
  std::vector<Declaration> declarations_;
  std::vector<VariableIndex> namedInThisParse_;
};

}  // namespace qx
