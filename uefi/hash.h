// Hash protocol: digests computed by the firmware, as its crypto module publishes them.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID EFI_HASH_ALGORITHM_SHA256_GUID =
    "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;

inline constexpr size_t kSha256DigestSize = 32;
using EFI_SHA256_HASH = uint8_t[kSha256DigestSize];

// Points to the caller's buffer for the algorithm's digest.
union EFI_HASH_OUTPUT {
  uint8_t* Md5Hash;
  uint8_t* Sha1Hash;
  uint8_t* Sha224Hash;
  EFI_SHA256_HASH* Sha256Hash;
  uint8_t* Sha384Hash;
  uint8_t* Sha512Hash;
};

struct EFI_HASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5F87BA17-957D-433D-9E15-C0E7C8798899"_guid;
  using Self = EFI_HASH_PROTOCOL;

  EFI_STATUS(EFIAPI* GetHashSize)(const Self* self, const EFI_GUID* algorithm, size_t* size);
  EFI_STATUS(EFIAPI* Hash)
  (const Self* self, const EFI_GUID* algorithm, BOOLEAN extend, const uint8_t* message,
   uint64_t size, EFI_HASH_OUTPUT* hash);
};
