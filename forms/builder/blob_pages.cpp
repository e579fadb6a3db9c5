#include "forms/builder/blob_pages.h"

#include <algorithm>

#include "forms/builder/package_parser.h"
#include "forms/builder/question_defaults.h"
#include "forms/builder/root_page.h"
#include "forms/controls/refresh_events.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_blob.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

// The blob's root controls give their places in an imagined package: a FORM_SET without class
// GUIDs, then one REF for each top-level page.
constexpr size_t kFirstRootRefOffset =
    sizeof(EFI_HII_PACKAGE_HEADER) + offsetof(EFI_IFR_FORM_SET, FirstClassGuid);
constexpr size_t kRootRefLength = offsetof(EFI_IFR_REF, QuestionId);

// For each page of the blob, the first entry whose formset has that form, or null.
std::vector<HII_HANDLE_ENTRY*> FindOwners(const SetupBlob& blob) {
  std::vector<HII_HANDLE_ENTRY*> owners(blob.pages.size());
  for (HII_HANDLE_ENTRY& entry : gHiiHandleEntries) {
    const FORMSET_INFO info = ReadFormSetClass(entry.package.FormSet());
    std::vector<EFI_FORM_ID> forms;
    for (const IfrOp op : entry.package.FormSet().Scope()) {
      if (IsForm(op)) forms.push_back(EFI_FORM_ID{op.As<EFI_IFR_FORM>().FormId});
    }
    std::ranges::sort(forms);
    for (size_t index = 1; index < blob.pages.size(); ++index) {
      const SETUP_PAGE& page = blob.pages[index].record;
      if (!owners[index] && page.formSetIndex < blob.formSets.size() &&
          blob.formSets[page.formSetIndex].info == info &&
          std::ranges::binary_search(forms, page.formId)) {
        owners[index] = &entry;
        entry.inBlob = true;
      }
    }
  }
  return owners;
}

bool IsOutOfDate(const SetupBlob& blob, const SETUP_PAGE& page, const HII_HANDLE_ENTRY& owner) {
  const FORMSET_INFO& info = blob.formSets[page.formSetIndex].info;
  return std::any_of(blob.formSets.begin() + 1, blob.formSets.end(), [&](const BlobFormSet& row) {
    return row.info == info && row.packageLength != owner.package.View().size();
  });
}

void BindControl(SETUP_CONTROL& control, const BlobControl& stored, const HII_HANDLE_ENTRY& owner) {
  control.handle = owner.handle;
  control.ifrBytes = owner.package;
  if (stored.ifrOffset != 0) control.ifr = owner.package.At(stored.ifrOffset);
  if (stored.conditionDistance != 0) {
    control.condition = owner.package.At(stored.ifrOffset + stored.conditionDistance);
  }
  if (control.ifr.Is(EFI_IFR_CHECKBOX_OP)) control.type = GetCheckboxControlType(control.ifr);
  RegisterRefreshEventGroup(control);

  SETUP_VARIABLE* variable = GetSetupVariable(control.variableIndex);
  if (variable && !variable->handle) variable->handle = owner.handle;
}

SETUP_PAGE* CopyPage(const BlobPage& stored, const HII_HANDLE_ENTRY* owner) {
  SETUP_PAGE* page = AppendPageRecord();
  if (!page) return nullptr;
  const PageKey key = page->key;
  *page = stored.record;
  page->key = key;
  page->handle = owner ? owner->handle : nullptr;
  for (const BlobControl& storedControl : stored.controls) {
    SETUP_CONTROL* control = AppendControlRecord(storedControl.record);
    control->pageKey = key;
    if (owner) BindControl(*control, storedControl, *owner);
    page->controls.push_back(control);
  }
  return page;
}

// Gives the root page's links the titles of the formsets that they lead to.
void BindRootControls(const SetupBlob& blob, const std::vector<HII_HANDLE_ENTRY*>& owners) {
  const std::vector<BlobControl>& stored = blob.pages[kRootPageKey].controls;
  size_t links = 0;
  size_t refOffset = kFirstRootRefOffset;
  for (size_t index = 1; index < blob.pages.size(); ++index) {
    if (blob.pages[index].record.parentKey != kRootPageKey) continue;
    ++links;
    if (!owners[index]) continue;
    const auto formSet = owners[index]->package.FormSet().As<EFI_IFR_FORM_SET>();
    for (size_t position = 0; position < stored.size(); ++position) {
      SETUP_CONTROL& control = *SetupPages()[kRootPageKey].controls[position];
      control.valid = false;
      if (stored[position].ifrOffset == refOffset) {
        control.ifrBytes = SynthesizeRef(formSet.FormSetTitle, formSet.Help);
        control.ifr = control.ifrBytes.At(0);
      } else if (control.type != CONTROL_TYPE::None) {
        continue;
      }
      control.handle = owners[index]->handle;
    }
    refOffset += kRootRefLength;
  }
  StartRootLinks(links);
}

// The blob numbers its pages by its own order, which pages that were parsed instead have upset.
void RenumberKeys(const SetupBlob& blob, const std::vector<HII_HANDLE_ENTRY*>& owners,
                  const std::vector<SETUP_PAGE*>& copies) {
  const auto liveKey = [&](PageKey blobKey, PageKey missing) {
    if (blobKey >= copies.size()) return missing;
    const SETUP_PAGE* page = copies[blobKey];
    if (!page && owners[blobKey]) {
      const SETUP_PAGE& stored = blob.pages[blobKey].record;
      page =
          FindPageByFormSetAndForm(GetFormSetGuid(stored), stored.formId, owners[blobKey]->handle);
    }
    return page ? page->key : missing;
  };
  for (size_t index = 0; index < copies.size(); ++index) {
    if (!copies[index]) continue;
    copies[index]->parentKey = liveKey(copies[index]->parentKey, kRootPageKey);
    for (size_t position = 0; position < blob.pages[index].controls.size(); ++position) {
      PageKey& target = copies[index]->controls[position]->targetPageKey;
      target = liveKey(target, kNoPageKey);
    }
  }
}

}  // namespace

void AddBlobPages() {
  const SetupBlob& blob = GetSetupBlob();
  if (blob.pages.empty()) {
    AppendPageRecord();
    StartRootLinks(0);
    return;
  }
  const std::vector<HII_HANDLE_ENTRY*> owners = FindOwners(blob);
  std::vector<SETUP_PAGE*> copies(blob.pages.size());
  copies[kRootPageKey] = CopyPage(blob.pages[kRootPageKey], nullptr);
  BindRootControls(blob, owners);

  for (size_t index = 1; index < blob.pages.size(); ++index) {
    HII_HANDLE_ENTRY* owner = owners[index];
    if (owner && IsOutOfDate(blob, blob.pages[index].record, *owner)) {
      if (!owner->parsed) ParseHandleEntry(*owner);
      continue;
    }
    if (owner) owner->parsed = true;
    copies[index] = CopyPage(blob.pages[index], owner);
    if (copies[index]) AddMainPageRootLink(*copies[index]);
  }
  RenumberKeys(blob, owners, copies);
  NotePagesChanged();
}

}  // namespace qx
