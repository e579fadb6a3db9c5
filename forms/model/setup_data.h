// The live lists of pages, controls, variables and formsets.
//
// From the driver's start they hold what the blob describes, with pages that have neither handle
// nor controls; BuildSetupData merges the forms of the HII database in. Records never move:
// pointers to them stay good until the next BuildSetupData or FreeBuiltSetupData, also while
// formsets come and go.
#pragma once

#include <deque>
#include <optional>

#include "forms/model/setup_page.h"
#include "resources/string_ids.h"

namespace qx {

// Indexed by page key, variable index and a page's formSetIndex. Records may be changed in place,
// but are added only through the functions below.
std::deque<SETUP_PAGE>& SetupPages();
std::deque<SETUP_VARIABLE>& SetupVariables();
const std::deque<FORMSET_INFO>& SetupFormSets();

// Null for a key or index beyond the list.
SETUP_PAGE* GetPageById(PageKey key);
SETUP_VARIABLE* GetSetupVariable(VariableIndex index);

// All zeros when the page has no row.
EFI_GUID GetFormSetGuid(const SETUP_PAGE& page);

// The first page with a handle, that formset GUID and that form id; one of `preferred` if any.
SETUP_PAGE* FindPageByFormSetAndForm(const EFI_GUID& formSet, EFI_FORM_ID formId,
                                     EFI_HII_HANDLE preferred = nullptr);

// The first page with a handle and that formset GUID.
SETUP_PAGE* FindPageOfFormSet(const EFI_GUID& formSet);

// The question with this id on the page, else the first one on the other pages of its handle.
SETUP_CONTROL* FindQuestion(EFI_QUESTION_ID id, PageKey pageKey);

// The first variable for which `matches(index, variable)` holds.
template <typename Predicate>
std::optional<VariableIndex> FindVariable(Predicate matches) {
  VariableIndex index = 0;
  for (const SETUP_VARIABLE& variable : SetupVariables()) {
    if (matches(index, variable)) return index;
    ++index;
  }
  return std::nullopt;
}

// A variable with this GUID that is called "Setup" or "setup", and the first such one.
bool IsSetupVariableOf(const SETUP_VARIABLE& variable, const EFI_GUID& guid);
std::optional<VariableIndex> FindVariableByGuid(const EFI_GUID& guid);

// The first variable that the handle declared under this varstore id.
std::optional<VariableIndex> FindVariableByVarStoreId(EFI_VARSTORE_ID id, EFI_HII_HANDLE handle);

// Building the lists.

// Points the lists back at the blob.
void ResetSetupData();

// Adds an empty page that has its key; null when no key is left.
SETUP_PAGE* AppendPageRecord();

// Stores a control for a page to list, in a released record if there is one.
SETUP_CONTROL* AppendControlRecord(SETUP_CONTROL control);

// Takes the control's handle away and offers its record for reuse; until then it stays readable.
void ReleaseControlRecord(SETUP_CONTROL& control);

size_t CountControlRecords();

VariableIndex AddVariableRecord(SETUP_VARIABLE variable);

// The row with these values, which is added when there is none.
uint16_t GetFormSetInfoIndex(const FORMSET_INFO& info);

// Whoever changes the handle or the controls of a page says so, for FindQuestion's sake.
void NotePagesChanged();

// Shows one of the driver's strings for a while. Nothing stops: the caller goes on.
void ShowUnrecoverableError(StringId text);

}  // namespace qx
