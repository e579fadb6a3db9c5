// Putting a live value on the screen: a text formatted into a string of a package, in every
// language that the package has, so that whichever language is shown reads it.
#pragma once

#include "runtime/format.h"
#include "uefi/hii.h"

namespace qx {

// The text is cut to the formatting buffer's 1024 units. Returns the HII String protocol's first
// failure: a language whose SetString fails ends the walk, and the rest keep their old text.
EFI_STATUS HiiSetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string text);

template <typename... Arguments>
EFI_STATUS HiiSetFormattedString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                 std::u16string_view format, const Arguments&... arguments) {
  return HiiSetString(handle, id, Format(format, arguments...));
}

}  // namespace qx
