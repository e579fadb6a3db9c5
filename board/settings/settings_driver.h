// The board's settings driver. It creates the settings variables on a blank store and publishes the
// forms of board/settings/forms/, whose setup-data blob QX Setup carries.
#pragma once

#include <string>

#include "uefi/hii.h"

namespace qx {

EFI_STATUS StartSettingsDriver();

// Replaces one of the forms' strings in every language.
void SetFormText(EFI_STRING_ID id, const std::u16string& text);

}  // namespace qx
