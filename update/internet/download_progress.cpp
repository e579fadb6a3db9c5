#include "update/internet/download_progress.h"

#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/board/post_services.h"
#include "update/net/helper_protocols.h"

namespace qx {
namespace {

constexpr uint64_t kWhole = 100;

struct DOWNLOAD_PROGRESS {
  bool open = false;
  POST_SERVICES_PROTOCOL* services = nullptr;
  std::u16string title;
  std::u16string text;
  size_t percent = 0;
  void* dialog = nullptr;  // The dialog's context, which every update passes back.
  Event timer;
};
DOWNLOAD_PROGRESS gProgress;

void EFIAPI DownloadProgressTimer(EFI_EVENT /*event*/, void* context) {
  auto& progress = *static_cast<DOWNLOAD_PROGRESS*>(context);
  if (!progress.open) return;
  uint64_t total = 0;
  uint64_t received = 0;
  net::gTelvDownload.GetProgress(&net::gTelvDownload, &total, &received);
  if (total != 0) progress.percent = DownloadPercentage(total, received);
  progress.services->Dialog(DIALOG_OPERATION::Update, progress.title.c_str(), progress.text.c_str(),
                            nullptr, progress.percent, &progress.dialog, nullptr);
}

EFI_STATUS OpenDownloadProgress(const std::u16string& title, const std::u16string& text) {
  DOWNLOAD_PROGRESS& progress = gProgress;
  progress.services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!progress.services || !progress.services->Dialog) return EFI_NOT_FOUND;
  progress.title = title;
  progress.text = text;
  progress.percent = 0;
  progress.dialog = nullptr;
  progress.services->Dialog(DIALOG_OPERATION::Open, progress.title.c_str(), progress.text.c_str(),
                            nullptr, 0, &progress.dialog, nullptr);
  auto timer = CreateTimerEvent(TimerPeriodic, kDownloadProgressPeriod, DownloadProgressTimer,
                                &progress, TPL_CALLBACK);
  if (timer) progress.timer = std::move(*timer);
  progress.open = true;
  return EFI_SUCCESS;
}

EFI_STATUS CloseDownloadProgress() {
  DOWNLOAD_PROGRESS& progress = gProgress;
  progress.timer = Event();
  progress.open = false;
  progress.services->Dialog(DIALOG_OPERATION::Close, progress.title.c_str(), progress.text.c_str(),
                            nullptr, progress.percent, &progress.dialog, nullptr);
  return EFI_SUCCESS;
}

}  // namespace

size_t DownloadPercentage(uint64_t total, uint64_t received) {
  if (total == 0) return 0;
  return static_cast<size_t>((received < total ? received : total) * kWhole / total);
}

EFI_STATUS ShowDownloadProgress(bool open, const std::u16string& title,
                                const std::u16string& text) {
  if (open == gProgress.open) return EFI_INVALID_PARAMETER;
  return open ? OpenDownloadProgress(title, text) : CloseDownloadProgress();
}

}  // namespace qx
