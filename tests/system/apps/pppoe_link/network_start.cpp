#include "network_start.h"

#include <string_view>

#include "runtime/file.h"
#include "runtime/services.h"
#include "uefi/loaded_image.h"

namespace qx {

void ConnectEverything() {
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
}

bool ReadAccount(EFI_HANDLE image, PPPOE_CONFIG& config) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  auto file = File::Open(loaded->DeviceHandle, u"\\pppoe-account");
  if (!file) return false;
  auto contents = file->ReadAll();
  if (!contents) return false;
  const std::string_view text(reinterpret_cast<const char*>(contents->data()), contents->size());
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  const std::string_view name = text.substr(0, end);
  const std::string_view password = text.substr(end + 1, text.find('\n', end + 1) - end - 1);
  if (name.size() > kLoginTextLimit || password.size() > kLoginTextLimit) return false;
  name.copy(config.Login_Name, name.size());
  password.copy(config.Login_Password, password.size());
  return true;
}

}  // namespace qx
