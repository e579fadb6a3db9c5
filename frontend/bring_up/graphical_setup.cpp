#include "frontend/bring_up/graphical_setup.h"

#include <optional>

#include "core/console/graphics_screen.h"
#include "core/hooks/hook_table.h"
#include "core/library/engine_cleanup.h"
#include "core/post/post_state.h"
#include "core/variables/variable_cache.h"
#include "frontend/bring_up/boot_menu_popup.h"
#include "frontend/bring_up/forms_front_end.h"
#include "frontend/bring_up/pointer_device.h"
#include "frontend/bring_up/setup_desktop_host.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/popups/progress_popup.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "runtime/hardware.h"
#include "runtime/hob.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/frame_trace.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/font_host.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "uefi/board/image_resource.h"
#include "uefi/board/mouse.h"
#include "uefi/board/setup_variables.h"

namespace qx {

GUI_PAGES gGuiPages;
UI_NODE gBootBackdropPage;
bool gSetupDataBuilt = false;

MOUSE_PROTOCOL* gSetupMouse = nullptr;

bool IsPointerButtonHeld() {
  return gSetupMouse && gSetupMouse->IsButtonHeld && gSetupMouse->IsButtonHeld(gSetupMouse);
}

namespace {

constexpr uint32_t kSetupModeWidth = 1024;
constexpr UiNodeId kBackdropNode = 0x1100;
// Taller than the screen on purpose; the excess is clipped.
constexpr int kBackdropHeight = 786;

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint32_t kResetControlEnabled = 0x08;
constexpr uint32_t kFullReset = 0x0E;

using namespace Property;
constexpr auto kBackdropStyle =
    theme::Join(theme::look::kPage, theme::Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0},
                                                 PROPERTY_RECORD{Width, kLayoutWidth},
                                                 PROPERTY_RECORD{Height, kBackdropHeight}));
constexpr STYLE_RUN kBackdropStyles[] = {{kBackdropNode, kBackdropStyle}};

EFI_GRAPHICS_OUTPUT_PROTOCOL* gSetupGraphics = nullptr;
std::optional<POINTER_DEVICE> gPointer;
CSetupDesktopHost gSetupHost;

// The engine's five functions that the GUI's own replace while it runs.
struct POST_SERVICE_SLOTS {
  POST_POPUP_MENU* popupMenu;
  POST_MESSAGE_BOX* messageBox;
  POST_BEGIN_PROGRESS* beginProgress;
  POST_UPDATE_PROGRESS* updateProgress;
  POST_DIALOG* dialog;
};

EFI_STATUS EFIAPI ReturnSuccess(size_t, size_t, size_t, size_t, size_t) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI ReturnSuccessNow() {
  return EFI_SUCCESS;
}

POST_SERVICE_SLOTS Exchange(POST_SERVICES_PROTOCOL& services, const POST_SERVICE_SLOTS& slots) {
  const POST_SERVICE_SLOTS previous{services.PopupMenu, services.MessageBox, services.BeginProgress,
                                    services.UpdateProgress, services.Dialog};
  services.PopupMenu = slots.popupMenu;
  services.MessageBox = slots.messageBox;
  services.BeginProgress = slots.beginProgress;
  services.UpdateProgress = slots.updateProgress;
  services.Dialog = slots.dialog;
  return previous;
}

void Call(void (*page)()) {
  if (page) page();
}

void BuildStandingTrees() {
  RegisterPopupRoles();
  Call(gGuiPages.buildStartPage);
  BuildMessageBoxLayout();
  Call(gGuiPages.buildBootOrderPopup);
  Call(gGuiPages.buildPasswordPopup);
  Call(gGuiPages.buildBbsMenuPopup);
  BuildListPopupLayout();
  BuildProgressPopupLayout();
}

void PrepareBackdrop() {
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->kind = UI_BINDING_KIND::Item;
  gBootBackdropPage.binding.Own(std::move(binding));
  gBootBackdropPage.widgetType = WIDGET_TYPE::PageContainer;
  gBootBackdropPage.id = kBackdropNode;
  // The keys that nothing on it uses go to the hot keys.
  gBootBackdropPage.reportsEvents = true;
  gBootBackdropPage.widget = nullptr;
  gBootBackdropPage.element = nullptr;
  gBootBackdropPage.style.reset();
  ApplyStyleTable(gBootBackdropPage, kBackdropStyles);
}

bool BootsIntoUpdater() {
  const auto mode = GetBootMode();
  return mode && (*mode == BOOT_ON_FLASH_UPDATE || *mode == BOOT_IN_RECOVERY_MODE);
}

bool UpdaterRequested() {
  const auto request = GetEfiVariable<uint8_t>(kEnterQxUpdateVariable);
  return request && *request == 1;
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const auto& mode = *graphics.Mode->Info;
  graphics.Blt(&graphics, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
               mode.VerticalResolution, 0);
}

[[noreturn]] void ResetForSavedChanges() {
  DispatchHook(HOOK_BEFORE_SETUP_RESET);
  if (hardware::ReadPort(kResetControlPort) & kResetControlEnabled) {
    hardware::WritePort(kResetControlPort, kFullReset);
  } else {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  hardware::Halt();
}

bool StartPointer(MOUSE_PROTOCOL* mouse, const Size& screen) {
  gSetupMouse = mouse;
  if (!mouse) return false;
  mouse->SetRange(mouse, 0, 0, screen.width, screen.height);
  mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
  mouse->SetPointerDisplay(mouse, MousePointerTracked);
  gPointer.emplace(mouse);
  CDesktop::GetInstance().SetPointerDevice(&*gPointer);
  return true;
}

}  // namespace

void ShowBootBackdrop() {
  gCurrentPage = &gBootBackdropPage;
  gFocusBinding = nullptr;
  ShowUiPage(&gBootBackdropPage, nullptr);
}

void SelectGraphicsMode1024() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = gSetupGraphics;
  if (!graphics) return;
  for (uint32_t mode = 0;; ++mode) {
    const auto size = QueryModeResolution(*graphics, mode);
    if (!size) return;
    if (size->width == kSetupModeWidth) {
      if (graphics->Mode->Mode != mode) graphics->SetMode(graphics, mode);
      return;
    }
  }
}

EFI_STATUS ReadFileFromFirmwareVolumes() {
  LoadVolumeFonts();
  return EFI_SUCCESS;
}

// A debug setting: while it is nonzero, setup writes the time stamps of its keys and frames.
constexpr VariableId kSetupTraceVariable{u"SetupTrace", kSetupVariableGuid};

void ReadTraceSetting() {
  const auto value = ReadVariableAllocated(kSetupTraceVariable);
  EnableFrameTrace(value && !value->empty() && (*value)[0] != 0);
}

void GuiTeardown() {
  if (gSetupMouse) gSetupMouse->Stop(gSetupMouse);
  StopPointerDriver();
  // A text view may still hold a volume font; each font's bytes live as long as its typeface.
  UnloadVolumeFonts();
}

void GuiMain() {
  const Size screen{gScreenWidth, gScreenHeight};
  // Entered again, setup gets a new screen: the trees of the last entry lose their widgets, which
  // go with the old one.
  ForgetAllUiNodeWidgets();
  ForgetShownPage();
  if (!CRootController::BringUp(screen)) return;
  CDesktop& desktop = CDesktop::GetInstance();
  desktop.SetHost(&gSetupHost);
  gFormsFrontEnd = &gGraphicalFormsFrontEnd;
  BuildStandingTrees();
  PrepareBackdrop();
  ReadFileFromFirmwareVolumes();

  auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  std::optional<POST_SERVICE_SLOTS> engines;
  if (services) {
    engines = Exchange(*services, {ShowListPopup, ShowMessageBoxStrings, ReturnSuccess,
                                   ReturnSuccessNow, ProgressDialogSlot});
  }

  if (gPostStage == POST_STAGE::BootMenu) {
    gSetupRequested = false;
    RunBootMenuPopup();
    gSetupRequested = true;
  }
  gPostStage = POST_STAGE::GraphicalSetup;

  // Until the setup pages come, setup is the backdrop, which Esc leaves.
  ShowBootBackdrop();
  Call(BootsIntoUpdater() ? gGuiPages.enterFlashUpdater : gGuiPages.enterAdvancedGui);
  if (UpdaterRequested()) Call(gGuiPages.enterFlashUpdater);

  desktop.Run();
  if (engines) Exchange(*services, *engines);
  gFormsFrontEnd = nullptr;
}

EFI_STATUS StartGraphicalSetup() {
  ReadTraceSetting();
  TraceMark("setup");
  gSetupGraphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!gSetupGraphics) return EFI_NOT_FOUND;
  SelectGraphicsMode1024();
  const auto& mode = *gSetupGraphics->Mode->Info;
  SetUiScreenSize(static_cast<int>(mode.HorizontalResolution),
                  static_cast<int>(mode.VerticalResolution));
  CGopBlitter::GetInstance().Initialize(gSetupGraphics);

  if (!StartPointer(LocateProtocol<MOUSE_PROTOCOL>(), {gScreenWidth, gScreenHeight})) {
    return EFI_NOT_FOUND;
  }

  auto* images = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  if (images) images->LoadPackage(&kImagePackageGuid);
  GuiMain();
  if (images) images->UnloadPackage(&kImagePackageGuid);

  ClearScreen(*gSetupGraphics);
  GuiTeardown();
  if (std::exchange(gSetupDataBuilt, false)) SetupEngineCleanup(EFI_SUCCESS);
  if (gResetRequired) ResetForSavedChanges();
  return EFI_SUCCESS;
}

}  // namespace qx
