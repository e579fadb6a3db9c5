// Runs the updater's flash steps on the capsules of its own drive, in the order of kCapsules:
// each is prepared (its flash driver loaded), verified and, whatever the verdicts, given to the
// flash driver that is installed then, whose own check must refuse what Verify refused. An image
// that is written resets the machine.

#include "board/flash/cfi_flash.h"
#include "board/flash/image_check.h"
#include "runtime/debug.h"
#include "runtime/file.h"
#include "runtime/hob.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/loaded_image.h"
#include "update/flash_image.h"

namespace qx {
namespace {

constexpr const char16_t* kCapsules[] = {u"tampered.cap", u"truncated.cap", u"unsigned.cap",
                                         u"wrong-key.cap", u"newer.cap"};
constexpr size_t kErrorTextSize = 256;

// The chip behind our volume: the variable store and the platform.
constexpr uint64_t kRestOfFlash = 0xFFC00000;
constexpr size_t kRestOfFlashSize = 4u << 20;

uint64_t RestOfFlashDigest() {
  const auto* bytes = reinterpret_cast<const volatile uint8_t*>(kRestOfFlash);
  uint64_t digest = 0xCBF29CE484222325;  // FNV-1a
  for (size_t i = 0; i < kRestOfFlashSize; ++i) digest = (digest ^ bytes[i]) * 0x100000001B3;
  return digest;
}

void WriteBare(EFI_HANDLE drive) {
  auto file = File::Open(drive, u"bare.cap");
  if (!file) return;
  auto image = file->ReadAll();
  if (!image || image->size() < SIGNED_CAPSULE_IMAGE_OFFSET + flash::kVolumeSize) return;
  const ByteView volume = ByteView(*image).subspan(SIGNED_CAPSULE_IMAGE_OFFSET);
  DebugPrint("flash: bare start\n");
  bool good = true;
  for (size_t offset = 0; good && offset < flash::kVolumeSize; offset += flash::kEraseBlockSize) {
    good = flash::EraseBlock(offset) &&
           flash::WriteBlock(offset, volume.subspan(offset, flash::kEraseBlockSize));
  }
  DebugPrint("flash: bare %a\n", good ? "written" : "failed");
}

void Try(EFI_HANDLE drive, const char16_t* name) {
  auto file = File::Open(drive, name);
  if (!file) return;
  auto image = file->ReadAll();
  if (!image) return;
  const std::string label = UnicodeToAscii(name);
  const EFI_STATUS prepared = PrepareFlashImage(*image);
  const EFI_STATUS verified = VerifyFlashImage(*image, LocateProtocol<IMAGE_FLASH_PROTOCOL>());
  DebugPrint("flash: %a prepared %r verified %r\n", label.c_str(), prepared, verified);
  const uint64_t before = RestOfFlashDigest();
  std::array<char16_t, kErrorTextSize> error{};
  const EFI_STATUS flashed = FlashImage(*image, error);
  const bool untouched = RestOfFlashDigest() == before;
  DebugPrint("flash: %a flashed %r, rest of flash %a\n", label.c_str(), flashed,
             untouched ? "untouched" : "changed");
  if (EFI_ERROR(flashed)) return;
  BeginResetAfterFlash();
  ResetAfterFlash();
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (!loaded) return EFI_NOT_FOUND;
  const auto* running = LocateProtocol<IMAGE_FLASH_PROTOCOL>();
  if (running) {
    DebugPrint("flash: running %a%a\n", running->Info->VersionMajor, running->Info->VersionMinor);
  }
  const auto* capsule = GetNextCapsuleHob(GetHobList());
  DebugPrint("flash: boot mode %x, capsule of %lu bytes\n",
             GetBootMode().value_or(BOOT_WITH_FULL_CONFIGURATION), capsule ? capsule->Length : 0);
  WriteBare(loaded->DeviceHandle);
  for (const char16_t* name : kCapsules) Try(loaded->DeviceHandle, name);
  DebugPrint("flash: done\n");
  return EFI_SUCCESS;
}

}  // namespace qx
