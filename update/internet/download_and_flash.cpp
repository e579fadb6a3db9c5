// The end of the internet road: the newest file downloaded with a progress dialog, checked by the
// running firmware's flash driver and then by its own, and written after the user agreed.
#include <array>
#include <optional>

#include "core/strings/hii_strings.h"
#include "frontend/page_services.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "update/flash_image.h"
#include "update/internet/download_progress.h"
#include "update/internet/internet_flow.h"

namespace qx {
namespace {

constexpr size_t kErrorTextLength = 256;

void Tell(StringId title, const std::u16string& text) {
  const INTERNET_VIEW* view = CurrentInternetView();
  if (view && view->tell) view->tell(title, text);
}

std::string TextOr(const char* text) {
  return text ? text : "";
}

// The question before the flash, with what the new image's driver says of it.
std::u16string FlashQuestion(const IMAGE_FLASH_PROTOCOL& protocol) {
  const IMAGE_FLASH_INFO* info = protocol.Info;
  if (!info) return OwnText(StringId::DownloadSuccessful);
  return OwnText(StringId::DownloadedImageInfo, OwnText(StringId::DownloadSuccessful),
                 OwnText(StringId::DownloadedBiosInformation), TextOr(info->Model),
                 TextOr(info->VersionMajor), TextOr(info->VersionMinor), TextOr(info->Date));
}

// The image that came over the network, or nothing after its failure was shown.
std::optional<ByteView> Download() {
  INTERNET_FLOW& flow = gInternetFlow;
  std::string path = flow.latestFilePath;
  OpenDownloadProgress(OwnText(StringId::DownloadProgressTitle),
                       OwnText(StringId::DownloadProgressText));
  void* rom = nullptr;
  uint64_t size = 0;
  const EFI_STATUS status = net::gTelvDownload.Download_File(
      &net::gTelvDownload, flow.serverHost.data(), path.data(), true, true, &rom, &size);
  CloseDownloadProgress();
  DebugPrint("internet: downloaded %a %r %d\n", path, status, size);
  if (EFI_ERROR(status) || !rom || size == 0) {
    ShowNetworkStatus(NETWORK_STATUS::DownloadFailed);
    return std::nullopt;
  }
  return ByteView(static_cast<const uint8_t*>(rom), static_cast<size_t>(size));
}

// The image's driver loaded after the running firmware's driver accepted the image, and then the
// new driver's own verdict. The protocol to flash with, or null after the refusal was shown.
IMAGE_FLASH_PROTOCOL* PrepareAndVerify(ByteView image) {
  const EFI_STATUS prepared = PrepareDownloadedFlashImage(image);
  DebugPrint("internet: prepared %r\n", prepared);
  if (prepared == EFI_SECURITY_VIOLATION) {
    Tell(StringId::DownloadFlashTitle, OwnText(StringId::DownloadNotProperBios));
    return nullptr;
  }
  if (EFI_ERROR(prepared)) {
    Tell(StringId::DownloadFlashTitle, OwnText(StringId::DownloadNotUefiBios));
    return nullptr;
  }
  auto* protocol = LocateProtocol<IMAGE_FLASH_PROTOCOL>();
  const EFI_STATUS verified = protocol ? VerifyFlashImage(image, protocol) : EFI_NOT_FOUND;
  DebugPrint("internet: verified %r\n", verified);
  if (EFI_ERROR(verified)) {
    Tell(StringId::DownloadFlashTitle, OwnText(StringId::DownloadNotProperBios));
    return nullptr;
  }
  return protocol;
}

void Flash(ByteView image) {
  if (gPageServices.showFlashPage) gPageServices.showFlashPage(false);
  std::array<char16_t, kErrorTextLength> error{};
  const EFI_STATUS status = FlashImage(image, error);
  DebugPrint("internet: flashed %r\n", status);
  if (EFI_ERROR(status)) {
    Tell(StringId::DownloadFlashFailed, std::u16string(error.data()));
    return;
  }
  BeginResetAfterFlash();
  if (gPageServices.finishGoodFlash) return gPageServices.finishGoodFlash();
  ResetAfterFlash();
}

}  // namespace

void DownloadAndFlash() {
  const INTERNET_VIEW* view = CurrentInternetView();
  if (view && view->showDownloading) view->showDownloading();
  const std::optional<ByteView> image = Download();
  if (!image) return;
  if (IMAGE_FLASH_PROTOCOL* protocol = PrepareAndVerify(*image)) {
    if (gPageServices.showNewImageInfo) gPageServices.showNewImageInfo();
    if (view && view->askYesNo &&
        view->askYesNo(StringId::DownloadFlashQuestion, FlashQuestion(*protocol))) {
      Flash(*image);
    }
  }
  if (view && view->closeNetworkPage) view->closeNetworkPage();
}

}  // namespace qx
