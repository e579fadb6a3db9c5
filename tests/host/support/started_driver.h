// Starts the whole driver on the in-memory firmware, with the reference board's forms or a test's.
// Variables that were planted before stay; the missing ones are created from the defaults.
#pragma once

#include <gtest/gtest.h>

#include "board/settings/settings_driver.h"
#include "board_forms.h"
#include "core/driver/driver_main.h"
#include "core/strings/languages.h"
#include "core/variables/defaults.h"
#include "forms/builder/builder.h"
#include "forms/controls/callbacks.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/storage.h"
#include "uefi/board/setup_forms.h"

namespace qx::fake {

// Runs the entry point with this blob in the driver's firmware file, or with none.
inline EFI_STATUS StartDriver(ByteView setupData) {
  InstallHii();
  AttachDriverStrings();
  if (!setupData.empty()) AddOwnFreeformSection(kSetupDataSectionGuid, setupData);
  return SetupDriverMain(gImageHandle, gST);
}

// As in the ROM: the board's settings driver first, then ours.
inline void StartDriverOnBoard() {
  InstallHii();
  ASSERT_EQ(StartSettingsDriver(), EFI_SUCCESS);
  ASSERT_EQ(StartDriver(board_forms::kForms.setupData), EFI_SUCCESS);
}

// With a test's own forms in the board's place. `owner` is the handle that has their Config Access.
inline EFI_HII_HANDLE StartDriverWith(const CompiledForms& forms, EFI_HANDLE owner = nullptr) {
  InstallHii();
  EXPECT_EQ(PublishVariables(forms), EFI_SUCCESS);
  const EFI_HII_HANDLE handle = AddPackageList(forms.packageList, owner);
  EXPECT_EQ(StartDriver(forms.setupData), EFI_SUCCESS);
  return handle;
}

// Brings the engine to where it is when setup has opened, without a front end.
inline void OpenSettings() {
  LoadLanguageList();
  ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
  SendActionToCallbackControls(CallbackSelector::FormOpen);
  LoadDefaultOrders();
  ASSERT_EQ(InitializeVariableCache(&gStdDefaults), EFI_SUCCESS);
  SendActionToCallbackControls(CallbackSelector::Retrieve);
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDriverOnBoard(); }
};

}  // namespace qx::fake
