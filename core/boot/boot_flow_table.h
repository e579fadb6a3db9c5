// Boot flows: the codes by which other modules, earlier boots and hot keys ask for something other
// than a plain boot, and the table that says what each code does.
#pragma once

#include <optional>
#include <span>

#include "runtime/variable.h"
#include "uefi/hii.h"

namespace qx {

enum class BootFlow : uint32_t {
  Normal = 0,
  StayInSetup = 1,
  FirstBoot = 2,
  MainPage = 4,
  NoWait = 5,
  BootMenu = 6,
  Special = 7,
  BoardPage = 9,
  HotKeyOption = 0xA,
  ShowImage = 0xB,
  PlatformHotKey = 0x1005,
  FlashUpdate = 0xA001,
  BoardRequest = 0xA002,
};

inline constexpr VariableId kBootFlowVariable{u"BootFlow",
                                              "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid};

// "BootFlow"; Normal when it is missing.
BootFlow ReadBootFlow();
void WriteBootFlow(BootFlow flow);

// The key of the page that setup opens with, when a flow has chosen one.
extern std::optional<uint16_t> gBootFlowStartPage;

// The option that BootFlow::HotKeyOption boots.
extern std::optional<uint16_t> gHotKeyBootOption;

struct BOOT_FLOW_ROW;
using BootFlowCallback = EFI_STATUS (*)(const BOOT_FLOW_ROW& row);

// What the table says of one code.
struct BOOT_FLOW_ROW {
  struct Page {
    uint16_t formSetClass;
    uint16_t subclass;
    EFI_FORM_ID formId;
  };
  // A text of the driver's strings, shown on the text screen before the wait.
  struct Message {
    EFI_STRING_ID text;
    uint16_t seconds;  // 0: until another screen replaces it.
  };

  BootFlow code;

  // Opened before the wait, and again in place of anything else when every option has failed.
  std::optional<Page> page = {};
  std::optional<Message> message = {};

  // Before the wait.
  BootFlowCallback callback = nullptr;
  bool refuseToBoot = false;
  bool stopWaiting = false;

  // After every option has failed.
  bool notStartedOnFailure = false;
  bool tryDefaultFile = false;
};

// Says what BootFlow::PlatformHotKey does.
void SetPlatformHotKeyCallback(BootFlowCallback callback);

// EFI_UNSUPPORTED: wait without limit and stay in setup. EFI_NOT_STARTED: do not wait.
EFI_STATUS ApplyBootFlowBeforeWait();

// EFI_NOT_STARTED: keep trying the options. Anything else leads to setup.
EFI_STATUS ApplyBootFlowAfterBootFailure();

// The same after another table than the board's.
EFI_STATUS ApplyBootFlowBeforeWait(std::span<const BOOT_FLOW_ROW> table);
EFI_STATUS ApplyBootFlowAfterBootFailure(std::span<const BOOT_FLOW_ROW> table);

}  // namespace qx
