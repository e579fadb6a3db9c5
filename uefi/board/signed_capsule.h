// The board's update capsule: a capsule header, the signature, and the image (our volume).
//
//   0   capsule GUID            16   header size = image offset
//   20  flags                   24   capsule size = file size
//   28  image offset (u16)      30   signature size (u16)
//   32  ECDSA P-256 signature over SHA-256 of the file without these 64 bytes, r and s big-endian
//   96  zeros up to the image offset
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID SIGNED_CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;

#pragma pack(push, 1)
struct SIGNED_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
  uint16_t ImageOffset;
  uint16_t SignatureSize;
  uint8_t Signature[64];
};
#pragma pack(pop)
static_assert(offsetof(SIGNED_CAPSULE_HEADER, CapsuleImageSize) == 24);
static_assert(offsetof(SIGNED_CAPSULE_HEADER, ImageOffset) == 28);
static_assert(offsetof(SIGNED_CAPSULE_HEADER, Signature) == 32);
static_assert(sizeof(SIGNED_CAPSULE_HEADER) == 96);

// Where the capsule tool puts the image: one erase block in, so the volume keeps its alignment.
inline constexpr uint16_t SIGNED_CAPSULE_IMAGE_OFFSET = 0x1000;

// The board's facts in every image: a file whose raw section holds model, version and date, each
// terminated ASCII. The version is four digits.
inline constexpr EFI_GUID FIRMWARE_FACTS_FILE = "6E0F4B3A-2C71-4D58-9A1E-83B5C27D40F6"_guid;
