#include "core/boot/launch.h"

#include "core/boot/boot_menu.h"
#include "core/boot/boot_paths.h"
#include "core/boot/legacy/bbs_priorities.h"
#include "core/boot/legacy/bbs_table.h"
#include "core/boot/shell_watch.h"
#include "core/console/picture_drawing.h"
#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/drive_security_boot.h"
#include "core/post/boot_logo_table.h"
#include "core/post/post_state.h"
#include "core/post/security_messages.h"
#include "forms/health/driver_health.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/block_io.h"
#include "uefi/board/special_boot.h"
#include "uefi/firmware_volume.h"
#include "uefi/loaded_image.h"
#include "uefi/simple_file_system.h"
#include "uefi/status_code.h"

namespace qx {
namespace {

constexpr EFI_GUID kImageStartingEvent = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
constexpr EFI_GUID kLaunchReturnedEvent = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;
constexpr EFI_GUID kMenuBootMark = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kLoadFailedCode = 0x03051002;
constexpr uint32_t kImageFailedCode = 0x03051003;
constexpr uint32_t kMajorErrorType = 0x80000000 | EFI_ERROR_CODE;

void Report(ReportErrors report, uint32_t code) {
  if (report == ReportErrors::Yes) ReportStatusCodeEx(kMajorErrorType, code);
}

void PrepareLegacyBoot() {
  DispatchHook(HOOK_LEGACY_BOOT_STARTING);
  RemoveBootLogoTable();
}

void PrepareImageStart() {
  DispatchHook(HOOK_EFI_IMAGE_STARTING);
  if (gPostResolution && *gPostResolution != GetGraphicsResolution()) {
    SetBestGraphicsMode(*gPostResolution);
  }
  SignalEventByGuid(kImageStartingEvent);
  WatchForShellStart();
}

EFI_STATUS LaunchThroughSpecialFlow(const DevicePath& path) {
  if (IsLegacyPath(path)) {
    PrepareLegacyBoot();
  } else {
    PrepareImageStart();
  }
  auto* module = LocateProtocol<SPECIAL_BOOT_PROTOCOL>();
  const EFI_STATUS status = module ? module->Boot() : EFI_UNSUPPORTED;
  SignalEventByGuid(kLaunchReturnedEvent);
  return status;
}

void LeaveGraphicsScreen() {
  if (!gConsoleControl) return;
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;
  gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
  if (mode != EfiConsoleControlScreenGraphics) return;
  SetConsoleMode(EfiConsoleControlScreenText);
  InvalidateBootLogoTable();
}

EFI_STATUS LaunchLegacyOption(const DevicePath& path) {
  LeaveGraphicsScreen();
  PrepareLegacyBoot();
  EFI_LEGACY_BIOS_PROTOCOL* bios = LocateLegacyBios();
  const EFI_STATUS status = bios ? bios->LegacyBoot(bios, path.Get(), 0, nullptr) : EFI_NOT_FOUND;
  ShowSecurityViolationBox(status);
  DispatchHook(HOOK_LEGACY_BOOT_RETURNED);
  return status;
}

Result<EFI_HANDLE> LoadOrExplain(const DevicePath& path) {
  const auto image = LoadBootImage(path);
  ShowSecurityViolationOrDeniedBox(image.Status());
  return image;
}

EFI_HANDLE VolumeNamedBy(const DevicePath& path) {
  if (EFI_HANDLE volume = LoadFromUsbClassPath(path)) return volume;
  const auto volume = LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path);
  return volume && volume->remaining.Empty() ? volume->handle : nullptr;
}

// A drive notices that its medium was changed only when it is read.
void TouchMedium(EFI_HANDLE volume) {
  auto* disk = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  Buffer block = disk ? Buffer::Allocate(disk->Media->BlockSize) : Buffer();
  if (block) disk->ReadBlocks(disk, disk->Media->MediaId, 0, block.size(), block.data());
}

Result<EFI_HANDLE> LoadOptionImage(const DevicePath& optionPath) {
  const auto path =
      StartsWithHardDriveNode(optionPath) ? ExpandHardDrivePath(optionPath) : optionPath;
  if (!path) return Failure{EFI_NOT_FOUND};

  auto image = LoadOrExplain(*path);
  if (!image && !EFI_ERROR(RepairBootDeviceHealth(*path))) image = LoadOrExplain(*path);
  if (image) return image;

  EFI_HANDLE volume = VolumeNamedBy(*path);
  if (!volume) return Failure{EFI_NOT_FOUND};
  const DevicePath loader = BuildFileDevicePath(volume, kDefaultLoaderPath);
  TouchMedium(volume);
  return LoadOrExplain(loader);
}

// Nothing is known about what a failed image has left on the console.
void ResetConsoleAfterFailure() {
  ForgetScreenContents();
  if (auto* console = gST->ConOut) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK));
    console->ClearScreen(console);
  }
  MarkAllRowsDirty();
}

EFI_STATUS RunImage(EFI_HANDLE image, ByteView loadOptions) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  // The image gets a copy: it may write to its options, or enter setup and delete their record.
  Bytes options = CopyOf(loadOptions);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = options.empty() ? nullptr : options.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(options.size());
  }
  PrepareImageStart();
  const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);

  StopWatchingForShell();
  DispatchHook(HOOK_EFI_IMAGE_RETURNED);
  SignalEventByGuid(kLaunchReturnedEvent);
  ClearGraphicsScreen();
  return status;
}

EFI_STATUS LaunchEfiOption(const DevicePath& path, ByteView loadOptions, ReportErrors report) {
  const ScopedApplicationTpl applicationLevel;
  const auto image = LoadOptionImage(path);
  if (!image) {
    Report(report, kLoadFailedCode);
    return image.Status();
  }

  const EFI_STATUS status = RunImage(*image, loadOptions);
  if (EFI_ERROR(status)) {
    Report(report, kImageFailedCode);
    ResetConsoleAfterFailure();
  } else {
    InvalidateBootLogoTable();
  }
  return status;
}

// BootCurrent names the option for as long as it is being launched.
class ScopedBootCurrent {
 public:
  explicit ScopedBootCurrent(uint16_t number) {
    WriteVariable(kBootCurrentVariable, kVolatileRuntimeVariable, BytesOf(number));
  }
  ScopedBootCurrent(const ScopedBootCurrent&) = delete;
  ~ScopedBootCurrent() { DeleteVariable(kBootCurrentVariable); }
};

// An attempt can add or remove volumes, so they are listed afresh each time.
template <typename PathOnVolume>
EFI_STATUS LaunchFromEachVolume(const EFI_GUID& volumeProtocol, PathOnVolume pathOn) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (size_t next = 0; EFI_ERROR(status); ++next) {
    const std::vector<EFI_HANDLE> volumes = LocateHandles(volumeProtocol);
    if (next >= volumes.size()) break;
    if (DevicePath::OfHandle(volumes[next]).Empty()) continue;
    status = LaunchBootOption(pathOn(volumes[next]), {}, ReportErrors::No);
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const DevicePath& path, ByteView loadOptions, ReportErrors report) {
  const POST_STAGE previousStage = std::exchange(gPostStage, POST_STAGE::Booting);
  EFI_STATUS status = SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT);
  if (EFI_ERROR(status)) return status;
  ReportStatusCodeEx(EFI_PROGRESS_CODE, kReadyToBootCode);
  CallHddSecurityBootHandlers();
  if (gPendingBootFlow == BootFlow::Special) return LaunchThroughSpecialFlow(path);

  SetTextScreenSize({kMaxTextColumns, kMaxTextRows});
  const bool legacy = IsLegacyPath(path);
  status = legacy ? LaunchLegacyOption(path) : LaunchEfiOption(path, loadOptions, report);
  gPostStage = previousStage;
  if (legacy) SignalEventByGuid(kLaunchReturnedEvent);
  return status;
}

EFI_STATUS LaunchBootOptionByNumber(uint16_t number, std::span<const uint16_t> restOfOrder) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;

  const ScopedBootCurrent current(number);
  if (gPendingBootFlow != BootFlow::Special) SetBbsPrioritiesFromBootOrder(*option, restOfOrder);
  return LaunchBootOption(option->devicePath, option->optionalData, ReportErrors::Yes);
}

EFI_STATUS BootByMenuIndex(size_t index) {
  DispatchHook(HOOK_BEFORE_MENU_BOOT);
  if (gBootOptions.empty()) return EFI_NOT_FOUND;
  const auto item = FindBootMenuItem(index);
  if (!item) return EFI_OUT_OF_RESOURCES;
  const BOOT_OPTION& option = *item->option;
  if (option.IsLegacy() && EFI_ERROR(PrioritizeLegacyDevice(option, item->device))) {
    return EFI_UNSUPPORTED;
  }

  const ScopedBootCurrent current(option.number);
  EFI_HANDLE mark = nullptr;
  gBS->InstallProtocolInterface(&mark, &kMenuBootMark, EFI_NATIVE_INTERFACE, nullptr);
  const EFI_STATUS status =
      LaunchBootOption(option.devicePath, option.optionalData, ReportErrors::Yes);
  gBS->UninstallProtocolInterface(mark, &kMenuBootMark, nullptr);
  return status;
}

EFI_STATUS BootFromFirmwareFile(const EFI_GUID& file) {
  return LaunchFromEachVolume(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, [&file](EFI_HANDLE volume) {
    return DevicePath::OfHandle(volume).AppendNode(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP,
                                                   BytesOf(file));
  });
}

EFI_STATUS BootFromFileOnAnyVolume(std::u16string_view filePath) {
  return LaunchFromEachVolume(
      EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
      [filePath](EFI_HANDLE volume) { return BuildFileDevicePath(volume, filePath); });
}

}  // namespace qx
