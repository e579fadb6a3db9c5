// A special row that boots the first of a list of loader paths: the pointer is stopped before each
// attempt, and after the last one the pointer, the mode and the screen come back.
#include "frontend/pages/special_controls.h"

#include <gtest/gtest.h>

#include "frontend/bring_up/pointer_device.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "toolkit/desktop/desktop.h"
#include "uefi/board/mouse.h"

namespace qx {
namespace {

using namespace ifr;

struct MOUSE_CALLS {
  int suspended = 0;
  int resumed = 0;
  uint32_t mode = 0;
};
MOUSE_CALLS gCalls;

EFI_STATUS EFIAPI Suspend(MOUSE_PROTOCOL*) {
  ++gCalls.suspended;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Resume(MOUSE_PROTOCOL*) {
  ++gCalls.resumed;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI SetMode(MOUSE_PROTOCOL*, uint32_t mode) {
  gCalls.mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Update(MOUSE_PROTOCOL*) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Position(MOUSE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  *x = *y = *z = 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Buttons(MOUSE_PROTOCOL*, MOUSE_STATE* state) {
  *state = MouseNoButton;
  return EFI_SUCCESS;
}

MOUSE_PROTOCOL gCountingMouse{.Update = Update,
                              .Resume = Resume,
                              .Suspend = Suspend,
                              .GetPosition = Position,
                              .SetMode = SetMode,
                              .GetButtonState = Buttons};

using SpecialControlsTest = FrontEndTest;

TEST_F(SpecialControlsTest, EveryFailedLoaderPathIsTriedAndSetupsScreenComesBack) {
  constexpr EFI_GUID kLoaderGuid = "4E1B5A7C-2D3F-4A60-9B8E-7C6D5E4F3A21"_guid;
  SetupBlob blob = PlaceholderBlob();
  blob.specialVariables.push_back(
      {.guid = kLoaderGuid, .paths = u"\\EFI\\none\\a.efi||\\EFI\\none\\b.efi", .bootsPath = true});
  const TestDriver driver(FormSet()(
      EfiVarStore(8),
      Op(EFI_IFR_VARSTORE_OP, kLoaderGuid, uint16_t{2}, uint16_t{2}, std::string_view("Loader")),
      Form(1)(Numeric<uint16_t>({2, 0, 0, 2}), SuppressIf(Equals(2, 1), Checkbox({3, 1})))));
  Build(blob);
  RegisterPopupRoles();
  BuildMessageBoxLayout();
  InstallProtocol(gCountingMouse);
  POINTER_DEVICE pointer(&gCountingMouse);
  CDesktop::GetInstance().SetPointerDevice(&pointer);
  gCalls = {};

  const auto binding = NewControlBinding(BoundControl::OfEngine(QuestionOf(3)), UI_ROLE::Value);
  // Neither path exists: the warning is shown, and the pointer is stopped once per path.
  EXPECT_TRUE(ActivateSpecialControl(*binding));
  EXPECT_EQ(gCalls.suspended, 2);
  EXPECT_EQ(gCalls.resumed, 1);
  EXPECT_EQ(gCalls.mode, MOUSE_MODE_GRAPHICS);
  CDesktop::GetInstance().SetPointerDevice(nullptr);
}

}  // namespace
}  // namespace qx
