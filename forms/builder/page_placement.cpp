#include "forms/builder/page_placement.h"

#include <algorithm>

#include "forms/model/setup_data.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

struct Form {
  EFI_GUID formSet;
  EFI_FORM_ID id;

  friend constexpr bool operator==(const Form&, const Form&) = default;
};

constexpr Form kTopForms[] = {
    {kBoardFormSetGuid, kPinboardFormId}, {kBoardFormSetGuid, kMainFormId},
    {kBoardFormSetGuid, kTuningFormId},   {kBoardFormSetGuid, kAdvancedFormId},
    {kBoardFormSetGuid, kMonitorFormId},  {kBoardFormSetGuid, kBootFormId},
    {kBoardFormSetGuid, kToolsFormId},    {kBoardFormSetGuid, kExitFormId},
};

// Another driver's formset whose page of form id 0 setup keeps hidden.
constexpr EFI_GUID kHiddenFormSetGuid = "941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid;
constexpr EFI_FORM_ID kHiddenFormSetForm = 0;

constexpr Form kHiddenForms[] = {
    {kBoardFormSetGuid, kRootFormId},
    {kBoardFormSetGuid, kHiddenFormId},
    {kHiddenFormSetGuid, kHiddenFormSetForm},
};

}  // namespace

void ProcessBootFlow() {
  for (SETUP_PAGE& page : SetupPages()) {
    const Form form{GetFormSetGuid(page), page.formId};
    if (std::ranges::count(kTopForms, form) != 0) page.parentKey = kRootPageKey;
    if (std::ranges::count(kHiddenForms, form) != 0) {
      page.hidden = true;
      page.unplaced = false;
    }
  }
}

}  // namespace qx
