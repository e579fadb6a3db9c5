// UEFI signature lists, the format of the Secure Boot key variables: a walk over them that
// refuses what a key variable may not hold.
#pragma once

#include <optional>
#include <vector>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

inline constexpr size_t kLargestKeyVariable = 0x20000;

inline constexpr EFI_GUID EFI_CERT_X509_GUID = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"_guid;
inline constexpr EFI_GUID EFI_CERT_RSA2048_GUID = "3C5766E8-269C-4E34-AA14-ED776E85B3B6"_guid;

#pragma pack(push, 1)
struct EFI_SIGNATURE_LIST {
  EFI_GUID SignatureType;
  uint32_t SignatureListSize;
  uint32_t SignatureHeaderSize;
  uint32_t SignatureSize;
};
#pragma pack(pop)
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);

// One list as it lies in a variable.
struct SignatureList {
  EFI_SIGNATURE_LIST header;
  ByteView whole;  // Header included.
};

// The lists from the start of the value, up to the first one that does not fit in what remains.
std::vector<SignatureList> SplitSignatureLists(ByteView value);

// How many signatures the lists hold. EFI_SECURITY_VIOLATION for a type that a key variable may
// not have, a size out of bounds, a signature header, or a signature size of 0; bytes behind the
// last whole list are let be.
EFI_STATUS CountSignatureListEntries(const uint8_t* data, size_t size, size_t* count);

}  // namespace qx
