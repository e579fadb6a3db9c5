// The firmware-update capsule that an earlier boot handed over in memory, for the flash updater.
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "runtime/variable.h"

namespace qx {

// The capsule header that a capsule may carry in front of its image, unless "FwUpdCapGuid" names
// another.
inline constexpr EFI_GUID kUpdateCapsuleGuid = "BCC25DD6-AFA3-5269-98CC-4F5A48152086"_guid;
// What the image itself starts with.
inline constexpr EFI_GUID kUpdateImageGuid = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;
inline constexpr VariableId kUpdateCapsuleGuidVariable{u"FwUpdCapGuid",
                                                       "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid};

// The update image in one capsule's bytes: past the capsule header when it starts with
// `capsuleGuid`, and only when the image's own size fits in what is left. A capsule too short for
// a header it is read for, or whose header size passes its end, holds none.
std::optional<ByteView> FindUpdateImage(ByteView capsule, const EFI_GUID& capsuleGuid);

// The first capsule of the HOB list that holds an update image. Both outputs stay as they are when
// none does.
void FindFirmwareUpdateCapsule(const uint8_t** image, size_t* size);

}  // namespace qx
