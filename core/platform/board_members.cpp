#include "core/platform/board_members.h"

#include <algorithm>

#include "core/boot/boot_option.h"
#include "core/boot/legacy/bbs_table.h"
#include "core/console/picture_drawing.h"
#include "core/platform/processor.h"
#include "core/post/post_screen.h"
#include "core/variables/variable_cache.h"
#include "forms/model/setup_data.h"
#include "runtime/firmware_file.h"
#include "runtime/freestanding/halt.h"
#include "runtime/hardware.h"
#include "runtime/hob.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/platform_services.h"
#include "uefi/board/setup_variables.h"
#include "uefi/legacy_bios.h"

namespace qx {
namespace {

constexpr VariableId kBootCurrent{u"BootCurrent", EFI_GLOBAL_VARIABLE};

constexpr EFI_GUID kAmdSetupGuid = "3A997502-647A-4C82-998E-52EF9486A247"_guid;
constexpr VariableId kAmdSetupVariable{u"AmdSetup", kAmdSetupGuid};
constexpr size_t kAmdSetupSize = 1553;

constexpr size_t kBmpHeaderBytes = 54;

constexpr uint16_t kExtendedCmosIndex = 0x72;
constexpr uint16_t kExtendedCmosData = 0x73;
constexpr uint8_t kResetFlagsRegister = 0x84;
constexpr uint8_t kResetPendingBit = 1 << 1;

// The processors that the three platform checks know, by their extended signature.
constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint32_t kPlatformASignature = 0x00800F00;
constexpr uint32_t kPlatformBSignature = 0x00810F00;
constexpr uint32_t kPlatformCSignature = 0x00870F00;
constexpr uint32_t kDesktopPackage = 2;

bool IsProcessor(uint32_t signature) {
  const ProcessorSignature processor = ReadProcessorSignature();
  return (processor.extendedSignature & kSignatureMask) == signature &&
         processor.packageType == kDesktopPackage;
}

void KeepProcessorSettings(uint32_t signature, PROCESSOR_SETTINGS_COPY& copy) {
  if (!IsProcessor(signature)) return;
  VariableIndex index = 0;
  for (const SETUP_VARIABLE& variable : SetupVariables()) {
    if (variable.guid == kAmdSetupGuid) {
      copy.value = GetCachedSetupVariable(index);
      if (!copy.value.empty()) copy.taken = true;
    }
    ++index;
  }
}

[[noreturn]] void ResetAndWait(EFI_RESET_TYPE type) {
  gRT->ResetSystem(type, EFI_SUCCESS, 0, nullptr);
  hardware::Halt();
}

}  // namespace

PROCESSOR_SETTINGS_COPY gAmdPlatformA;
PROCESSOR_SETTINGS_COPY gAmdPlatformB;
PROCESSOR_SETTINGS_COPY gAmdPlatformC;

void ResetOnRequest() {
  auto* request = LocateProtocol<RESET_REQUEST_PROTOCOL>();
  if (!request || request->Requested == 0) return;
  request->Requested = 0;
  ResetAndWait(static_cast<EFI_RESET_TYPE>(request->ResetType));
}

// The large prompt that DrawSecondPostImage drew is covered with a black box of its size when the
// board hides the prompt.
void LoadBoardImageFor4K() {
  if (!gGraphicsOutput || !IsLargeScreen()) return;
  const auto items = ReadRecordVariable<BOARD_ITEM_CONTROL>();
  if (!items || items->setupKeyPrompt != 0) return;
  auto file = ReadRawSectionFromVolumes(kLargeScreenPromptFile);
  if (!file || file->empty()) return;
  if (file->size() > kBmpHeaderBytes) {
    std::fill(file->data() + kBmpHeaderBytes, file->data() + file->size(), 0);
  }
  gFitLogo = false;
  const ScopedLogoDrawing tracking;
  (void)DrawImageFile(*file, {IMAGE_PLACEMENT::BottomCentre}, ModeChange::Allowed);
}

void LegacyBootCurrentHook() {
  auto* legacy = LocateLegacyBios();
  if (!legacy) return;
  uint16_t hddCount = 0, bbsCount = 0;
  HDD_INFO* hddInfo = nullptr;
  BBS_TABLE* bbsTable = nullptr;
  if (EFI_ERROR(legacy->GetBbsInfo(legacy, &hddCount, &hddInfo, &bbsCount, &bbsTable))) return;

  const auto current = GetEfiVariable<uint16_t>(kBootCurrent);
  if (!current) return;
  const BOOT_OPTION* option = FindBootOption(*current);
  if (!option || !option->IsLegacy()) return;
  for (size_t device = 1; device < option->GroupCount(); ++device) {
    if (auto* again = LocateLegacyBios()) {
      again->LegacyBoot(again, option->devicePath.Get(), 0, nullptr);
    }
  }
}

void ClearCmosResetBit() {
  hardware::WritePort(kExtendedCmosIndex, kResetFlagsRegister);
  const uint32_t value = hardware::ReadPort(kExtendedCmosData);
  hardware::WritePort(kExtendedCmosData, value & ~uint32_t{kResetPendingBit} & 0xFF);
}

void ReadSetupCopy() {
  [[maybe_unused]] const auto copy = ReadRecordVariable<SETUP_DATA>();
}

void ReadAmdSetup() {
  if (!IsProcessor(kPlatformCSignature)) return;
  Bytes value(kAmdSetupSize);
  size_t size = value.size();
  uint32_t attributes = 0;
  gRT->GetVariable(kAmdSetupVariable.name, &kAmdSetupVariable.guid, &attributes, &size,
                   value.data());
}

void ResetOnFlashUpdateBootMode() {
  if (GetBootMode() == BOOT_ON_FLASH_UPDATE) ResetAndWait(EfiResetCold);
}

void CheckAmdPlatformA() {
  KeepProcessorSettings(kPlatformASignature, gAmdPlatformA);
}

void CheckAmdPlatformB() {
  KeepProcessorSettings(kPlatformBSignature, gAmdPlatformB);
}

void CheckAmdPlatformC() {
  KeepProcessorSettings(kPlatformCSignature, gAmdPlatformC);
}

}  // namespace qx
