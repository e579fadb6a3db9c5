// The end of the internet road: the newest file downloaded under a progress dialog, then handed
// to the firmware updater's flash sequence for downloads.
#include <optional>

#include "core/strings/hii_strings.h"
#include "frontend/page_services.h"
#include "runtime/debug.h"
#include "update/internet/download_progress.h"
#include "update/internet/internet_flow.h"

namespace qx {
namespace {

// The image that came over the network, or nothing after its failure was shown.
std::optional<ByteView> Download() {
  INTERNET_FLOW& flow = gInternetFlow;
  std::string path = flow.latestFilePath;
  const std::u16string title = OwnText(StringId::DownloadProgressTitle);
  const std::u16string text = OwnText(StringId::DownloadProgressText);
  ShowDownloadProgress(true, title, text);
  void* rom = nullptr;
  uint64_t size = 0;
  const EFI_STATUS status = net::gTelvDownload.Download_File(
      &net::gTelvDownload, flow.serverHost.data(), path.data(), true, true, &rom, &size);
  ShowDownloadProgress(false, title, text);
  DebugPrint("telvdownload->Download_File = %r\n", status);
  if (EFI_ERROR(status) || !rom || size == 0) {
    ShowNetworkStatus(NETWORK_STATUS::DownloadFailed);
    return std::nullopt;
  }
  return ByteView(static_cast<const uint8_t*>(rom), static_cast<size_t>(size));
}

}  // namespace

void DownloadAndFlash() {
  const INTERNET_VIEW* view = CurrentInternetView();
  if (view && view->showDownloading) view->showDownloading();
  const std::optional<ByteView> image = Download();
  if (!image) return;
  // The running firmware's flash driver judges the image before its own driver is started; a
  // good flash resets the machine, so what follows is a refusal or a failed write.
  if (gPageServices.flashDownloadedImage) gPageServices.flashDownloadedImage(*image);
  if (view && view->closeNetworkPage) view->closeNetworkPage();
}

}  // namespace qx
