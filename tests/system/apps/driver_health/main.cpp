// Lists the drivers that report their health and the controllers of each, carries out what each
// controller's status asks for, and lists them again, as setup's driver health pages would.
#include <cstring>
#include <vector>

#include "core/strings/hii_protocols.h"
#include "core/strings/hii_strings.h"
#include "forms/health/driver_health.h"
#include "runtime/byte_reader.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "runtime/sized_read.h"

namespace qx {
namespace {

// The image carries the driver's strings, which name the states. The driver registered the same
// package list already, and the database refuses a second, so the driver's is found by its GUID.
EFI_HII_HANDLE FindDriverStrings() {
  void* carried = nullptr;
  if (EFI_ERROR(gBS->OpenProtocol(gImageHandle, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &carried,
                                  gImageHandle, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
    return nullptr;
  }
  const EFI_GUID guid = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(carried)->PackageListGuid;
  const auto handles = ReadSized([](size_t* size, void* buffer) {
    return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                          static_cast<EFI_HII_HANDLE*>(buffer));
  });
  if (!handles) return nullptr;
  std::vector<EFI_HII_HANDLE> listed(handles->size() / sizeof(EFI_HII_HANDLE));
  std::memcpy(listed.data(), handles->data(), listed.size() * sizeof(EFI_HII_HANDLE));
  for (const EFI_HII_HANDLE handle : listed) {
    const auto list = ReadSized([handle](size_t* size, void* buffer) {
      return gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, size, buffer);
    });
    if (!list) continue;
    ByteReader header(*list);
    if (header.Record<EFI_HII_PACKAGE_LIST_HEADER>().PackageListGuid == guid && header.Ok()) {
      return handle;
    }
  }
  return nullptr;
}

void ReportControllers(const char* round) {
  for (DRIVER_HEALTH_ENTRY& entry : gDriverHealthList) {
    DebugPrint("health %a %s\n", round, GetDriverHealthControllerText(entry).value_or(u"?"));
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LocateHiiProtocols();
  gOwnHiiHandle = FindDriverStrings();
  if (!gOwnHiiHandle) DebugPrint("health no strings\n");
  for (size_t driver = 0; const auto text = GetDriverHealthDriverText(driver); ++driver) {
    DebugPrint("health driver %s\n", *text);
    RefreshDriverHealthList(driver);
    ReportControllers("before");
    SETUP_CONTROL control;
    for (size_t entry = 0; entry < gDriverHealthList.size(); ++entry) {
      RunDriverHealthAction(control, entry);
    }
    ReportControllers("after");
  }
  DebugPrint("health done\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
