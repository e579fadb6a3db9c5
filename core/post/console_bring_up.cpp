#include "core/post/console_bring_up.h"

#include <algorithm>

#include "core/boot/hot_keys.h"
#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/password_record.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_messages.h"
#include "core/post/post_screen.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/post/progress_bar.h"
#include "core/strings/languages.h"
#include "runtime/services.h"
#include "uefi/board/mouse.h"
#include "uefi/device_path.h"

namespace qx {
namespace {

struct CONSOLE_ARRIVAL_RECORD {
  EFI_GUID protocol;
  bool needsDevicePath = false;
  bool completesConsole = true;
  Event event{};
  void* registration = nullptr;
  void* interface = nullptr;
  bool arrived = false;
};

CONSOLE_ARRIVAL_RECORD gGraphicsArrival{EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, true};
CONSOLE_ARRIVAL_RECORD gControlArrival{EFI_CONSOLE_CONTROL_PROTOCOL::kGuid};
CONSOLE_ARRIVAL_RECORD gInputArrival{EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid};
CONSOLE_ARRIVAL_RECORD gOutputArrival{EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid};
// Noted like the others, but the console is complete without a pointer.
CONSOLE_ARRIVAL_RECORD gPointerArrival{MOUSE_PROTOCOL::kGuid, false, false};
constexpr CONSOLE_ARRIVAL_RECORD* kArrivals[] = {&gGraphicsArrival, &gControlArrival,
                                                 &gInputArrival, &gOutputArrival, &gPointerArrival};

Event gGraphicsOutputWatch;

EFI_HANDLE NextNewHandle(const CONSOLE_ARRIVAL_RECORD& record) {
  for (;;) {
    size_t count = 0;
    EFI_HANDLE* handles = nullptr;
    if (EFI_ERROR(gBS->LocateHandleBuffer(ByRegisterNotify, nullptr, record.registration, &count,
                                          &handles))) {
      return nullptr;
    }
    const PoolPtr<EFI_HANDLE> handle(handles);
    if (!record.needsDevicePath || HasProtocol(*handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
      return *handle;
    }
  }
}

// Where one handle serves both directions, the system table is to name it for both.
void ShareConsoleHandle() {
  if (gST->ConsoleInHandle == gST->ConsoleOutHandle ||
      !HasProtocol(gST->ConsoleOutHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid)) {
    return;
  }
  gST->ConsoleInHandle = gST->ConsoleOutHandle;
  gST->Hdr.CRC32 = 0;
  uint32_t crc = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc);
  gST->Hdr.CRC32 = crc;
}

bool IsConsoleComplete() {
  return gST->ConIn && std::ranges::all_of(kArrivals, [](const CONSOLE_ARRIVAL_RECORD* record) {
           return record->arrived || !record->completesConsole;
         });
}

void FinishConsoleBringUp() {
  EnumerateHotKeys();
  LocateGraphicsOutput();
}

void EFIAPI OnConsoleProtocolArrived(EFI_EVENT, void* context) {
  if (gPostStage >= POST_STAGE::EnteringSetup) return;
  auto& record = *static_cast<CONSOLE_ARRIVAL_RECORD*>(context);
  const EFI_HANDLE handle = NextNewHandle(record);
  if (!handle) return;

  record.interface = HandleInterface(handle, record.protocol);
  if (&record == &gGraphicsArrival) {
    gGraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(record.interface);
  }
  if (record.arrived) return;
  if (&record == &gInputArrival) {
    if (!gST->ConIn) return;
    ShareConsoleHandle();
  }
  record.arrived = true;

  if (IsConsoleComplete() && !gConsoleFlags.consoleReady) {
    InitializeConsole();
    FinishConsoleBringUp();
    gConsoleFlags.consoleReady = true;
  }
}

void EFIAPI OnGraphicsOutputArrived(EFI_EVENT, void*) {
  LocateGraphicsOutput();
}

void DrawGraphicalPostScreen() {
  gPostStage = POST_STAGE::LogoScreen;
  SetConsoleMode(EfiConsoleControlScreenGraphics);
  DispatchHook(HOOK_DRAW_POST_SCREEN);
  if (EnableProgressBarDrawing()) PostServicesUpdateProgress();
}

}  // namespace

POST_CONSOLE_FLAGS gConsoleFlags;

void FitTextScreenToConsole(bool switchLargerConsole) {
  if (!gST->ConOut) return;
  const auto size = QueryConsoleSize();
  if (!size) return SetTextScreenSize(kFallbackTextSize);
  if (ExceedsTextScreen(*size)) {
    if (switchLargerConsole) SelectTextModeBySize();
    return;
  }
  // Rows that the console lacks, or rows wider than its own, would land elsewhere on its screen.
  const TextSize fitting{std::min(size->columns, gTextColumns), std::min(size->rows, gTextRows)};
  if (fitting.columns < gTextColumns) RepackPostMessages(fitting.columns);
  SetTextScreenSize(fitting);
}

EFI_STATUS RegisterConsoleNotifications() {
  // Signalling each event once takes in the protocols that are already installed.
  for (CONSOLE_ARRIVAL_RECORD* record : kArrivals) {
    auto watch =
        WatchProtocol(record->protocol, OnConsoleProtocolArrived, record, &record->registration);
    if (!watch) continue;
    record->event = *std::move(watch);
    gBS->SignalEvent(record->event.Get());
  }

  auto watch = WatchProtocol(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, OnGraphicsOutputArrived);
  if (!watch) {
    for (CONSOLE_ARRIVAL_RECORD* record : kArrivals) record->event.Close();
    CancelPostTimer();
    return watch.Status();
  }
  gGraphicsOutputWatch = *std::move(watch);
  return gBS->SignalEvent(gGraphicsOutputWatch.Get());
}

void InitializeConsole() {
  gConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL*>(gControlArrival.interface);
  LoadLanguageList();
  const auto record = GetPasswordRecord();
  gLogoEnabled = record && record->logoMode != LogoMode::Off;
  FitTextScreenToConsole(!gLogoEnabled);
  RunPostPasswordChecks();

  if (gGraphicsArrival.arrived && gLogoEnabled) DrawGraphicalPostScreen();
  if (gST->ConOut) {
    if (!gLogoEnabled || !gGraphicsOutput) {
      EraseLogo();
      DrawTextPostScreen();
    }
    DispatchHook(HOOK_POST_SCREEN_DONE);
  }
  StartPostKeyTimer();
}

}  // namespace qx
