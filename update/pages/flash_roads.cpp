#include "update/pages/flash_roads.h"

#include <array>

#include "core/strings/hii_strings.h"
#include "frontend/bring_up/update_capsule.h"
#include "frontend/popups/message_box.h"
#include "runtime/hob.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "toolkit/desktop/desktop.h"
#include "uefi/board/board_setup.h"
#include "uefi/board/setup_variables.h"
#include "update/flash_image.h"
#include "update/pages/flash_page.h"
#include "update/pages/flash_progress.h"

namespace qx {
namespace {

using namespace flash_page;

constexpr VariableId kSetupVariable{SETUP_DATA::kName, SETUP_DATA::kGuid};
constexpr uint8_t kSecurityDeviceSupported = 1;
// The driver's error text fits in the callers' buffer of 512 bytes.
constexpr size_t kErrorTextCharacters = 256;

constexpr auto kOk = static_cast<uint8_t>(MESSAGE_BOX_KIND::Ok);
constexpr auto kYesNo = static_cast<uint8_t>(MESSAGE_BOX_KIND::YesNo);

std::string_view InfoText(const char* text) {
  return text ? std::string_view(text, strnlen(text, kFlashInfoTextLimit)) : std::string_view();
}

bool Ask(EFI_STRING_ID title, EFI_STRING_ID text) {
  uint8_t answer = kMessageBoxRefused;
  ShowMessageBoxIds(title, text, kYesNo, &answer);
  return answer == kMessageBoxAccepted;
}

bool AskText(EFI_STRING_ID title, const std::u16string& text) {
  uint8_t answer = kMessageBoxRefused;
  ShowMessageBoxText(title, text.c_str(), kYesNo, &answer);
  return answer == kMessageBoxAccepted;
}

void Tell(EFI_STRING_ID title, StringId text) {
  ShowMessageBoxText(title, OwnText(text).c_str(), kOk, nullptr);
}

// A security chip that the drive encryption may rely on: the engine's copy says that one was
// found, and the stored settings that it is supported.
bool AsksForEncryptionNotice() {
  auto* setup = LocateProtocol<BOARD_SETUP_PROTOCOL>();
  if (!setup || !setup->FindCachedVariable) return false;
  void* buffer = nullptr;
  size_t size = 0;
  const EFI_GUID guid = SETUP_DATA::kGuid;
  if (EFI_ERROR(setup->FindCachedVariable(SETUP_DATA::kName, &guid, &buffer, &size)) || !buffer ||
      size < sizeof(SETUP_DATA)) {
    return false;
  }
  const auto& cached = *static_cast<const SETUP_DATA*>(buffer);
  const auto stored = GetEfiVariable<SETUP_DATA>(kSetupVariable);
  return cached.securityDevice.notFound == 0 && stored &&
         stored->securityDevice.supported == kSecurityDeviceSupported;
}

std::u16string ImageFacts(const IMAGE_FLASH_INFO& info) {
  return OwnText(StringId::FlashImageSummary, OwnText(StringId::FlashImageHeading),
                 InfoText(info.Model), InfoText(info.VersionMajor), InfoText(info.VersionMinor),
                 InfoText(info.Date));
}

// The path line names the file that is being written, as the image calls itself.
void ShowWrittenFile(const IMAGE_FLASH_INFO& info) {
  SetFlashText(
      StringId::FlashPathLine, kPathLine,
      OwnText(StringId::FlashWrittenFile, OwnText(StringId::FlashPathLabel), gFlashUpdater.path,
              InfoText(info.Model), InfoText(info.VersionMajor), InfoText(info.VersionMinor)));
}

EFI_STATUS Prepare(ByteView image, IMAGE_SOURCE source) {
  return source == IMAGE_SOURCE::Download ? PrepareDownloadedFlashImage(image)
                                          : PrepareFlashImage(image);
}

// The pending capsule's road: no question, and false at the first step that fails. A failed write
// takes its progress off the page, which stays.
bool FlashUnasked(ByteView image) {
  if (image.empty() || EFI_ERROR(PrepareFlashImage(image))) return false;
  auto* protocol = LocateProtocol<IMAGE_FLASH_PROTOCOL>();
  if (!protocol || EFI_ERROR(VerifyFlashImage(image, protocol))) return false;
  std::array<char16_t, kErrorTextCharacters> errorText{};
  if (!EFI_ERROR(FlashImage(image, errorText))) return true;
  EndFlashProgress();
  return false;
}

}  // namespace

void FinishGoodFlash() {
  BeginResetAfterFlash();
  ShowMessageBoxText(IdOf(StringId::FlashNoTitle), OwnText(StringId::FlashUpdateDone).c_str(), kOk,
                     nullptr);
  ResetAfterFlash();
}

void OfferAndFlashImage(ByteView image, IMAGE_SOURCE source) {
  const EFI_STRING_ID title = IdOf(StringId::FlashBoxTitle);
  const EFI_STATUS prepared = Prepare(image, source);
  // Only the running firmware's refusal of a download says so; a drive's image is its own judge.
  if (source == IMAGE_SOURCE::Download && prepared == EFI_SECURITY_VIOLATION) {
    return Tell(title, StringId::FlashNotProperBios);
  }
  if (EFI_ERROR(prepared)) return Tell(title, StringId::FlashNotUefiBios);
  auto* protocol = LocateProtocol<IMAGE_FLASH_PROTOCOL>();
  if (!protocol || EFI_ERROR(VerifyFlashImage(image, protocol))) {
    return Tell(title, StringId::FlashNotProperBios);
  }
  ShowNewImageInfo();
  std::u16string facts = ImageFacts(*protocol->Info);
  if (source == IMAGE_SOURCE::Download)
    facts = OwnText(StringId::FlashDownloadDone) + u"\n" + facts;
  if (!AskText(IdOf(StringId::FlashConfirmUpdate), facts)) return;

  // From the answer on, the turns only paint: a key typed behind it would otherwise reach the page
  // in the turn before the write, and leave it or start another flash. FlashImage ends the hold
  // when it fails, and the after-flash sequence when it succeeds.
  CDesktop::GetInstance().HoldInput();
  ShowFlashPage();
  RunOneModalTurn();
  ShowWrittenFile(*protocol->Info);
  std::array<char16_t, kErrorTextCharacters> errorText{};
  if (!EFI_ERROR(FlashImage(image, errorText))) FinishGoodFlash();
  EndFlashProgress();
  ShowMessageBoxStrings(OwnText(StringId::FlashFailedTitle).c_str(), errorText.data(),
                        MESSAGE_BOX_TYPE::Ok, nullptr);
  RunOneModalTurn();
}

EFI_STATUS FlashChosenFile(std::u16string_view path) {
  const EFI_STRING_ID title = IdOf(StringId::FlashBoxTitle);
  const bool asked = AsksForEncryptionNotice();
  if (asked && !Ask(IdOf(StringId::FlashNoticeTitle), IdOf(StringId::FlashBitlockerNotice))) {
    ShowFlashPage();
    return EFI_SUCCESS;
  }
  if (!Ask(title, IdOf(StringId::FlashReadFilePrompt))) {
    ShowFlashPage();
    return EFI_SUCCESS;
  }
  auto file = OpenFileOnVolume(gFlashUpdater.drives, path, kOpenForReading);
  if (!file) return EFI_LOAD_ERROR;
  const Buffer image = ReadWholeFile(*file);
  if (image.empty()) {
    Tell(title, StringId::FlashReadingFailed);
    return EFI_LOAD_ERROR;
  }
  OfferAndFlashImage(image, IMAGE_SOURCE::Drive);
  ShowFlashPage();
  return EFI_SUCCESS;
}

void FlashFromCapsuleBootMode() {
  if (GetBootMode() != BOOT_ON_FLASH_UPDATE) return;
  const uint8_t* capsule = nullptr;
  size_t size = 0;
  FindFirmwareUpdateCapsule(&capsule, &size);
  if (FlashUnasked(ByteView(capsule, capsule ? size : 0))) FinishGoodFlash();
  ShowMessageBoxText(IdOf(StringId::FlashNoTitle), OwnText(StringId::FlashCapsuleFailed).c_str(),
                     kOk, nullptr);
}

}  // namespace qx
