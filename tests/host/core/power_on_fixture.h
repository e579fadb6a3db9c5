// A machine at power-on: the engine is loaded, and the consoles are there except for Console
// Control.
#pragma once

#include <gtest/gtest.h>

#include "core/console/text_screen.h"
#include "core/post/console_bring_up.h"
#include "core/strings/hii_protocols.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/model/setup_data.h"
#include "runtime/record_variable.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/power_on.h"
#include "uefi/board/setup_variables.h"

namespace qx {

inline constexpr VariableId kTimeoutVariable{u"Timeout", EFI_GLOBAL_VARIABLE};

class PowerOnFixture : public testing::Test {
 protected:
  PowerOnFixture() {
    fake::InstallKeyCodeReader();
    if (!HasProtocol(gST->ConsoleOutHandle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
      static EFI_DEVICE_PATH_PROTOCOL displayPath{END_DEVICE_PATH_TYPE, 0xFF, 4};
      InstallProtocol(gST->ConsoleOutHandle, displayPath);
    }
    gOwnHiiHandle = fake::AddDriverStrings();
    fake::Plant({u"PlatformLang", EFI_GLOBAL_VARIABLE}, BytesOf("en-US"));
    LocateHiiProtocols();
    AllocateScreenBuffers();

    for (uint32_t index = 0; index <= variable_index::kLastBookkeeping; ++index) {
      VariableId id{u"Unused", {}};
      if (index == variable_index::kBootTimeout) id = kTimeoutVariable;
      if (index == variable_index::kPasswordRecord) id = kVariableOf<PASSWORD_RECORD>;
      if (index == variable_index::kBootOrder) id = {u"BootOrder", EFI_GLOBAL_VARIABLE};
      AddVariableRecord({id.guid, id.name, kStoredRuntimeVariable});
    }
  }

  void BringUpConsole(LogoMode logoMode) {
    record.logoMode = logoMode;
    fake::Plant(kVariableOf<PASSWORD_RECORD>, BytesOf(record));
    InitializeVariableCache();
    ASSERT_EQ(RegisterConsoleNotifications(), EFI_SUCCESS);
    ASSERT_FALSE(gConsoleFlags.consoleReady);
    fake::ConsoleControl();
    ASSERT_TRUE(gConsoleFlags.consoleReady);
  }

  PASSWORD_RECORD record{};
  fake::KeyboardDevice& keyboard = fake::Keyboard();
  fake::TextDevice& console = fake::TextConsole();
  fake::DisplayDevice& display = fake::Display();
};

}  // namespace qx
