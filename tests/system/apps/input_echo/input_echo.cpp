// Reports on the debug console what the board's key-code reader and mouse deliver. The key L locks
// the console's input, and the right button releases it.
#include <utility>

#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/board/key_code_reader.h"
#include "uefi/board/mouse.h"
#include "uefi/console_control.h"

namespace qx {
namespace {

constexpr size_t kPollMicroseconds = 5000;

void ToggleLock(const char16_t* password) {
  auto* control = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  control->LockStdIn(control, password);
  BOOLEAN locked = false;
  control->GetMode(control, nullptr, nullptr, &locked);
  DebugPrint("echo locked %u\n", locked);
}

void EchoKey(KEY_CODE_READER_PROTOCOL& reader) {
  KEY_RECORD key;
  if (EFI_ERROR(reader.ReadKey(&reader, &key))) return;
  DebugPrint("echo key %X %X %X\n", key.scanCode, key.character, key.shiftState);
  if (key.character == u'l') ToggleLock(u"password");
}

void EchoPointer(MOUSE_PROTOCOL& mouse) {
  static std::array<int32_t, 3> last;
  int32_t x = 0;
  int32_t y = 0;
  MOUSE_STATE state = MouseNoButton;
  mouse.Update(&mouse);
  mouse.GetPosition(&mouse, &x, &y, nullptr);
  mouse.GetButtonState(&mouse, &state);
  const std::array<int32_t, 3> now{x, y, state};
  if (std::exchange(last, now) == now) return;
  DebugPrint("echo pointer %d %d %d\n", x, y, state);
  if (state == MouseRightButton) ToggleLock(u"password");
  if (state == MouseThirdButton) ToggleLock(u"wrong");
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE* systemTable) {
  auto* reader = HandleProtocol<KEY_CODE_READER_PROTOCOL>(systemTable->ConsoleInHandle);
  auto* mouse = LocateProtocol<MOUSE_PROTOCOL>();
  if (!reader || !mouse) return EFI_NOT_FOUND;
  mouse->SetRange(mouse, 0, 0, 1024, 768);
  mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
  for (;;) {
    EchoKey(*reader);
    EchoPointer(*mouse);
    gBS->Stall(kPollMicroseconds);
  }
}

}  // namespace qx
