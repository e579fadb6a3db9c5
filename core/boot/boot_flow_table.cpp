#include "core/boot/boot_flow_table.h"

#include <algorithm>

#include "core/boot/boot_flow_message.h"
#include "core/boot/launch.h"
#include "core/passwords/password_record.h"
#include "core/post/boot_flow_image.h"
#include "core/post/post_state.h"
#include "forms/model/setup_data.h"
#include "runtime/event.h"
#include "runtime/load_option.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

constexpr VariableId kTpmBootFlowVariable{u"TPMBootFlow",
                                          "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid};
constexpr EFI_GUID kBeforeShellEvent = "06449BC5-4494-4F8C-8773-1D2464C0E7EC"_guid;
constexpr EFI_GUID kShellFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;

BootFlowCallback gPlatformHotKeyCallback = nullptr;

EFI_STATUS RequestBootMenu(const BOOT_FLOW_ROW&) {
  const PasswordSet passwords = InstalledPasswords();
  const bool locked =
      passwords.first && (!passwords.second || gSystemAccessLevel == AccessLevel::Restricted);
  if (!locked) {
    gPostStage = POST_STAGE::BootMenu;
    gSetupRequested = true;
  }
  return EFI_SUCCESS;
}

EFI_STATUS BootHotKeyOption(const BOOT_FLOW_ROW&) {
  return gHotKeyBootOption ? LaunchBootOptionByNumber(*gHotKeyBootOption) : EFI_NOT_FOUND;
}

EFI_STATUS RunPlatformHotKey(const BOOT_FLOW_ROW& row) {
  return gPlatformHotKeyCallback ? gPlatformHotKeyCallback(row) : EFI_SUCCESS;
}

EFI_STATUS ShowImage(const BOOT_FLOW_ROW&) {
  return ShowBootFlowImage();
}

EFI_STATUS SetSpecialBootFlow(const BOOT_FLOW_ROW&) {
  gPendingBootFlow = BootFlow::Special;
  return EFI_SUCCESS;
}

constexpr BOOT_FLOW_ROW::Page kMainPage{1, 0, kMainFormId};
constexpr BOOT_FLOW_ROW::Page kErrorPage{0xF00C, 0, 1};
constexpr BOOT_FLOW_ROW::Page kFirstBootPage{0x40, 0, 1};
constexpr BOOT_FLOW_ROW::Page kBoardPage{121, 0, 1};

constexpr BOOT_FLOW_ROW BOOT_FLOW_TABLE[] = {
    {.code = BootFlow::Normal},
    {.code = BootFlow::FlashUpdate, .page = kMainPage},
    {.code = BootFlow::BoardRequest, .page = kMainPage},
    {.code = BootFlow::StayInSetup, .page = kErrorPage, .refuseToBoot = true},
    {.code = BootFlow::FirstBoot, .page = kFirstBootPage},
    {.code = BootFlow::BoardPage, .page = kBoardPage},
    {.code = BootFlow::MainPage, .page = kMainPage},
    {.code = BootFlow::ShowImage, .callback = ShowImage},
    {.code = BootFlow::HotKeyOption, .callback = BootHotKeyOption},
    {.code = BootFlow::BootMenu, .callback = RequestBootMenu},
    {.code = BootFlow::PlatformHotKey, .callback = RunPlatformHotKey},
    {.code = BootFlow::NoWait, .stopWaiting = true, .notStartedOnFailure = true},
    {.code = BootFlow::Special,
     .callback = SetSpecialBootFlow,
     .stopWaiting = true,
     .tryDefaultFile = true},
};

const BOOT_FLOW_ROW* CurrentRow(std::span<const BOOT_FLOW_ROW> table) {
  BootFlow code = GetEfiVariable<BootFlow>(kTpmBootFlowVariable).ValueOr(BootFlow::Normal);
  if (code == BootFlow::Normal) code = ReadBootFlow();
  const auto row = std::ranges::find(table, code, &BOOT_FLOW_ROW::code);
  return row == table.end() ? nullptr : &*row;
}

void ShowBootFlowPage(const BOOT_FLOW_ROW::Page& wanted) {
  for (const SETUP_PAGE& page : SetupPages()) {
    if (page.formId != wanted.formId || page.formSetIndex >= SetupFormSets().size()) continue;
    const FORMSET_INFO& formSet = SetupFormSets()[page.formSetIndex];
    if (formSet.formSetClass != wanted.formSetClass || formSet.subclass != wanted.subclass)
      continue;
    gSetupRequested = true;
    gBootFlowStartPage = page.key;
    return;
  }
}

}  // namespace

std::optional<uint16_t> gBootFlowStartPage;
std::optional<uint16_t> gHotKeyBootOption;

BootFlow ReadBootFlow() {
  return GetEfiVariable<BootFlow>(kBootFlowVariable).ValueOr(BootFlow::Normal);
}

void WriteBootFlow(BootFlow flow) {
  WriteVariable(kBootFlowVariable, kVolatileBootVariable, BytesOf(flow));
}

void SetPlatformHotKeyCallback(BootFlowCallback callback) {
  gPlatformHotKeyCallback = callback;
}

EFI_STATUS ApplyBootFlowBeforeWait() {
  return ApplyBootFlowBeforeWait(BOOT_FLOW_TABLE);
}

EFI_STATUS ApplyBootFlowAfterBootFailure() {
  return ApplyBootFlowAfterBootFailure(BOOT_FLOW_TABLE);
}

EFI_STATUS ApplyBootFlowBeforeWait(std::span<const BOOT_FLOW_ROW> table) {
  const BOOT_FLOW_ROW* row = CurrentRow(table);
  if (!row) return EFI_SUCCESS;

  const EFI_STATUS status = row->callback ? row->callback(*row) : EFI_SUCCESS;
  if (row->message) ShowBootFlowMessage(*row->message);
  if (row->page) ShowBootFlowPage(*row->page);
  if (row->stopWaiting) {
    gSetupRequested = false;
    return EFI_NOT_STARTED;
  }
  return row->refuseToBoot ? EFI_UNSUPPORTED : status;
}

EFI_STATUS ApplyBootFlowAfterBootFailure(std::span<const BOOT_FLOW_ROW> table) {
  const BOOT_FLOW_ROW* row = CurrentRow(table);
  if (!row) return EFI_SUCCESS;

  if (row->page) {
    ShowBootFlowPage(*row->page);
    return EFI_NOT_STARTED;
  }
  if (row->tryDefaultFile) {
    BootFromFileOnAnyVolume(kDefaultLoaderPath);
    SignalEventByGuid(kBeforeShellEvent);
    BootFromFirmwareFile(kShellFile);
  }
  return row->notStartedOnFailure ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

}  // namespace qx
