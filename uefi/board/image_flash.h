// The flash driver that every firmware image carries. The updater loads it out of the chosen image
// and calls it through this protocol; the running firmware's own instance describes the ROM.
#pragma once

#include "uefi/base.h"

// The firmware file that holds the flash driver, in every image.
inline constexpr EFI_GUID IMAGE_FLASH_DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

// Bits of the option word, which callers set to IMAGE_FLASH_OPTIONS_DEFAULT before each call.
inline constexpr uint32_t IMAGE_FLASH_OPTION_READ_BACK = 0x00000001;
inline constexpr uint32_t IMAGE_FLASH_OPTION_PROGRESS = 0x00000100;
inline constexpr uint32_t IMAGE_FLASH_OPTION_VOLUME_ONLY = 0x00040000;
inline constexpr uint32_t IMAGE_FLASH_OPTIONS_DEFAULT =
    IMAGE_FLASH_OPTION_READ_BACK | IMAGE_FLASH_OPTION_PROGRESS | IMAGE_FLASH_OPTION_VOLUME_ONLY;

// The third argument of Verify and Flash: erase blocks between two progress calls.
inline constexpr uint32_t IMAGE_FLASH_PROGRESS_STEP = 16;

// Results of Verify and Flash.
inline constexpr uint32_t IMAGE_FLASH_OK = 0;
inline constexpr uint32_t IMAGE_FLASH_REFUSED = 1;
inline constexpr uint32_t IMAGE_FLASH_WRITE_FAILED = 2;

inline constexpr size_t IMAGE_FLASH_ERROR_TEXT_SIZE = 128;

#pragma pack(push, 1)
// Every text is terminated ASCII. The version, date and model describe the ROM until Verify
// accepts an image, and that image from then on.
struct IMAGE_FLASH_INFO {
  uint8_t Revision;
  // Written by the caller before Verify and Flash: the bytes that the image's buffer holds.
  // Neither call reads beyond it, whatever the image's own header claims.
  uint64_t ImageBufferSize;
  uint8_t Reserved0[16];
  const char* VersionMajor;  // 25
  const char* VersionMinor;  // 33
  uint64_t Reserved1;
  const char* Date;  // 49
  uint32_t Reserved2;
  uint32_t* Options;          // 61
  uint32_t* RemainingBlocks;  // 69: erase blocks still to write, counting down during Flash
  const char* Model;          // 77
  char* ErrorText;            // 85: IMAGE_FLASH_ERROR_TEXT_SIZE bytes, after a failed Flash
};
#pragma pack(pop)
static_assert(offsetof(IMAGE_FLASH_INFO, VersionMajor) == 25);
static_assert(offsetof(IMAGE_FLASH_INFO, VersionMinor) == 33);
static_assert(offsetof(IMAGE_FLASH_INFO, Date) == 49);
static_assert(offsetof(IMAGE_FLASH_INFO, Options) == 61);
static_assert(offsetof(IMAGE_FLASH_INFO, RemainingBlocks) == 69);
static_assert(offsetof(IMAGE_FLASH_INFO, Model) == 77);
static_assert(offsetof(IMAGE_FLASH_INFO, ErrorText) == 85);

using IMAGE_FLASH_PROGRESS = void(EFIAPI*)();

struct IMAGE_FLASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;
  using Self = IMAGE_FLASH_PROTOCOL;

  uint64_t Revision;
  IMAGE_FLASH_INFO* Info;
  // The image is the whole capsule file, from its first byte.
  uint32_t(EFIAPI* Flash)(const void* image, IMAGE_FLASH_PROGRESS progress, uint32_t step);
  uint32_t(EFIAPI* Verify)(const void* image, IMAGE_FLASH_PROGRESS progress, uint32_t step,
                           Self* self);
};
static_assert(offsetof(IMAGE_FLASH_PROTOCOL, Info) == 8);
static_assert(offsetof(IMAGE_FLASH_PROTOCOL, Flash) == 16);
static_assert(offsetof(IMAGE_FLASH_PROTOCOL, Verify) == 24);
