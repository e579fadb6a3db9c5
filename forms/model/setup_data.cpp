#include "forms/model/setup_data.h"

#include <algorithm>

#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_blob.h"

namespace qx {
namespace {

constexpr size_t kReportedVariableCount = 300;

struct QuestionEntry {
  uintptr_t handle;
  EFI_QUESTION_ID id;
  PageKey pageKey;
  uint32_t position;

  // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted comparison.
  friend auto operator<=>(const QuestionEntry&, const QuestionEntry&) = default;
};

SetupBlob gBlob;
std::deque<SETUP_PAGE> gPages;
std::deque<SETUP_CONTROL> gControls;
std::deque<SETUP_VARIABLE> gVariables;
std::deque<FORMSET_INFO> gFormSets;

// Oldest first, so that a formset which comes back unchanged gets its own records again.
std::deque<SETUP_CONTROL*> gReleasedControls;

// Sorted, and made when it is first needed after a change.
std::optional<std::vector<QuestionEntry>> gQuestionIndex;

// Rules and reset buttons keep ids of another kind in the same field.
bool HasQuestionId(const SETUP_CONTROL& control) {
  return !control.IsCheck() && control.type != CONTROL_TYPE::Rule &&
         control.type != CONTROL_TYPE::ResetButton;
}

std::vector<QuestionEntry> IndexQuestions() {
  std::vector<QuestionEntry> index;
  for (const SETUP_PAGE& page : gPages) {
    if (!page.handle) continue;
    for (uint32_t position = 0; position < page.controls.size(); ++position) {
      const SETUP_CONTROL& control = *page.controls[position];
      if (!HasQuestionId(control)) continue;
      index.push_back(
          {reinterpret_cast<uintptr_t>(page.handle), control.questionId, page.key, position});
    }
  }
  std::sort(index.begin(), index.end());
  return index;
}

// The question's first entry on `firstKey` or a later page.
const QuestionEntry* FindEntry(EFI_HII_HANDLE handle, EFI_QUESTION_ID id, PageKey firstKey) {
  if (!gQuestionIndex) gQuestionIndex = IndexQuestions();
  const QuestionEntry wanted{reinterpret_cast<uintptr_t>(handle), id, firstKey, 0};
  const auto found = std::lower_bound(gQuestionIndex->begin(), gQuestionIndex->end(), wanted);
  const bool matches =
      found != gQuestionIndex->end() && found->handle == wanted.handle && found->id == id;
  return matches ? &*found : nullptr;
}

}  // namespace

void InstallSetupBlob(SetupBlob blob) {
  gBlob = std::move(blob);
  ResetSetupData();
}

const SetupBlob& GetSetupBlob() {
  return gBlob;
}

std::deque<SETUP_PAGE>& SetupPages() {
  return gPages;
}

std::deque<SETUP_VARIABLE>& SetupVariables() {
  return gVariables;
}

const std::deque<FORMSET_INFO>& SetupFormSets() {
  return gFormSets;
}

SETUP_PAGE* GetPageById(PageKey key) {
  return key < gPages.size() ? &gPages[key] : nullptr;
}

SETUP_VARIABLE* GetSetupVariable(VariableIndex index) {
  return index < gVariables.size() ? &gVariables[index] : nullptr;
}

EFI_GUID GetFormSetGuid(const SETUP_PAGE& page) {
  return page.formSetIndex < gFormSets.size() ? gFormSets[page.formSetIndex].guid : EFI_GUID{};
}

SETUP_PAGE* FindPageByFormSetAndForm(const EFI_GUID& formSet, EFI_FORM_ID formId,
                                     EFI_HII_HANDLE preferred) {
  SETUP_PAGE* first = nullptr;
  for (SETUP_PAGE& page : gPages) {
    if (!page.handle || page.formId != formId || GetFormSetGuid(page) != formSet) continue;
    if (!preferred || page.handle == preferred) return &page;
    if (!first) first = &page;
  }
  return first;
}

SETUP_PAGE* FindPageOfFormSet(const EFI_GUID& formSet) {
  for (SETUP_PAGE& page : gPages) {
    if (page.handle && GetFormSetGuid(page) == formSet) return &page;
  }
  return nullptr;
}

SETUP_CONTROL* FindQuestion(EFI_QUESTION_ID id, PageKey pageKey) {
  const SETUP_PAGE* page = GetPageById(pageKey);
  if (!page || !page->handle) return nullptr;
  const QuestionEntry* entry = FindEntry(page->handle, id, pageKey);
  if (!entry || entry->pageKey != pageKey) entry = FindEntry(page->handle, id, kRootPageKey);
  return entry ? gPages[entry->pageKey].controls[entry->position] : nullptr;
}

bool IsSetupVariableOf(const SETUP_VARIABLE& variable, const EFI_GUID& guid) {
  return variable.guid == guid && (variable.name == u"Setup" || variable.name == u"setup");
}

std::optional<VariableIndex> FindVariableByGuid(const EFI_GUID& guid) {
  return FindVariable([&](VariableIndex, const SETUP_VARIABLE& variable) {
    return IsSetupVariableOf(variable, guid);
  });
}

std::optional<VariableIndex> FindVariableByVarStoreId(EFI_VARSTORE_ID id, EFI_HII_HANDLE handle) {
  return FindVariable([&](VariableIndex, const SETUP_VARIABLE& variable) {
    return variable.varStoreId == id && variable.handle == handle && !variable.scratch;
  });
}

void ResetSetupData() {
  gPages.clear();
  gControls.clear();
  gReleasedControls.clear();
  gFormSets.clear();
  gVariables.assign(gBlob.variables.begin(), gBlob.variables.end());
  for (const BlobFormSet& formSet : gBlob.formSets) gFormSets.push_back(formSet.info);
  for (const BlobPage& page : gBlob.pages) gPages.push_back(page.record);
  NotePagesChanged();
}

SETUP_PAGE* AppendPageRecord() {
  if (gPages.size() >= kNoPageKey) return nullptr;
  SETUP_PAGE& page = gPages.emplace_back();
  page.key = static_cast<PageKey>(gPages.size() - 1);
  NotePagesChanged();
  return &page;
}

SETUP_CONTROL* AppendControlRecord(SETUP_CONTROL control) {
  NotePagesChanged();
  if (gReleasedControls.empty()) return &gControls.emplace_back(std::move(control));
  SETUP_CONTROL* record = gReleasedControls.front();
  gReleasedControls.pop_front();
  *record = std::move(control);
  return record;
}

void ReleaseControlRecord(SETUP_CONTROL& control) {
  control.handle = nullptr;
  gReleasedControls.push_back(&control);
  NotePagesChanged();
}

size_t CountControlRecords() {
  return gControls.size() - gReleasedControls.size();
}

VariableIndex AddVariableRecord(SETUP_VARIABLE variable) {
  if (variable.name.size() > kMaxVariableNameLength) variable.name.resize(kMaxVariableNameLength);
  gVariables.push_back(std::move(variable));
  if (gVariables.size() >= kReportedVariableCount) {
    ShowUnrecoverableError(StringId::TooManyVariables);
  }
  return static_cast<VariableIndex>(gVariables.size() - 1);
}

uint16_t GetFormSetInfoIndex(const FORMSET_INFO& info) {
  const size_t index = std::find(gFormSets.begin(), gFormSets.end(), info) - gFormSets.begin();
  if (index == gFormSets.size()) gFormSets.push_back(info);
  return static_cast<uint16_t>(index);
}

void NotePagesChanged() {
  gQuestionIndex.reset();
}

bool IsNvramBackedVariable(VariableIndex index, const SETUP_VARIABLE& variable) {
  // The engine's own variables have fixed places in every blob.
  constexpr std::pair<VariableIndex, VariableIndex> kOwnRanges[] = {{1, 15}, {22, 25}, {47, 54}};
  return variable.efiVarStore || std::ranges::any_of(kOwnRanges, [index](const auto& range) {
           return index >= range.first && index <= range.second;
         });
}

uint16_t IfrGetVarOffset(const SETUP_CONTROL& control) {
  if (control.scratchOffset) return *control.scratchOffset;
  const SETUP_VARIABLE* variable = GetSetupVariable(control.variableIndex);
  if (!IsQuestion(control.ifr) || (variable && variable->nameValue)) return 0;
  return control.ifr.As<EFI_IFR_QUESTION>().VarStoreInfo;
}

}  // namespace qx
