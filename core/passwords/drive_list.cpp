#include "core/passwords/drive_list.h"

#include <algorithm>

#include "core/passwords/drive_passwords.h"
#include "core/passwords/drive_prompt.h"
#include "core/passwords/drive_security_boot.h"
#include "core/post/post_screen.h"
#include "core/strings/hii_strings.h"
#include "runtime/device_path.h"
#include "runtime/format.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/setup_variables.h"
#include "uefi/disk_info.h"

namespace qx {
namespace {

constexpr size_t kLongestLabel = 60;
constexpr char16_t kPortPrefix[] = u"P";

// Where the model name lies in the identify data.
constexpr size_t kAtaModelOffset = 27 * sizeof(uint16_t);
constexpr size_t kNvmeModelOffset = 24;
constexpr size_t kModelLength = 40;

std::vector<HDD_SECURITY_ENTRY> gHddSecurityEntries;
uint16_t gHddSecurityCount;
bool gHddListExists;
std::vector<EFI_HANDLE> gKnownDriveHandles;
bool gTakeEveryDriveHandle;

// ATA sends each word's two characters high byte first.
std::u16string ModelFromIdentify(ByteView identify, DRIVE_BUS_KIND bus) {
  const size_t offset = bus == DRIVE_BUS_KIND::Nvme ? kNvmeModelOffset : kAtaModelOffset;
  if (!FitsInside(offset, kModelLength, identify.size())) return {};
  std::u16string model;
  for (size_t i = 0; i < kModelLength; ++i) {
    const size_t at = bus == DRIVE_BUS_KIND::Nvme ? i : i ^ 1;
    model += static_cast<char16_t>(identify[offset + at]);
  }
  while (!model.empty() && (model.back() == u' ' || model.back() == u'\0')) model.pop_back();
  return model;
}

// Only an ATA drive's Disk Info gives its port.
std::optional<uint32_t> PortOf(const HDD_SECURITY_ENTRY& entry) {
  if (entry.interface->BusKind != DRIVE_BUS_KIND::Ata) return std::nullopt;
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(entry.handle);
  if (!info) return std::nullopt;
  uint32_t channel = 0, device = 0;
  if (EFI_ERROR(info->WhichIde(info, &channel, &device))) return std::nullopt;
  return channel;
}

bool IsUsableDrive(EFI_HANDLE handle, const DRIVE_SECURITY_PROTOCOL& security) {
  if (security.BusKind == DRIVE_BUS_KIND::Ata &&
      (!HasProtocol(handle, EFI_DISK_INFO_PROTOCOL::kGuid) ||
       !HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid))) {
    return false;
  }
  return DevicePath::OfHandle(handle).FindNode(HARDWARE_DEVICE_PATH, HW_PCI_DP).has_value();
}

std::u16string LabelOf(const HDD_SECURITY_ENTRY& entry, size_t number,
                       const std::u16string& model) {
  std::u16string label;
  if (entry.interface->BusKind == DRIVE_BUS_KIND::Nvme) {
    label = model;
  } else if (const auto port = PortOf(entry)) {
    label = Format(u"%s%d:%s", kPortPrefix, *port, model);
  } else {
    label = Format(u"%s%d:%s", OwnText(StringId::DriveLabel), number, model);
  }
  return label.substr(0, kLongestLabel);
}

std::optional<HDD_SECURITY_ENTRY> NewEntry(EFI_HANDLE handle, size_t number) {
  auto* security = HandleProtocol<DRIVE_SECURITY_PROTOCOL>(handle);
  if (!security || !IsUsableDrive(handle, *security)) return std::nullopt;
  uint16_t status = 0;
  if (EFI_ERROR(security->ReturnSecurityStatus(security, &status))) return std::nullopt;

  HDD_SECURITY_ENTRY entry{.interface = security,
                           .hiiHandle = gOwnHiiHandle,
                           .locked = (status & kDriveSecurityLocked) != 0,
                           .handle = handle};
  if (const auto model = GetDriveModelName(handle)) {
    entry.prompt = AddHiiString(model->substr(0, kLongestLabel));
    entry.help = AddHiiString(LabelOf(entry, number, *model));
  }
  return entry;
}

const HDD_SECURITY_ENTRY* FindEntry(EFI_HANDLE handle) {
  const auto found = std::ranges::find(gHddSecurityEntries, handle, &HDD_SECURITY_ENTRY::handle);
  return found == gHddSecurityEntries.end() ? nullptr : &*found;
}

// Whether the list still describes these handles. Entries of drives that left are forgotten.
bool ListStands(const std::vector<EFI_HANDLE>& handles) {
  if (!gHddListExists) return false;
  bool cleared = false;
  for (EFI_HANDLE& known : gKnownDriveHandles) {
    if (known && std::ranges::find(handles, known) == handles.end()) {
      known = nullptr;
      cleared = true;
    }
  }
  return !cleared && handles.size() == gKnownDriveHandles.size();
}

void Publish() {
  for (HDD_SECURITY_ENTRY& entry : gHddSecurityEntries) {
    entry.interface->EngineDriveCount = &gHddSecurityCount;
    entry.interface->EngineDriveList = gHddSecurityEntries.data();
  }
}

void ConnectDrives() {
  for (const HDD_SECURITY_ENTRY& entry : gHddSecurityEntries) {
    gBS->ConnectController(entry.handle, nullptr, nullptr, true);
  }
}

std::vector<EFI_HANDLE> TakeNewArrivals(void* registration) {
  if (std::exchange(gTakeEveryDriveHandle, false)) {
    return LocateHandles(kDriveArrivalProtocolGuid);
  }
  std::vector<EFI_HANDLE> handles;
  size_t count = 0;
  EFI_HANDLE* buffer = nullptr;
  if (!EFI_ERROR(
          gBS->LocateHandleBuffer(ByRegisterNotify, nullptr, registration, &count, &buffer))) {
    const PoolPtr<EFI_HANDLE> owned(buffer);
    handles.assign(buffer, buffer + count);
  }
  return handles;
}

void AnnounceDrivesListed() {
  static EFI_HANDLE announcement;
  if (announcement) {
    gBS->ReinstallProtocolInterface(announcement, &kDrivesListedGuid, nullptr, nullptr);
  } else {
    gBS->InstallProtocolInterface(&announcement, &kDrivesListedGuid, EFI_NATIVE_INTERFACE, nullptr);
  }
}

void WriteDriveCount(uint16_t count) {
  DRIVE_SECURITY_RECORD record{.driveCount = count};
  WriteVariable(kVariableOf<DRIVE_SECURITY_RECORD>, kVolatileBootVariable, BytesOf(record));
}

}  // namespace

void DrivePassword::Wipe() {
  // Through a volatile pointer, so that the stores are not dropped as dead.
  volatile uint8_t* bytes = bytes_.data();
  for (size_t i = 0; i < bytes_.size(); ++i) bytes[i] = 0;
}

uint16_t BuildHddSecurityEntries() {
  const std::vector<EFI_HANDLE> handles = LocateHandles(DRIVE_SECURITY_PROTOCOL::kGuid);
  if (ListStands(handles)) return gHddSecurityCount;

  std::vector<HDD_SECURITY_ENTRY> entries;
  for (EFI_HANDLE handle : handles) {
    if (const HDD_SECURITY_ENTRY* known = FindEntry(handle)) {
      entries.push_back(*known);
    } else if (auto entry = NewEntry(handle, entries.size())) {
      entries.push_back(*std::move(entry));
    }
  }
  gHddSecurityEntries = std::move(entries);
  gHddSecurityCount = static_cast<uint16_t>(gHddSecurityEntries.size());
  gKnownDriveHandles = handles;
  gHddListExists = !gHddSecurityEntries.empty();
  if (!gHddListExists) gHddSecurityEntries.clear();
  Publish();
  return gHddSecurityCount;
}

HDD_SECURITY_ENTRY* GetHddSecurityEntry(size_t index) {
  if (!gHddListExists || gHddSecurityCount == 0) BuildHddSecurityEntries();
  return index < gHddSecurityEntries.size() ? &gHddSecurityEntries[index] : nullptr;
}

std::optional<std::u16string> GetDriveModelName(EFI_HANDLE handle) {
  const auto* security = HandleProtocol<DRIVE_SECURITY_PROTOCOL>(handle);
  if (!security || !security->IdentifyData) return std::nullopt;
  std::u16string model =
      ModelFromIdentify({security->IdentifyData, security->IdentifySize}, security->BusKind);
  if (model.empty()) return std::nullopt;
  return model;
}

EFI_STRING_ID AddHiiString(const std::u16string& text) {
  EFI_STRING_ID id = kNewStringId;
  const std::string languages = GetSupportedLanguages(gOwnHiiHandle);
  for (const std::string_view language : Split(languages, ';')) {
    if (language.empty()) continue;
    const EFI_STRING_ID given = HiiSetStringLanguage(gOwnHiiHandle, id, language, text);
    if (id == kNewStringId) id = given == kInvalidStringId ? kNewStringId : given;
  }
  return id != kNewStringId ? id : AddStringAllLanguages(gOwnHiiHandle, text);
}

void BuildHddSecurityVariable() {
  auto screen = SaveGraphicsScreen();
  const uint16_t count = BuildHddSecurityEntries();
  if (gHddListExists && count != 0 && !gHddSecurityBootDone) {
    for (HDD_SECURITY_ENTRY& entry : gHddSecurityEntries) {
      if (!entry.locked || std::exchange(entry.prompted, true)) continue;
      PromptHddPasswordAtBoot(entry.help, entry);
    }
  }
  WriteDriveCount(count);
  RestoreGraphicsScreen(std::move(screen));
}

EFI_STRING_ID UpdateHddSecurityVariable(size_t driveIndex) {
  const HDD_SECURITY_ENTRY* entry = GetHddSecurityEntry(driveIndex);
  if (auto stored = ReadVariableAllocated(kVariableOf<DRIVE_SECURITY_RECORD>)) {
    auto record = RecordFrom<DRIVE_SECURITY_RECORD>(*stored);
    GetHddSecurityStatus(record, driveIndex);
    CopyBytes(*stored, BytesOf(record));
    WriteVariable(kVariableOf<DRIVE_SECURITY_RECORD>, kVolatileBootVariable, *stored);
  }
  return entry ? entry->help : EFI_STRING_ID{0};
}

void EFIAPI BuildHddSecurityList(EFI_EVENT, void* registration) {
  if (!ReadVariableAllocated(kVariableOf<DRIVE_SECURITY_RECORD>)) WriteDriveCount(0);
  const std::vector<EFI_HANDLE> arrivals = TakeNewArrivals(*static_cast<void**>(registration));
  if (arrivals.empty()) return;

  const uint16_t count = BuildHddSecurityEntries();
  const bool someoneWaits = std::ranges::any_of(
      gHddSecurityEntries, [](const auto& entry) { return entry.locked && !entry.prompted; });
  if (someoneWaits) {
    BuildHddSecurityVariable();
  } else {
    WriteDriveCount(count);
  }
  ConnectDrives();
  for (EFI_HANDLE handle : arrivals) {
    gBS->InstallProtocolInterface(&handle, &kDriveListedGuid, EFI_NATIVE_INTERFACE, nullptr);
  }
  AnnounceDrivesListed();
}

void TakeEveryDriveHandleNext() {
  gTakeEveryDriveHandle = true;
}

}  // namespace qx
