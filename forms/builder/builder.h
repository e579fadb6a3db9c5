// Merges the setup-data blob with the forms of the HII database into the live lists.
#pragma once

#include <optional>
#include <vector>

#include "forms/ifr/shared_ifr.h"

namespace qx {

// The forms that a running SendForm was asked to show. While it is set, only these are built.
struct SendFormRequest {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<EFI_GUID> formSetGuid;
};
inline std::optional<SendFormRequest> gSendFormRequest;

// Frees an earlier build first. From here on, changes of forms packages are queued.
EFI_STATUS BuildSetupData();

// Points the lists back at the blob, closes the refresh events and stops watching packages.
void FreeBuiltSetupData();

// A copy of the handle's first forms package; none unless that starts with a FORM_SET.
SharedIfr ExportFormsPackage(EFI_HII_HANDLE handle);

}  // namespace qx
