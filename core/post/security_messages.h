// Tells the user that Secure Boot has refused an image. Other statuses show nothing.
#pragma once

#include "uefi/base.h"

namespace qx {

void ShowSecurityViolationBox(EFI_STATUS status);
void ShowSecurityViolationOrDeniedBox(EFI_STATUS status);

}  // namespace qx
