#include "board/oc_profile/profile_identity.h"

#include "runtime/hardware.h"

namespace qx {
namespace {

constexpr uint32_t kCpuidSignatureLeaf = 1;
constexpr uint32_t kSteppingMask = 0x0000000F;

// The reference board's identity, which a profile of another board does not carry.
constexpr EFI_GUID kReferenceBoardId = "E5A7C1D3-4B62-4F8E-9A07-3C1D5B8F2E64"_guid;

}  // namespace

OC_PROFILE_IDENTITY CurrentProfileIdentity() {
  return {kReferenceBoardId, hardware::Cpuid(kCpuidSignatureLeaf).eax & ~kSteppingMask};
}

}  // namespace qx
