// A loader that says on the debug console how it was started. It then switches the machine off,
// unless its option's data tells it to fail.
#include "runtime/debug.h"
#include "runtime/load_option.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/loaded_image.h"

namespace qx {
namespace {

std::string NumbersIn(const VariableId& id) {
  std::string text;
  for (const uint16_t number : ReadOptionOrder(id)) {
    text += FormatAscii(text.empty() ? "%X" : ",%X", number);
  }
  return text;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const DevicePath path(loaded->FilePath);
  const auto file = path.FindNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
  const std::string data =
      AsciiFromBytes({static_cast<const uint8_t*>(loaded->LoadOptions), loaded->LoadOptionsSize});

  DebugPrint("witness file=%s data=%a current=%a order=%a next=%a\n",
             file ? TextFromBytes(file->Data()) : u"", data, NumbersIn(kBootCurrentVariable),
             NumbersIn(kBootOrderVariable), NumbersIn(kBootNextVariable));
  if (data == "fail") return EFI_LOAD_ERROR;
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
