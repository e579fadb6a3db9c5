#include "forms/builder/root_page.h"

#include <algorithm>

#include "forms/model/setup_data.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

constexpr EFI_FORM_ID kMainForms[] = {kPinboardFormId, kMainFormId, kTuningFormId, kAdvancedFormId,
                                      kMonitorFormId,  kBootFormId, kToolsFormId,  kExitFormId};

// The gap in front of the link that follows this many is twice as wide.
constexpr size_t kLinksBeforeWideGap = 7;

size_t gRootLinkCount = 0;

// The root page's first control serves as the gap between links; on an empty root page the gap is
// a record of its own, listed as the first gap.
void AddRootLink(EFI_HII_HANDLE handle, PageKey target, const SharedIfr& ref) {
  std::vector<SETUP_CONTROL*>& controls = SetupPages()[kRootPageKey].controls;
  SETUP_CONTROL* const gap = controls.empty() ? AppendControlRecord({}) : controls.front();
  controls.insert(controls.end(), gRootLinkCount == kLinksBeforeWideGap ? 2 : 1, gap);
  controls.push_back(AppendControlRecord({.handle = handle,
                                          .type = CONTROL_TYPE::Submenu,
                                          .targetPageKey = target,
                                          .valid = true,
                                          .ifr = ref.At(0),
                                          .ifrBytes = ref}));
  ++gRootLinkCount;
}

}  // namespace

void StartRootLinks(size_t blobLinks) {
  gRootLinkCount = blobLinks;
}

SharedIfr SynthesizeRef(EFI_STRING_ID prompt, EFI_STRING_ID help) {
  constexpr uint8_t kLength = offsetof(EFI_IFR_REF, QuestionId);
  EFI_IFR_REF ref{};
  ref.Question.Header = {EFI_IFR_REF_OP, kLength};
  ref.Question.Prompt = prompt;
  ref.Question.Help = help;
  return SharedIfr(Buffer::Copy(BytesOf(ref).first(kLength)));
}

void AddMainPageRootLink(const SETUP_PAGE& page) {
  if (GetFormSetGuid(page) == kBoardFormSetGuid && std::ranges::count(kMainForms, page.formId)) {
    AddRootLink(page.handle, page.key, SynthesizeRef(page.title, 0));
  }
}

void AddFormSetRootLink(EFI_HII_HANDLE handle, PageKey topPage) {
  for (SETUP_CONTROL* link : SetupPages()[kRootPageKey].controls) {
    if (link->handle == handle && link->valid && !link->ifr) {
      link->targetPageKey = topPage;
      return;
    }
  }
  AddRootLink(handle, topPage, {});
}

}  // namespace qx
