#include "core/library/component_name.h"

#include "runtime/services.h"
#include "uefi/component_name.h"
#include "uefi/disk_io.h"

namespace qx {
namespace {

std::optional<std::u16string> AskDriver(EFI_HANDLE driver, EFI_HANDLE controller,
                                        EFI_HANDLE child) {
  const char16_t* name = nullptr;
  const auto answers = [&](EFI_COMPONENT_NAME2_PROTOCOL* names, const char* language) {
    return names &&
           !EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) && name;
  };
  if (auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver)) {
    if (answers(names, "en-US") || answers(names, "en")) return name;
  } else if (answers(HandleProtocol<EFI_COMPONENT_NAME_PROTOCOL>(driver), "eng")) {
    return name;
  }
  return std::nullopt;
}

bool Manages(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& opener, EFI_HANDLE child) {
  if (!child) return opener.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER;
  return (opener.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) &&
         opener.ControllerHandle == child;
}

}  // namespace

ComponentName GetControllerComponentName(EFI_HANDLE controller, EFI_HANDLE child) {
  bool childMatched = false;
  for (const EFI_GUID& protocol : ProtocolsOnHandle(controller)) {
    // Whoever opens Disk I/O names the partitions or the file system, not the device.
    if (protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    for (const auto& opener : ProtocolOpeners(controller, protocol)) {
      if (!Manages(opener, child)) continue;
      childMatched = child != nullptr;
      if (auto name = AskDriver(opener.AgentHandle, controller, child))
        return {std::move(name), true};
    }
  }
  return {std::nullopt, childMatched};
}

}  // namespace qx
