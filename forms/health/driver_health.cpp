#include "forms/health/driver_health.h"

#include <algorithm>
#include <array>

#include "core/library/device_path_text.h"
#include "core/strings/hii_strings.h"
#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/post_services.h"
#include "uefi/component_name.h"
#include "uefi/device_path.h"
#include "uefi/form_browser2.h"

namespace qx {

std::vector<DRIVER_HEALTH_ENTRY> gDriverHealthList;
EFI_DRIVER_HEALTH_PROTOCOL* gDriverHealthProtocol = nullptr;
EFI_HANDLE gDriverHealthDriverHandle = nullptr;

namespace {

constexpr VariableId kControllerCountVariable{u"DrvHealthCtrlCnt",
                                              "58279C2D-FB19-466E-B42E-CD437016DC25"_guid};

// Indexed by EFI_DRIVER_HEALTH_STATUS.
constexpr std::array kDriverHealthStatusText = {StringId::HealthStatusHealthy,
                                                StringId::HealthStatusRepairRequired,
                                                StringId::HealthStatusConfigurationRequired,
                                                StringId::HealthStatusFailed,
                                                StringId::HealthStatusReconnectRequired,
                                                StringId::HealthStatusRebootRequired};

constexpr size_t kMostMessagesShown = 15;
constexpr uint32_t kManagingOpen =
    EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
constexpr uint8_t kFirstButton = 0;

struct HealthDriver {
  EFI_HANDLE handle;
  EFI_DRIVER_HEALTH_PROTOCOL* protocol;
};

// What a driver reports about one controller.
struct HealthReport {
  EFI_STATUS result = EFI_NOT_STARTED;
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  EFI_HII_HANDLE form = nullptr;
};

std::optional<HealthDriver> FindHealthDriver(size_t n) {
  for (const EFI_HANDLE handle : LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    auto* protocol = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(handle);
    if (protocol && n-- == 0) return HealthDriver{handle, protocol};
  }
  return std::nullopt;
}

// Without the messages, which a caller that only labels does not show.
std::optional<EFI_DRIVER_HEALTH_STATUS> QueryStatus(EFI_DRIVER_HEALTH_PROTOCOL& protocol,
                                                    EFI_HANDLE controller, EFI_HANDLE child) {
  auto status = EfiDriverHealthStatusHealthy;
  if (EFI_ERROR(
          protocol.GetHealthStatus(&protocol, controller, child, &status, nullptr, nullptr))) {
    return std::nullopt;
  }
  return status;
}

// Shows the messages that come with the report, and frees them as the caller must.
HealthReport QueryAndShow(const DRIVER_HEALTH_ENTRY& entry) {
  HealthReport report;
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  report.result =
      gDriverHealthProtocol->GetHealthStatus(gDriverHealthProtocol, entry.controller, entry.child,
                                             &report.status, &messages, &report.form);
  if (messages) {
    ShowDriverHealthMessages(messages);
    gBS->FreePool(messages);
  }
  return report;
}

std::u16string StatusText(EFI_DRIVER_HEALTH_STATUS status, std::string_view language) {
  if (status >= kDriverHealthStatusText.size()) return u"";
  return OwnTextIn(kDriverHealthStatusText[status], language);
}

std::u16string Label(std::u16string_view name, EFI_DRIVER_HEALTH_STATUS status,
                     std::string_view language) {
  return Format(u"%s     %s", name, StatusText(status, language));
}

std::string FirstLanguage(const char* languages) {
  const std::string_view all = languages ? languages : "";
  return std::string(all.substr(0, all.find(';')));
}

std::optional<std::u16string> NameOfDriver(EFI_HANDLE driver) {
  if (auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver)) {
    const std::string language = FirstLanguage(names->SupportedLanguages);
    const char16_t* name = nullptr;
    if (!EFI_ERROR(names->GetDriverName(names, language.c_str(), &name)) && name && *name) {
      return std::u16string(name);
    }
  }
  if (const DevicePath path = DevicePath::OfHandle(driver); !path.Empty()) {
    return DevicePathToDisplayText(path);
  }
  return std::nullopt;
}

// Located once and kept: another module may have put its own in place of ours.
POST_SERVICES_PROTOCOL* gHealthPostServices = nullptr;

POST_MESSAGE_BOX* MessageBox() {
  if (!gHealthPostServices) gHealthPostServices = LocateProtocol<POST_SERVICES_PROTOCOL>();
  return gHealthPostServices ? gHealthPostServices->MessageBox : nullptr;
}

// Asks the user; no box is no consent.
bool Confirm(StringId question) {
  POST_MESSAGE_BOX* const box = MessageBox();
  if (!box) return false;
  uint8_t choice = kFirstButton + 1;
  const EFI_STATUS status = box(OwnText(StringId::DriverHealth).c_str(), OwnText(question).c_str(),
                                MESSAGE_BOX_TYPE::OkCancel, &choice);
  return !EFI_ERROR(status) && choice == kFirstButton;
}

void OpenConfigurationForm(SETUP_CONTROL& control, EFI_HII_HANDLE form) {
  auto& pages = SetupPages();
  const auto page = std::ranges::find(pages, form, &SETUP_PAGE::handle);
  if (page == pages.end()) return;
  control.targetPageKey = page->key;
  page->hidden = false;
  page->parentKey = control.pageKey;
}

void Reconnect(EFI_HANDLE controller) {
  if (!Confirm(StringId::ProceedWithReconnecting)) return;
  gBS->DisconnectController(controller, nullptr, nullptr);
  gBS->ConnectController(controller, nullptr, nullptr, true);
}

void RepairAndRestart() {
  if (!Confirm(StringId::ProceedWithReboot)) return;
  for (const DRIVER_HEALTH_ENTRY& entry : gDriverHealthList) {
    if (entry.status != EfiDriverHealthStatusRepairRequired) continue;
    gDriverHealthProtocol->Repair(gDriverHealthProtocol, entry.controller, entry.child, nullptr);
  }
  gDriverHealthList.clear();
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Drivers that open each other's protocols form loops, so each handle is visited once.
bool IsManagedBy(EFI_HANDLE controller, EFI_HANDLE target, std::vector<EFI_HANDLE>& visited) {
  if (std::ranges::count(visited, controller) != 0) return false;
  visited.push_back(controller);
  for (const EFI_GUID& protocol : ProtocolsOnHandle(controller)) {
    for (const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& open : ProtocolOpeners(controller, protocol)) {
      if ((open.Attributes & kManagingOpen) == 0) continue;
      if (open.AgentHandle == target || open.ControllerHandle == target) return true;
      if (IsManagedBy(open.AgentHandle, target, visited)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthDriverText(size_t n, std::string_view language) {
  const auto driver = FindHealthDriver(n);
  if (!driver) return std::nullopt;
  const auto status = QueryStatus(*driver->protocol, nullptr, nullptr);
  const auto name = NameOfDriver(driver->handle);
  if (!name) return Format(OwnTextIn(StringId::HealthDriverAtHandle, language), driver->handle);
  return status ? Label(*name, *status, language) : *name;
}

uint16_t BuildDriverHealthList(size_t n) {
  const auto driver = FindHealthDriver(n);
  if (!driver) return 0;
  gDriverHealthDriverHandle = driver->handle;
  gDriverHealthProtocol = driver->protocol;

  uint16_t appended = 0;
  const auto add = [&](EFI_HANDLE controller, EFI_HANDLE child) {
    if (const auto status = QueryStatus(*driver->protocol, controller, child)) {
      gDriverHealthList.push_back({controller, child, *status});
      ++appended;
    }
  };
  const std::vector<EFI_HANDLE> handles = LocateAllHandles();
  for (const EFI_HANDLE controller : handles) {
    add(controller, nullptr);
    for (const EFI_HANDLE child : handles) add(controller, child);
  }
  return appended;
}

EFI_STATUS RefreshDriverHealthList(size_t n) {
  gDriverHealthList.clear();
  const uint64_t count = BuildDriverHealthList(n);
  return WriteVariable(kControllerCountVariable, kVolatileBootVariable, BytesOf(count));
}

std::optional<std::u16string> GetDriverHealthControllerText(DRIVER_HEALTH_ENTRY& entry,
                                                            std::string_view language) {
  if (!gDriverHealthProtocol) return std::nullopt;
  const auto status = QueryStatus(*gDriverHealthProtocol, entry.controller, entry.child);
  if (!status) return std::nullopt;
  entry.status = *status;

  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(gDriverHealthDriverHandle);
  const char16_t* name = nullptr;
  if (!names ||
      EFI_ERROR(names->GetControllerName(names, entry.controller, entry.child,
                                         names->SupportedLanguages, &name)) ||
      !name) {
    const std::u16string unnamed =
        Format(OwnTextIn(StringId::HealthControllerChild, language), entry.controller, entry.child);
    return Label(unnamed, *status, language);
  }
  return Label(name, *status, language);
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  if (!messages) return;
  std::u16string joined;
  for (size_t i = 0; i < kMostMessagesShown && messages[i].HiiHandle; ++i) {
    if (messages[i].StringId == kInvalidStringId) continue;
    const auto text = HiiGetStringCurrentLanguage(messages[i].HiiHandle, messages[i].StringId);
    if (text) joined += *text + u'\n';
  }
  POST_MESSAGE_BOX* const box = MessageBox();
  if (joined.empty() || !box) return;
  uint8_t choice = 0;
  box(OwnText(StringId::DriverHealth).c_str(), joined.c_str(), MESSAGE_BOX_TYPE::Ok, &choice);
}

EFI_STATUS RunDriverHealthAction(SETUP_CONTROL& control, size_t n) {
  if (!gDriverHealthProtocol || n >= gDriverHealthList.size()) return EFI_INVALID_PARAMETER;
  DRIVER_HEALTH_ENTRY& entry = gDriverHealthList[n];

  const EFI_DRIVER_HEALTH_STATUS reported = entry.status;
  std::optional<HealthReport> report;
  switch (reported) {
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusFailed: report = QueryAndShow(entry); break;
    case EfiDriverHealthStatusRepairRequired:
      if (!EFI_ERROR(gDriverHealthProtocol->Repair(gDriverHealthProtocol, entry.controller,
                                                   entry.child, nullptr))) {
        report = QueryAndShow(entry);
      }
      break;
    case EfiDriverHealthStatusReconnectRequired: Reconnect(entry.controller); return EFI_SUCCESS;
    case EfiDriverHealthStatusRebootRequired: RepairAndRestart(); return EFI_SUCCESS;
    default: break;
  }
  const bool succeeded = report && !EFI_ERROR(report->result);
  if (succeeded) entry.status = report->status;

  // A repair or a fresh look may show that the device now wants its settings.
  const bool nowNeedsSettings = succeeded && reported != EfiDriverHealthStatusFailed &&
                                report->status == EfiDriverHealthStatusConfigurationRequired;
  if (reported == EfiDriverHealthStatusConfigurationRequired || nowNeedsSettings) {
    if (!report) report = QueryAndShow(entry);
    if (!EFI_ERROR(report->result) && report->form) OpenConfigurationForm(control, report->form);
  }
  return report ? report->result : EFI_SUCCESS;
}

bool IsControllerManagedBy(EFI_HANDLE controller, EFI_HANDLE target) {
  std::vector<EFI_HANDLE> visited;
  return IsManagedBy(controller, target, visited);
}

bool IsDeviceManagedByDriverHealth(EFI_HANDLE device) {
  for (const EFI_HANDLE driver : LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    const std::vector<EFI_GUID> protocols = ProtocolsOnHandle(driver);
    // The handle has Driver Health at least, so nothing means that the firmware could not say.
    if (protocols.empty()) return false;
    for (const EFI_GUID& protocol : protocols) {
      for (const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& open : ProtocolOpeners(driver, protocol)) {
        if ((open.Attributes & kManagingOpen) == 0) continue;
        if (open.AgentHandle == device || open.ControllerHandle == device ||
            IsControllerManagedBy(open.AgentHandle, device)) {
          return true;
        }
      }
    }
  }
  return false;
}

EFI_STATUS RepairBootDeviceHealth(const DevicePath& path) {
  const auto located = LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
  if (!located) return EFI_NOT_FOUND;
  const EFI_HANDLE device = located->handle;
  if (!IsDeviceManagedByDriverHealth(device)) return EFI_UNSUPPORTED;

  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(device);
  if (!health) return EFI_UNSUPPORTED;
  const auto status = QueryStatus(*health, device, nullptr);
  if (!status) return EFI_DEVICE_ERROR;
  if (!LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>()) return EFI_NOT_FOUND;
  if (*status == EfiDriverHealthStatusRepairRequired &&
      EFI_ERROR(health->Repair(health, device, nullptr, nullptr))) {
    return EFI_UNSUPPORTED;
  }
  return QueryStatus(*health, device, nullptr) == EfiDriverHealthStatusHealthy ? EFI_SUCCESS
                                                                               : EFI_UNSUPPORTED;
}

}  // namespace qx
