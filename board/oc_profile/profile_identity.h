// What a profile saved on this machine says about it: the reference board and the processor
// family that runs it.
#pragma once

#include "board/oc_profile/profile_file.h"

namespace qx {

OC_PROFILE_IDENTITY CurrentProfileIdentity();

}  // namespace qx
