/*
 * Starts the driver on the fake firmware, makes one step of the start fail, and checks that the
 * error comes back and that no protocol or event stays behind. The settings driver runs first, so
 * its events are already part of the count that must be reached again. The last test runs the
 * cleanup by itself, before a start and twice after one.
 */
#include "core/driver/driver_main.h"

#include "core/console/text_screen.h"
#include "core/library/engine_cleanup.h"
#include "tests/host/support/started_driver.h"
#include "uefi/board/post_services.h"
#include "uefi/board/text_screen_info.h"
#include "uefi/form_browser2.h"
#include "uefi/graphics_output.h"

namespace qx {
namespace {

using namespace variable_index;

// The firmware unloads a driver whose start failed, so nothing may point into it afterwards.
void ExpectNothingLeftSince(size_t eventsBefore) {
  EXPECT_EQ(LocateProtocol<POST_SERVICES_PROTOCOL>(), nullptr);
  EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), nullptr);
  EXPECT_EQ(LocateProtocol<TEXT_SCREEN_INFO_PROTOCOL>(), nullptr);
  EXPECT_EQ(fake::OpenEventCount(), eventsBefore);
}

TEST(DriverMain, WithoutScreenBuffersTheStartFails) {
  fake::InstallHii();
  ASSERT_EQ(StartSettingsDriver(), EFI_SUCCESS);
  const size_t eventsBefore = fake::OpenEventCount();
  fake::gFailingPoolAllocationSize = sizeof(SCREEN_BUFFER);
  EXPECT_EQ(fake::StartDriver(board_forms::kForms.setupData), EFI_OUT_OF_RESOURCES);
  ExpectNothingLeftSince(eventsBefore);
}

TEST(DriverMain, AFailedConsoleWatchTakesEverythingBackOff) {
  fake::InstallHii();
  ASSERT_EQ(StartSettingsDriver(), EFI_SUCCESS);
  const size_t eventsBefore = fake::OpenEventCount();
  // Only the watch for graphics output is refused. Other registrations still succeed, so those the
  // start has made must be undone.
  fake::gOnRegisterProtocolNotify = [](const EFI_GUID& protocol) {
    return protocol == EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  };
  EXPECT_EQ(fake::StartDriver(board_forms::kForms.setupData), EFI_OUT_OF_RESOURCES);
  ExpectNothingLeftSince(eventsBefore);
}

TEST(DriverMain, TheCleanupIsSafeAtAnyTimeAndTheCacheCanBeLoadedAgain) {
  EXPECT_EQ(SetupEngineCleanup(EFI_ABORTED), EFI_ABORTED);
  EXPECT_EQ(SetupEngineCleanup(EFI_SUCCESS), EFI_SUCCESS);

  fake::StartDriverOnBoard();
  fake::OpenSettings();
  SetupEngineCleanup(EFI_SUCCESS);
  SetupEngineCleanup(EFI_SUCCESS);
  EXPECT_TRUE(gVariableCache.empty());
  // A failed read would show as 0, so 3 means the value is still found while the cache is empty.
  EXPECT_EQ(GetVariableCacheValue<uint16_t>(kBootTimeout).ValueOr(0), 3);

  ASSERT_EQ(InitializeVariableCache(), EFI_SUCCESS);
  EXPECT_EQ(GetCachedSetupVariable(kBootTimeout), (Bytes{3, 0}));
}

}  // namespace
}  // namespace qx
