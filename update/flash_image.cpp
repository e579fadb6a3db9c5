#include "update/flash_image.h"

#include <algorithm>
#include <optional>

#include "build_settings.h"
#include "core/strings/hii_strings.h"
#include "runtime/event.h"
#include "runtime/firmware_layout.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "toolkit/desktop/desktop.h"
#include "uefi/console_control.h"
#include "uefi/firmware_volume.h"
#include "uefi/simple_text_input.h"
#include "update/firmware_image.h"

namespace qx {
namespace {

// The pause after a good flash, before the page tells of it.
constexpr size_t kSettleMicroseconds = 500'000;

constexpr uint64_t kResetDelaySeconds = 5;
// Written to the debug port for ever when a reset does not happen.
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kResetFailedCode = 0x55;

const FLASH_PROGRESS_VIEW* gProgressView = nullptr;
uint32_t* gRemainingCounter = nullptr;
uint32_t gProgressTotal = 0;
bool gConsoleLocked = false;

struct INSTALLED_FLASH {
  EFI_HANDLE handle;
  IMAGE_FLASH_PROTOCOL* interface;
};

std::vector<INSTALLED_FLASH> UninstallFlashProtocols() {
  std::vector<INSTALLED_FLASH> removed;
  for (EFI_HANDLE handle : LocateHandles<IMAGE_FLASH_PROTOCOL>()) {
    auto* interface = HandleProtocol<IMAGE_FLASH_PROTOCOL>(handle);
    if (interface && !EFI_ERROR(UninstallProtocol(handle, *interface))) {
      removed.push_back({handle, interface});
    }
  }
  return removed;
}

void PutBack(const std::vector<INSTALLED_FLASH>& removed) {
  for (INSTALLED_FLASH entry : removed) InstallProtocol(entry.handle, *entry.interface);
}

EFI_STATUS LoadFlashDriver(ByteView section) {
  const auto span = MeasureSection(section);
  if (!span) return EFI_NOT_FOUND;
  const ByteView body = section.first(span->size).subspan(span->headerSize);
  const auto removed = UninstallFlashProtocols();
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = gBS->LoadImage(false, gImageHandle, nullptr,
                                     const_cast<uint8_t*>(body.data()), body.size(), &driver);
  if (!EFI_ERROR(status)) status = gBS->StartImage(driver, nullptr, nullptr);
  if (EFI_ERROR(status)) PutBack(removed);
  return status;
}

void EFIAPI IgnoreProgress() {}

void EFIAPI ResetAfterFlashTimer(EFI_EVENT, void*) {
  ResetAfterFlash();
}

void EFIAPI FlashProgressCallback() {
  if (!gProgressView || !gRemainingCounter) return;
  const uint32_t remaining = std::min(*gRemainingCounter, gProgressTotal);
  gProgressView->Advance(gProgressTotal - remaining, gProgressTotal);
}

// Sets what every call of the driver needs first; false when its info block is unusable.
bool PrepareCall(IMAGE_FLASH_PROTOCOL& protocol, ByteView image) {
  IMAGE_FLASH_INFO* info = protocol.Info;
  if (!info || !info->Options || !info->RemainingBlocks || !protocol.Verify || !protocol.Flash) {
    return false;
  }
  *info->Options = IMAGE_FLASH_OPTIONS_DEFAULT;
  info->ImageBufferSize = image.size();
  return true;
}

void CopyError(std::span<char16_t> errorText, std::u16string_view text) {
  if (errorText.empty()) return;
  const size_t length = std::min(text.size(), errorText.size() - 1);
  std::copy_n(text.begin(), length, errorText.begin());
  errorText[length] = u'\0';
}

std::u16string DriverErrorText(const IMAGE_FLASH_INFO& info) {
  if (!info.ErrorText) return {};
  const std::string_view text(info.ErrorText, strnlen(info.ErrorText, IMAGE_FLASH_ERROR_TEXT_SIZE));
  return AsciiToUnicode(text);
}

void LockConsole() {
  // The console's lock stops only the keys, and each progress call runs a desktop turn that would
  // hand the page its clicks: a leave, a reset or a second flash inside this one.
  CDesktop::GetInstance().HoldInput();
  auto* control = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  if (!control) return;
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode{};
  BOOLEAN graphics = false;
  BOOLEAN locked = false;
  // The call toggles the lock, so a lock that someone else holds is left alone.
  if (EFI_ERROR(control->GetMode(control, &mode, &graphics, &locked)) || locked) return;
  gConsoleLocked = !EFI_ERROR(control->LockStdIn(control, settings::kFlashLockPassword));
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

// The running flash driver and the facts that its info block holds before it judges any image.
struct RUNNING_FLASH {
  IMAGE_FLASH_PROTOCOL* protocol = nullptr;
  std::optional<FIRMWARE_FACTS> facts;
};

std::string InfoText(const char* text) {
  return text ? std::string(text, strnlen(text, kFlashInfoTextLimit)) : std::string();
}

const RUNNING_FLASH& RunningFlash() {
  static const RUNNING_FLASH running = [] {
    RUNNING_FLASH found{LocateProtocol<IMAGE_FLASH_PROTOCOL>(), std::nullopt};
    if (found.protocol && found.protocol->Info) {
      const IMAGE_FLASH_INFO& info = *found.protocol->Info;
      found.facts = FIRMWARE_FACTS{InfoText(info.Model), InfoText(info.VersionMajor),
                                   InfoText(info.VersionMinor), InfoText(info.Date)};
    }
    return found;
  }();
  return running;
}

EFI_STATUS Prepare(ByteView image, SectionServices& services, IMAGE_FLASH_PROTOCOL* judge) {
  const auto area = FlashSearchArea(image);
  if (!area) return EFI_NOT_FOUND;
  auto section = FindSectionInFile(*area, &IMAGE_FLASH_DRIVER_FILE, EFI_SECTION_PE32, services);
  if (!section) return section.Status();
  if (judge && EFI_ERROR(VerifyFlashImage(image, judge))) return EFI_SECURITY_VIOLATION;
  return LoadFlashDriver(section->bytes);
}

}  // namespace

void SetFlashProgressView(const FLASH_PROGRESS_VIEW* view) {
  gProgressView = view;
}

IMAGE_FLASH_PROTOCOL* RunningFlashProtocol() {
  return RunningFlash().protocol;
}

const FIRMWARE_FACTS* RunningFirmwareFacts() {
  const std::optional<FIRMWARE_FACTS>& facts = RunningFlash().facts;
  return facts ? &*facts : nullptr;
}

EFI_STATUS PrepareFlashImage(ByteView image, SectionServices& services) {
  RunningFlashProtocol();
  return Prepare(image, services, nullptr);
}

EFI_STATUS PrepareDownloadedFlashImage(ByteView image, SectionServices& services) {
  IMAGE_FLASH_PROTOCOL* running = RunningFlashProtocol();
  if (!running) return EFI_SECURITY_VIOLATION;
  return Prepare(image, services, running);
}

EFI_STATUS VerifyFlashImage(ByteView image, IMAGE_FLASH_PROTOCOL* protocol) {
  if (!protocol || !PrepareCall(*protocol, image)) return EFI_UNSUPPORTED;
  const uint32_t result =
      protocol->Verify(image.data(), IgnoreProgress, IMAGE_FLASH_PROGRESS_STEP, protocol);
  return result == IMAGE_FLASH_OK ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS FlashImage(ByteView image, std::span<char16_t> errorText) {
  auto* protocol = LocateProtocol<IMAGE_FLASH_PROTOCOL>();
  if (!protocol || !PrepareCall(*protocol, image)) {
    CopyError(errorText, OwnText(StringId::FlashUpdatingFailed));
    // The road may hold input from its question on; the page that tells of this must hear again.
    ReleaseFlashConsoleLock();
    return EFI_NOT_FOUND;
  }
  LockConsole();
  if (gProgressView) gProgressView->Begin();
  gRemainingCounter = protocol->Info->RemainingBlocks;
  gProgressTotal = *gRemainingCounter;
  *protocol->Info->Options = IMAGE_FLASH_OPTIONS_DEFAULT;
  const uint32_t result =
      protocol->Flash(image.data(), FlashProgressCallback, IMAGE_FLASH_PROGRESS_STEP);
  gRemainingCounter = nullptr;
  if (result != IMAGE_FLASH_OK) {
    CopyError(errorText, DriverErrorText(*protocol->Info));
    ReleaseFlashConsoleLock();
    return EFI_UNSUPPORTED;
  }
  gBS->Stall(kSettleMicroseconds);
  return EFI_SUCCESS;
}

void ReleaseFlashConsoleLock() {
  if (std::exchange(gConsoleLocked, false)) {
    if (auto* control = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>()) {
      control->LockStdIn(control, settings::kFlashLockPassword);
    }
  }
  CDesktop::GetInstance().ReleaseInput();
}

void BeginResetAfterFlash() {
  // The timer outlives the page; the reset ends it.
  if (auto timer = CreateTimerEvent(TimerRelative, Seconds(kResetDelaySeconds),
                                    ResetAfterFlashTimer, nullptr, TPL_NOTIFY)) {
    timer->Release();
  }
  ReleaseFlashConsoleLock();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, true);
}

void ResetAfterFlash() {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) hardware::WritePort(kPostCodePort, kResetFailedCode);
}

}  // namespace qx
