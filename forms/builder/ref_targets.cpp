#include "forms/builder/ref_targets.h"

#include "core/strings/hii_strings.h"
#include "forms/model/form_drivers.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

// The page with this form id among those of the driver that the string names, else its first page.
const SETUP_PAGE* FindPageOfDevice(const SETUP_CONTROL& control, EFI_STRING_ID devicePath,
                                   std::optional<EFI_FORM_ID> formId) {
  const auto text = HiiGetStringCurrentLanguage(control.handle, devicePath);
  const std::vector<SETUP_PAGE*> pages = FindPagesOfDevice(text.value_or(u""));
  for (const SETUP_PAGE* page : pages) {
    if (page->formId == formId) return page;
  }
  return pages.empty() ? nullptr : pages.front();
}

// Parents have to lead up to the root, so a link back to an ancestor changes nothing.
void Adopt(const SETUP_PAGE& parent, SETUP_PAGE& child) {
  const SETUP_PAGE* ancestor = &parent;
  for (size_t steps = SetupPages().size(); ancestor && ancestor->key != kRootPageKey; --steps) {
    if (ancestor == &child || steps == 0) return;
    ancestor = GetPageById(ancestor->parentKey);
  }
  child.parentKey = parent.key;
}

// A REF without a form id has its destination as its default value.
void ResolveValueRef(const SETUP_PAGE& page, SETUP_CONTROL& control) {
  if (control.standardDefault.size() != sizeof(EFI_HII_REF)) return;
  const auto ref = RecordFrom<EFI_HII_REF>(control.standardDefault);
  const EFI_GUID formSet = ref.FormSetGuid;
  const SETUP_PAGE* target = nullptr;
  if (ref.DevicePath != 0) {
    target = FindPageOfDevice(control, ref.DevicePath, std::nullopt);
  } else if (formSet != EFI_GUID{}) {
    target = FindPageByFormSetAndForm(formSet, ref.FormId, page.handle);
  }
  const SETUP_CONTROL* question = target ? FindQuestion(ref.QuestionId, target->key) : nullptr;
  const bool found = question && question->pageKey == target->key;
  control.targetPageKey = found ? target->key : page.key;
  control.targetQuestionId = found ? ref.QuestionId : 0;
}

void ResolveRefTarget(const SETUP_PAGE& page, SETUP_CONTROL& control) {
  const size_t length = control.ifr.Length();
  if (length <= offsetof(EFI_IFR_REF, FormId)) return ResolveValueRef(page, control);
  if (length <= offsetof(EFI_IFR_REF, QuestionId)) return;

  const auto ref = control.ifr.As<EFI_IFR_REF>();
  const EFI_GUID formSet = ref.FormSetId;
  control.targetQuestionId = ref.QuestionId;
  SETUP_PAGE* target =
      formSet != EFI_GUID{} ? FindPageByFormSetAndForm(formSet, ref.FormId, page.handle) : nullptr;
  if (target) {
    Adopt(page, *target);
  } else {
    target = FindPageByFormSetAndForm(GetFormSetGuid(page), ref.FormId, page.handle);
  }
  if (target) control.targetPageKey = target->key;

  if (ref.DevicePath != 0) {
    const SETUP_PAGE* ofDevice = FindPageOfDevice(control, ref.DevicePath, EFI_FORM_ID{ref.FormId});
    control.targetPageKey = ofDevice ? ofDevice->key : page.key;
  }
}

}  // namespace

void ResolveRefTargets() {
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    for (SETUP_CONTROL* control : page.controls) {
      if (control->ifr.Is(EFI_IFR_REF_OP)) ResolveRefTarget(page, *control);
    }
  }
}

}  // namespace qx
