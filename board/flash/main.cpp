// The board's flash driver. It installs IMAGE_FLASH_PROTOCOL, which checks a signed capsule and
// writes its volume over ours in the flash part; the variable store and the platform that follow
// our volume in the chip are out of its reach.
#include "board/flash/cfi_flash.h"
#include "board/flash/image_check.h"
#include "build_settings.h"
#include "runtime/firmware_facts.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/image_flash.h"
#include "uefi/board/signed_capsule.h"
#include "update_public_key.h"

namespace qx {
namespace {

using flash::ImageFault;

constexpr uint8_t kInfoRevision = 1;
constexpr size_t kVersionPartSize = 2;
constexpr uint32_t kDriverRevision = 0x00010000;
constexpr size_t kBlocks = flash::kVolumeSize / flash::kEraseBlockSize;

// Texts that the info block points to; they describe the ROM until an image is accepted.
struct SHOWN_FACTS {
  std::string model = UnicodeToAscii(settings::kBoardModel);
  std::string versionMajor;
  std::string versionMinor;
  std::string date;
};

SHOWN_FACTS gShown;
uint32_t gOptions = IMAGE_FLASH_OPTIONS_DEFAULT;
uint32_t gRemaining = 0;
char gErrorText[IMAGE_FLASH_ERROR_TEXT_SIZE] = "";
IMAGE_FLASH_INFO gInfo{};

void Show(const flash::IMAGE_FACTS& facts) {
  gShown.versionMajor = facts.version.substr(0, kVersionPartSize);
  gShown.versionMinor = facts.version.substr(kVersionPartSize);
  gShown.date = facts.date;
  gInfo.VersionMajor = gShown.versionMajor.c_str();
  gInfo.VersionMinor = gShown.versionMinor.c_str();
  gInfo.Date = gShown.date.c_str();
  gInfo.Model = gShown.model.c_str();
}

void SetError(std::string_view text) {
  const size_t length = std::min(text.size(), sizeof gErrorText - 1);
  std::memcpy(gErrorText, text.data(), length);
  gErrorText[length] = '\0';
}

flash::IMAGE_VERDICT Check(const void* image) {
  if (!image) return {};
  const ByteView file(static_cast<const uint8_t*>(image), gInfo.ImageBufferSize);
  return flash::CheckImage(file, flash::kUpdatePublicKey, gShown.model);
}

// Erases and writes one block after the other, then reads the whole volume back.
uint32_t WriteVolume(ByteView volume, IMAGE_FLASH_PROGRESS progress, uint32_t step) {
  const bool reporting = progress && (gOptions & IMAGE_FLASH_OPTION_PROGRESS) && step != 0;
  gRemaining = kBlocks;
  for (size_t block = 0; block < kBlocks; ++block) {
    const size_t offset = block * flash::kEraseBlockSize;
    if (!flash::EraseBlock(offset)) {
      SetError(FormatAscii("Erasing the flash failed at %x.", offset));
      return IMAGE_FLASH_WRITE_FAILED;
    }
    if (!flash::WriteBlock(offset, volume.subspan(offset, flash::kEraseBlockSize))) {
      SetError(FormatAscii("Writing the flash failed at %x.", offset));
      return IMAGE_FLASH_WRITE_FAILED;
    }
    gRemaining = static_cast<uint32_t>(kBlocks - block - 1);
    if (reporting && (gRemaining % step == 0)) progress();
  }
  if ((gOptions & IMAGE_FLASH_OPTION_READ_BACK) && !flash::Holds(0, volume)) {
    SetError("The flash does not read back as written.");
    return IMAGE_FLASH_WRITE_FAILED;
  }
  return IMAGE_FLASH_OK;
}

uint32_t EFIAPI Flash(const void* image, IMAGE_FLASH_PROGRESS progress, uint32_t step) {
  const auto verdict = Check(image);
  if (verdict.fault != ImageFault::None) {
    SetError("The image is not a signed firmware image of this board.");
    return IMAGE_FLASH_REFUSED;
  }
  if (!(gOptions & IMAGE_FLASH_OPTION_VOLUME_ONLY)) {
    SetError("Only the firmware volume can be written.");
    return IMAGE_FLASH_REFUSED;
  }
  return WriteVolume(verdict.volume, progress, step);
}

uint32_t EFIAPI Verify(const void* image, IMAGE_FLASH_PROGRESS, uint32_t, IMAGE_FLASH_PROTOCOL*) {
  const auto verdict = Check(image);
  if (verdict.fault != ImageFault::None) return IMAGE_FLASH_REFUSED;
  Show(verdict.facts);
  gRemaining = kBlocks;
  return IMAGE_FLASH_OK;
}

IMAGE_FLASH_PROTOCOL gProtocol{kDriverRevision, &gInfo, Flash, Verify};

// The running ROM's own facts, from its facts file.
void ShowRunningFirmware() {
  Show(RunningRomFacts({gShown.model, settings::kFirmwareVersion, settings::kFirmwareDate}));
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  gInfo.Revision = kInfoRevision;
  gInfo.Options = &gOptions;
  gInfo.RemainingBlocks = &gRemaining;
  gInfo.ErrorText = gErrorText;
  gRemaining = kBlocks;
  ShowRunningFirmware();
  return InstallProtocol(image, gProtocol);
}

}  // namespace qx
