#include "forms/builder/formset_title.h"

#include <algorithm>

#include "forms/builder/handle_entry.h"

namespace qx {

Result<FormSetTitleIds> GetFormSetTitleIds(EFI_HII_HANDLE handle) {
  const auto entry = std::ranges::find(gHiiHandleEntries, handle, &HII_HANDLE_ENTRY::handle);
  if (entry == gHiiHandleEntries.end()) return Failure{EFI_INVALID_PARAMETER};
  const auto formSet = entry->package.FormSet().As<EFI_IFR_FORM_SET>();
  return FormSetTitleIds{formSet.FormSetTitle, formSet.Help};
}

}  // namespace qx
