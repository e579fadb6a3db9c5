#include "forms/builder/varstores.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "runtime/text.h"
#include "runtime/variable.h"

namespace qx {
namespace {

std::u16string VariableName(std::u16string name) {
  if (name.size() > kMaxVariableNameLength) name.resize(kMaxVariableNameLength);
  return name;
}

std::u16string NameFromString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return VariableName(HiiText(handle, id));
}

SETUP_VARIABLE ReadVarStore(IfrOp op) {
  if (op.Is(EFI_IFR_VARSTORE_NAME_VALUE_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE_NAME_VALUE>();
    return {.guid = store.Guid, .varStoreId = store.VarStoreId, .nameValue = true};
  }
  if (op.Is(EFI_IFR_VARSTORE_EFI_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE_EFI>();
    return {.guid = store.Guid,
            .name = VariableName(AsciiToUnicode(AsciiFromBytes(op.Tail<EFI_IFR_VARSTORE_EFI>()))),
            .attributes = store.Attributes,
            .varStoreId = store.VarStoreId,
            .size = store.Size,
            .efiVarStore = true};
  }
  const auto store = op.As<EFI_IFR_VARSTORE>();
  return {.guid = store.Guid,
          .name = VariableName(AsciiToUnicode(AsciiFromBytes(op.Tail<EFI_IFR_VARSTORE>()))),
          .varStoreId = store.VarStoreId,
          .size = store.Size};
}

bool StandsFor(VariableIndex index, const SETUP_VARIABLE& known, const SETUP_VARIABLE& declared) {
  if (known.guid != declared.guid || known.scratch || known.nameValue != declared.nameValue) {
    return false;
  }
  if (declared.nameValue) {
    return known.varStoreId == declared.varStoreId &&
           (known.handle == declared.handle || !known.handle);
  }
  return known.name == declared.name &&
         (known.handle == declared.handle || index == 0 || IsNvramBackedVariable(index, known) ||
          (!known.handle && known.size == declared.size));
}

void TakeOver(SETUP_VARIABLE& known, const SETUP_VARIABLE& declared) {
  // A package parsed again keeps the name of the value that its variable held, so that the
  // question of that name finds its variable, and the edit cached in it, wherever it now stands.
  if (declared.nameValue && known.handle != declared.handle) known.name.clear();
  known.handle = declared.handle;
  known.varStoreId = declared.varStoreId;
  known.efiVarStore = declared.efiVarStore;
  if (!declared.nameValue) known.size = declared.size;
}

VariableIndex FindOrAddDefaultVariable(const EFI_GUID& formSet) {
  if (const auto known = FindVariableByGuid(formSet)) return *known;
  return AddVariableRecord(
      {.guid = formSet, .name = u"Setup", .attributes = kStoredRuntimeVariable});
}

}  // namespace

bool IsVarStore(IfrOp op) {
  return op.Is(EFI_IFR_VARSTORE_OP, EFI_IFR_VARSTORE_NAME_VALUE_OP, EFI_IFR_VARSTORE_EFI_OP);
}

VarStoreMap::VarStoreMap(HII_HANDLE_ENTRY& entry, const EFI_GUID& formSet)
    : entry_(entry), formSet_(formSet), defaultVariable_(FindOrAddDefaultVariable(formSet)) {}

void VarStoreMap::AddVarStoreVariable(IfrOp varStore) {
  SETUP_VARIABLE declared = ReadVarStore(varStore);
  declared.handle = entry_.handle;
  const auto known = FindVariable([&](VariableIndex index, const SETUP_VARIABLE& variable) {
    return StandsFor(index, variable, declared);
  });
  if (known) TakeOver(SetupVariables()[*known], declared);
  declarations_.push_back({static_cast<EFI_VARSTORE_ID>(declared.varStoreId),
                           known ? *known : AddVariableRecord(declared)});
}

void VarStoreMap::FindOrAddQuestionVariable(SETUP_CONTROL& question) {
  const auto fields = question.ifr.As<EFI_IFR_QUESTION>();
  const uint16_t width =
      std::max<size_t>(GetQuestionExtent(question.ifr), question.standardDefault.size());
  const auto declaration = std::ranges::find_if(
      declarations_, [&](const Declaration& each) { return each.id == fields.VarStoreId; });

  if (fields.VarStoreId != 0 && declaration != declarations_.end()) {
    VariableIndex index = declaration->variable;
    if (SetupVariables()[index].nameValue) {
      index = NameValueVariable(index, fields.VarStoreInfo, width);
    }
    SETUP_VARIABLE& variable = SetupVariables()[index];
    if (index != 0 && (variable.nameValue || variable.efiVarStore)) {
      variable.varStoreInfo = fields.VarStoreInfo;
      if (variable.name.empty()) variable.name = NameFromString(entry_.handle, fields.VarStoreInfo);
    }
    question.variableIndex = index;
  } else if (width == 0) {
    question.variableIndex = defaultVariable_;
  } else if (const auto stored = FindStoredSetupVariable(fields.VarStoreInfo, width);
             stored && fields.VarStoreId == 0) {
    question.variableIndex = *stored;
  } else {
    question.variableIndex = ScratchVariable();
    question.scratchOffset = ScratchOffset(question.questionId, width);
  }
}

// Each named value is a variable of its own. A new parse finds those of the last one again by their
// names, whatever order the questions now have, so that they keep their edits and a save does not
// write a name twice. The varstore's own variable goes to the first name that none of them has.
VariableIndex VarStoreMap::NameValueVariable(VariableIndex declared, EFI_STRING_ID nameId,
                                             uint16_t width) {
  SETUP_VARIABLE named = SetupVariables()[declared];
  named.name = NameFromString(entry_.handle, nameId);
  named.size = width;
  if (named.name.empty()) return declared;

  const auto fromLastParse = [&](VariableIndex index, const SETUP_VARIABLE& variable) {
    return variable.name == named.name && StandsFor(index, variable, named) &&
           std::ranges::count(namedInThisParse_, index) == 0;
  };
  std::optional<VariableIndex> known = FindVariable(fromLastParse);
  if (!known && SetupVariables()[declared].name.empty()) known = declared;
  if (known) SetupVariables()[*known] = named;
  return namedInThisParse_.emplace_back(known ? *known : AddVariableRecord(named));
}

std::optional<VariableIndex> VarStoreMap::FindStoredSetupVariable(uint16_t offset,
                                                                  uint16_t width) const {
  return FindVariable([&](VariableIndex, const SETUP_VARIABLE& variable) {
    return IsSetupVariableOf(variable, formSet_) && FitsInside(offset, width, variable.size);
  });
}

VariableIndex VarStoreMap::ScratchVariable() {
  if (!scratchVariable_) {
    scratchVariable_ = FindVariable([&](VariableIndex, const SETUP_VARIABLE& variable) {
      return variable.scratch && variable.handle == entry_.handle;
    });
  }
  if (!scratchVariable_) {
    scratchVariable_ = AddVariableRecord({.guid = formSet_,
                                          .handle = entry_.handle,
                                          .notWrittenBack = true,
                                          .cacheOnly = true,
                                          .scratch = true});
  }
  return *scratchVariable_;
}

uint16_t VarStoreMap::ScratchOffset(EFI_QUESTION_ID question, uint16_t width) {
  std::vector<ScratchSlot>& slots = entry_.scratchSlots;
  const auto key = [](const ScratchSlot& slot) { return std::pair{slot.question, slot.width}; };
  const auto slot = std::ranges::lower_bound(slots, std::pair{question, width}, {}, key);
  if (slot != slots.end() && key(*slot) == std::pair{question, width}) return slot->offset;

  uint16_t& used = SetupVariables()[ScratchVariable()].size;
  if (!FitsInside(used, width, kNoVarOffset)) return kNoVarOffset;
  slots.insert(slot, {question, width, used});
  return std::exchange(used, used + width);
}

}  // namespace qx
