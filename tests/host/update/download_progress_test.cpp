#include "update/internet/download_progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/services.h"
#include "tests/host/support/firmware.h"
#include "uefi/board/post_services.h"
#include "update/net/helper_protocols.h"

namespace qx {
namespace {

// The POST services' dialog, as it was called, and the download helper's counters.
struct FAKE_DIALOG {
  struct CALL {
    DIALOG_OPERATION operation;
    size_t percent;
    bool hasContext;
  };
  static inline std::vector<CALL> calls;
  static inline uint64_t total = 0, received = 0;

  static EFI_STATUS EFIAPI Dialog(DIALOG_OPERATION operation, const char16_t*, const char16_t*,
                                  const char16_t*, size_t percent, void** context, KEY_RECORD*) {
    calls.push_back({operation, percent, context != nullptr});
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Progress(TELV_DOWNLOAD_PROTOCOL*, uint64_t* all, uint64_t* got) {
    *all = total;
    *got = received;
    return EFI_SUCCESS;
  }
};

// One period of the timer, in microseconds.
constexpr uint64_t kPeriodMicroseconds = kDownloadProgressPeriod / 10;

TEST(DownloadProgressTest, TheTimerGivesTheDialogTheDownloadsPercentageUntilItCloses) {
  static POST_SERVICES_PROTOCOL services{};
  services.Dialog = FAKE_DIALOG::Dialog;
  ASSERT_EQ(InstallProtocol(services), EFI_SUCCESS);
  net::gTelvDownload.GetProgress = FAKE_DIALOG::Progress;

  EXPECT_EQ(ShowDownloadProgress(false, u"TELV Network", u"Downloading"), EFI_INVALID_PARAMETER);
  ASSERT_EQ(ShowDownloadProgress(true, u"TELV Network", u"Downloading"), EFI_SUCCESS);
  EXPECT_EQ(ShowDownloadProgress(true, u"TELV Network", u"Downloading"), EFI_INVALID_PARAMETER);
  // While the total is not known the percentage stays; then it follows the counters.
  fake::AdvanceTime(kPeriodMicroseconds);
  FAKE_DIALOG::total = 2000;
  FAKE_DIALOG::received = 500;
  fake::AdvanceTime(kPeriodMicroseconds);
  FAKE_DIALOG::received = 2000;
  fake::AdvanceTime(kPeriodMicroseconds);
  ASSERT_EQ(ShowDownloadProgress(false, u"TELV Network", u"Downloading"), EFI_SUCCESS);
  const size_t closedAt = FAKE_DIALOG::calls.size();
  fake::AdvanceTime(10 * kPeriodMicroseconds);
  EXPECT_EQ(FAKE_DIALOG::calls.size(), closedAt);

  std::vector<size_t> updates;
  for (const auto& call : FAKE_DIALOG::calls) {
    EXPECT_TRUE(call.hasContext);
    if (call.operation == DIALOG_OPERATION::Update) updates.push_back(call.percent);
  }
  EXPECT_EQ(FAKE_DIALOG::calls.front().operation, DIALOG_OPERATION::Open);
  EXPECT_EQ(FAKE_DIALOG::calls.back().operation, DIALOG_OPERATION::Close);
  EXPECT_EQ(updates, (std::vector<size_t>{0, 25, 100}));
  EXPECT_EQ(DownloadPercentage(0, 10), 0u);
  EXPECT_EQ(DownloadPercentage(10, 20), 100u);
}

}  // namespace
}  // namespace qx
