#include "update/internet/internet_flow.h"

#include <utility>

#include "build_settings.h"
#include "core/strings/hii_strings.h"
#include "runtime/debug.h"
#include "runtime/firmware_facts.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "uefi/board/setup_variables.h"
#include "update/flash_image.h"
#include "update/internet/update_variables.h"
#include "update/net/http_client.h"
#include "update/net/ipv4_text.h"
#include "update/pages/flash_page.h"

namespace qx {

INTERNET_FLOW gInternetFlow;

namespace {

const INTERNET_VIEW* gView = nullptr;

// Setup bytes that tell whether the network stack is on.
constexpr size_t kSetupBootModeByte = offsetof(SETUP_DATA, bootMode);
constexpr size_t kSetupNetworkLaunchByte = offsetof(SETUP_DATA, launchPolicies.network);
constexpr uint8_t kNetworkLaunchUefi = 6;
constexpr uint8_t kBootModeUefiOnly = 1;
constexpr uint8_t kStackOn = 1;
constexpr uint8_t kFactoryTestActive = 1;
constexpr uint8_t kEnterUpdater = 1;
// Subnet masks may start with any octet; the other addresses stay below the multicast range.
constexpr uint8_t kLargestUnicastFirstOctet = 223;

constexpr StringId StatusFirstLine(NETWORK_STATUS code) {
  switch (code) {
    case NETWORK_STATUS::IndexFailed:
    case NETWORK_STATUS::DownloadFailed: return StringId::UpdateFileNotFound;
    case NETWORK_STATUS::UpToDate: return StringId::UpToDateSmile;
    default: return StringId::ConnectionFailed;
  }
}

constexpr StringId StatusSecondLine(NETWORK_STATUS code) {
  switch (code) {
    case NETWORK_STATUS::IndexFailed:
    case NETWORK_STATUS::DownloadFailed: return StringId::UpdateServerFailed;
    case NETWORK_STATUS::UpToDate: return StringId::AlreadyUpToDate;
    default: return StringId::CheckNetworkConnection;
  }
}

constexpr bool StopsLink(NETWORK_STATUS code) {
  return code == NETWORK_STATUS::LinkStopped || code == NETWORK_STATUS::IndexFailed ||
         code == NETWORK_STATUS::DownloadFailed;
}

void ShowPage(NETWORK_SUB_PAGE page) {
  if (gView && gView->showNetworkPage) gView->showNetworkPage(page);
}

void ClosePage() {
  if (gView && gView->closeNetworkPage) gView->closeNetworkPage();
}

bool AskYesNo(StringId title, const std::u16string& text) {
  return gView && gView->askYesNo && gView->askYesNo(title, text);
}

// The flash page's internet button says whether a connection is up.
void SetInternetButton(StringId text) {
  SetFlashText(StringId::FlashInternetButton, flash_page::kInternetButton, OwnText(text));
}

bool InFactoryTest() {
  const auto flag = GetEfiVariable<uint8_t>(kFactoryTestVariable);
  return !flag || *flag == kFactoryTestActive;
}

void ActOnConnection(CONNECTION_TYPE type) {
  INTERNET_FLOW& flow = gInternetFlow;
  flow.connectionChoice = CONNECTION_TYPE::None;
  flow.connectionType = type;
  switch (type) {
    case CONNECTION_TYPE::Dhcp:
      InstallNetworkProtocols();
      if (!EFI_ERROR(NetworkConnect()) && flow.networkConnected) CheckForNewVersion();
      return;
    case CONNECTION_TYPE::Pppoe: return ShowPage(NETWORK_SUB_PAGE::Pppoe);
    case CONNECTION_TYPE::FixedIp: return ShowPage(NETWORK_SUB_PAGE::FixedIp);
    case CONNECTION_TYPE::None: return;
  }
}

void ActOnMethod(UPDATE_METHOD method) {
  INTERNET_FLOW& flow = gInternetFlow;
  if (method == UPDATE_METHOD::Storage) {
    flow.updateMethodChoice = UPDATE_METHOD::None;
    if (gView && gView->closeUpdateMethodPopup) gView->closeUpdateMethodPopup();
    return;
  }
  if (method != UPDATE_METHOD::Internet) return;
  if (EnableInternetUpdate()) {
    flow.updateMethodChoice = UPDATE_METHOD::None;
    ChooseUpdateServer();
  } else {
    flow.updateMethodChoice = UPDATE_METHOD::Internet;
  }
}

bool IsPathCharacter(char16_t character) {
  constexpr char16_t kFirstVisible = u'!';
  constexpr char16_t kLastVisible = u'~';
  return character >= kFirstVisible && character <= kLastVisible;
}

}  // namespace

void SetInternetView(const INTERNET_VIEW* view) {
  gView = view;
}

const INTERNET_VIEW* CurrentInternetView() {
  return gView;
}

void PressUpdateMethod(UPDATE_METHOD method) {
  INTERNET_FLOW& flow = gInternetFlow;
  if (flow.updateMethodChoice == method) return ActOnMethod(method);
  flow.updateMethodChoice = method;
}

void UpdateMethodNext() {
  ActOnMethod(gInternetFlow.updateMethodChoice);
}

void ClearUpdateMethodChoice() {
  gInternetFlow.updateMethodChoice = UPDATE_METHOD::None;
}

bool EnableInternetUpdate() {
  uint32_t stackAttributes = 0;
  uint32_t setupAttributes = 0;
  auto stack = ReadVariableAllocated(kNetworkStackVariable, &stackAttributes);
  auto setup = ReadVariableAllocated(kSetupVariable, &setupAttributes);
  // Without both, or with either too short, the switch cannot be told or set without harm.
  if (!stack || !setup || stack->empty() || setup->size() <= kSetupNetworkLaunchByte) {
    DebugPrint("internet: network switch unreadable\n");
    return false;
  }
  const bool on =
      (*stack)[0] == kStackOn && ((*setup)[kSetupNetworkLaunchByte] == kNetworkLaunchUefi ||
                                  (*setup)[kSetupBootModeByte] != kBootModeUefiOnly);
  if (on) return true;
  if (!AskYesNo(StringId::InternetUpdateTitle, OwnText(StringId::EnableNetworkQuestion))) {
    return false;
  }
  (*stack)[0] = kStackOn;
  (*setup)[kSetupNetworkLaunchByte] = kNetworkLaunchUefi;
  if (EFI_ERROR(WriteVariable(kNetworkStackVariable, stackAttributes, *stack)) ||
      EFI_ERROR(WriteVariable(kSetupVariable, setupAttributes, *setup))) {
    return false;
  }
  const uint8_t enter = kEnterUpdater;
  WriteVariable(kEnterUpdaterVariable, kStoredBootVariable, BytesOf(enter));
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return false;
}

void ChooseUpdateServer() {
  if (!EnableInternetUpdate()) return;
  INTERNET_FLOW& flow = gInternetFlow;
  flow.serverHost = InFactoryTest() ? settings::kUpdateUploadHost : settings::kUpdateDownloadHost;
  flow.connectionChoice = CONNECTION_TYPE::None;
  if (gView && gView->buildNetworkPage) gView->buildNetworkPage();
  ShowPage(NETWORK_SUB_PAGE::ConnectionType);
  if (flow.networkConnected) CheckForNewVersion();
}

void PressConnectionType(CONNECTION_TYPE type) {
  INTERNET_FLOW& flow = gInternetFlow;
  if (flow.connectionChoice == type) return ActOnConnection(type);
  flow.connectionChoice = type;
}

void ConnectionTypeNext() {
  ActOnConnection(gInternetFlow.connectionChoice);
}

void ConnectionSettingsBack() {
  gInternetFlow.connectionChoice = CONNECTION_TYPE::None;
  ShowPage(NETWORK_SUB_PAGE::ConnectionType);
}

void CancelInternetUpdate() {
  ClosePage();
}

void CloseNetworkStatus() {
  // The next visit starts from the connection types, or from the version check while connected.
  gInternetFlow.connectionChoice = CONNECTION_TYPE::None;
  ClosePage();
}

void StopLink() {
  INTERNET_FLOW& flow = gInternetFlow;
  const CONNECTION_TYPE type = flow.networkConnected ? flow.connectedType : flow.connectionType;
  // The cable's own DHCP child ended with the lease that it took, and its table's reserved member
  // is all that is left to call.
  if (type == CONNECTION_TYPE::Dhcp) {
    net::gTelvCable.Cable_Reserved(&net::gTelvCable);
  } else if (type == CONNECTION_TYPE::Pppoe && flow.pppoe) {
    net::gTelvPppoe.Stop(&net::gTelvPppoe, std::exchange(flow.pppoe, nullptr));
  }
  flow.linkHandles = {};
  flow.dnsHandles = {};
  flow.httpHandles = {};
  if (flow.networkConnected) {
    SetInternetButton(StringId::FlashInternetOffline);
    flow.networkConnected = false;
  }
}

void ShowNetworkStatus(NETWORK_STATUS code) {
  DebugPrint("internet: status %d\n", static_cast<uint32_t>(code));
  if (gView && gView->setStatusLines) {
    gView->setStatusLines(StatusFirstLine(code), StatusSecondLine(code));
  }
  if (StopsLink(code)) StopLink();
  gInternetFlow.connectionChoice = CONNECTION_TYPE::None;
  ShowPage(NETWORK_SUB_PAGE::Status);
}

std::string UpdateIndexPath(bool factoryTest) {
  std::string path = "/pub/TELV/mb/idx";
  path += factoryTest ? "/AM4/private/" : "/Z2/";
  path += settings::kUpdateIndexModel;
  path += ".idx";
  return path;
}

uint64_t RunningFirmwareVersion() {
  // The version that the updater's page shows as running; a board without a flash driver to
  // describe the ROM reads the ROM's facts file itself.
  const FIRMWARE_FACTS* running = RunningFirmwareFacts();
  const std::string text =
      running ? running->versionMajor + running->versionMinor
              : RunningRomFacts({"", settings::kFirmwareVersion, settings::kFirmwareDate}).version;
  uint64_t version = 0;
  for (const char digit : text) {
    if (IsDigit(static_cast<char32_t>(digit))) version = version * 10 + (digit - '0');
  }
  return version;
}

VERSION_VERDICT CheckIndexVersion(const net::UPDATE_INDEX_RECORD& newest, uint64_t runningVersion) {
  if (runningVersion >= newest.Version) return {VERSION_CHECK::UpToDate, {}};
  if (newest.Name.empty()) return {VERSION_CHECK::Damaged, {}};
  std::u16string path = newest.ROMPath + u"/" + newest.Name;
  if (path.size() > kLatestFilePathLimit) return {VERSION_CHECK::Damaged, {}};
  for (char16_t& character : path) {
    if (character == u'\\') character = u'/';
    if (!IsPathCharacter(character)) return {VERSION_CHECK::Damaged, {}};
  }
  return {VERSION_CHECK::Newer, UnicodeToAscii(path)};
}

void CheckForNewVersion() {
  INTERNET_FLOW& flow = gInternetFlow;
  HTTP_SESSION* session = flow.http;
  std::string path = UpdateIndexPath(InFactoryTest());
  const EFI_STATUS status = session ? net::gTelvHttp.GetIndex(&net::gTelvHttp, session,
                                                              flow.serverHost.data(), path.data())
                                    : EFI_NOT_READY;
  DebugPrint("telvhttp->GetIndex = %r\n", status);
  if (EFI_ERROR(status)) return ShowNetworkStatus(NETWORK_STATUS::IndexFailed);
  SetInternetButton(StringId::InternetOnline);
  const net::UPDATE_INDEX_RECORD& newest = session->IndexRecords[0];
  VERSION_VERDICT verdict = CheckIndexVersion(newest, RunningFirmwareVersion());
  DebugPrint("internet: newest %d, running %d, verdict %d\n", newest.Version,
             RunningFirmwareVersion(), static_cast<uint32_t>(verdict.check));
  switch (verdict.check) {
    case VERSION_CHECK::Newer:
      flow.latestFilePath = std::move(verdict.path);
      if (gView && gView->setLatestFileName) gView->setLatestFileName(newest.Name);
      flow.connectionChoice = CONNECTION_TYPE::None;
      return ShowPage(NETWORK_SUB_PAGE::LatestFile);
    case VERSION_CHECK::UpToDate: return ShowNetworkStatus(NETWORK_STATUS::UpToDate);
    case VERSION_CHECK::Damaged: return ShowNetworkStatus(NETWORK_STATUS::IndexFailed);
  }
}

uint8_t LargestAddressOctet(FIXED_ADDRESS address, size_t octet) {
  if (octet == 0 && address != FIXED_ADDRESS::SubnetMask) return kLargestUnicastFirstOctet;
  return UINT8_MAX;
}

void SetLoginField(std::array<char16_t, kLoginTextLimit + 1>& field, std::u16string_view text) {
  field.fill(u'\0');
  CopyText(field, text.substr(0, kLoginTextLimit));
}

}  // namespace qx
