// Reads the image of a variable store in the "NVAR" record format, in which the defaults are kept.
// A named record may be followed by newer values, each linked from the one before.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

// The variable's newest value, which points into the image. Damaged records are passed over.
std::optional<ByteView> NvarGetVariable(ByteView image, std::u16string_view name,
                                        const EFI_GUID& guid);

}  // namespace qx
