// The firmware updater's internet road: the choice of the update method, the switch that turns the
// firmware's network stack on, the connection over the five network helpers (DHCP, PPPoE or fixed
// addresses), the version check against the server's update index, and the download that ends in
// the flash sequence that the drive road uses too.
//
// The flow keeps its state in gInternetFlow and shows itself through INTERNET_VIEW, which the
// network pages (network_pages.h) give; without a view nothing is shown and every question is
// answered "No".
#pragma once

#include <array>
#include <string>

#include "resources/string_ids.h"
#include "runtime/bytes.h"
#include "runtime/pool.h"
#include "uefi/ip4.h"
#include "update/net/helper_protocols.h"
#include "update/net/pppoe_config.h"
#include "update/net/update_index.h"

namespace qx {

enum class UPDATE_METHOD : uint64_t { None = 0, Storage = 1, Internet = 2 };
enum class CONNECTION_TYPE : uint64_t { None = 0, Dhcp = 1, Pppoe = 2, FixedIp = 3 };
enum class NETWORK_SUB_PAGE : uint8_t { ConnectionType, Pppoe, FixedIp, LatestFile, Status };

// What a status page reports. Codes 1 to 3 stop the link.
enum class NETWORK_STATUS : uint8_t {
  ConnectFailed = 0,  // The link did not come up; it is left as it is.
  LinkStopped = 1,    // Discovery, session, DNS or HTTP failed.
  IndexFailed = 2,    // The index could not be fetched or named no usable release.
  DownloadFailed = 3,
  UpToDate = 4,
};

// The fixed-address page's four addresses, in page order.
enum class FIXED_ADDRESS : uint8_t { Station, SubnetMask, Gateway, DnsServer };
inline constexpr size_t kFixedAddressCount = 4;

// The longest server path of the newest file, in characters.
inline constexpr size_t kLatestFilePathLimit = 99;

struct INTERNET_VIEW {
  // The network page's trees made anew, with the fields showing what the flow holds.
  void (*buildNetworkPage)();
  // The network page in front, with this sub-page alone shown and its first control focused.
  void (*showNetworkPage)(NETWORK_SUB_PAGE page);
  // The network page, or the update-method popup, leaves; the page that was current before it
  // (the flash page, on its drive list for the popup) is shown again.
  void (*closeNetworkPage)();
  void (*closeUpdateMethodPopup)();
  void (*setStatusLines)(StringId first, StringId second);
  void (*setLatestFileName)(const std::u16string& name);
  // "Downloading, please wait..." shown and drawn before the download begins.
  void (*showDownloading)();
  // A message box with Yes and No: true for Yes.
  bool (*askYesNo)(StringId title, const std::u16string& text);
  void (*tell)(StringId title, const std::u16string& text);
  // The edit boxes of the PPPoE or fixed-address page commit what is typed into them.
  void (*commitSettings)();
};
void SetInternetView(const INTERNET_VIEW* view);
const INTERNET_VIEW* CurrentInternetView();

// The handles that one helper's DeviceHandle found; the buffer is freed with it.
struct HELPER_HANDLES {
  PoolPtr<EFI_HANDLE> buffer;
  size_t count = 0;
  EFI_HANDLE At(size_t index) const { return index < count ? buffer.get()[index] : nullptr; }
};

struct INTERNET_FLOW {
  UPDATE_METHOD updateMethodChoice = UPDATE_METHOD::None;
  CONNECTION_TYPE connectionChoice = CONNECTION_TYPE::None;
  CONNECTION_TYPE connectionType = CONNECTION_TYPE::None;
  CONNECTION_TYPE connectedType = CONNECTION_TYPE::None;
  bool networkConnected = false;
  uint8_t nicIndex = 0;  // The port whose link came up; DNS and HTTP use the same one.

  // The PPPoE page's fields, each of at most kLoginTextLimit characters.
  std::array<char16_t, kLoginTextLimit + 1> account{};
  std::array<char16_t, kLoginTextLimit + 1> password{};
  std::array<EFI_IPv4_ADDRESS, kFixedAddressCount> fixedAddresses{};

  std::string serverHost;
  std::string latestFilePath;  // Checked: printable, without blanks, at most the limit.

  EFI_IP4_IPCONFIG_DATA link{};
  EFI_IP4_ROUTE_TABLE fixedRoute{};
  EFI_IPv4_ADDRESS stationCell{};
  EFI_IPv4_ADDRESS maskCell{};

  HELPER_HANDLES linkHandles, dnsHandles, httpHandles;
  PPPOE_CONFIG pppoeConfig{};  // Lives as long as the PPPoE service that points to it.
  PPPOE_SERVICE* pppoe = nullptr;
  DNS_SESSION* dns = nullptr;
  HTTP_SESSION* http = nullptr;
  EFI_HANDLE helperHandle = nullptr;
};
extern INTERNET_FLOW gInternetFlow;

// The update-method popup's buttons: the first press of a method selects it, a second press of
// the same one or "Next" acts on it. Storage shows the flash page; internet turns the network
// stack on when it is off and then runs ChooseUpdateServer.
void PressUpdateMethod(UPDATE_METHOD method);
void UpdateMethodNext();
// When the updater is left.
void ClearUpdateMethodChoice();

// True when the network stack is on. Otherwise asks to turn it on and, after "Yes", writes the
// switch and "EnterQxUpdate" and resets; false after "No", or when "NetworkStackVar" or "Setup"
// cannot be read or is too short, in which case nothing is written.
bool EnableInternetUpdate();

// The internet button of the flash page: the server by "FTMActiveFlag", the network page on its
// connection-type sub-page, and the version check at once when a connection is up.
void ChooseUpdateServer();

// The connection-type buttons, in the same select-then-act manner, and "Next".
void PressConnectionType(CONNECTION_TYPE type);
void ConnectionTypeNext();
// "OK" of the PPPoE and fixed-address pages.
EFI_STATUS ConnectWithSettings();
// "Back", "Cancel", and "OK" of the status page, which closes the network page as "Cancel" does.
void ConnectionSettingsBack();
void CancelInternetUpdate();
void CloseNetworkStatus();

// The five helpers on their handle, made on first use, opened for this image. Returns the status
// of the last opening: EFI_ALREADY_STARTED on every call after the first, so callers go on
// whatever it says.
EFI_STATUS InstallNetworkProtocols();
// Ends a connection that is up before it brings up the one of `connectionType`.
EFI_STATUS NetworkConnect();
// The link that is up, or that was being brought up, goes down: a PPPoE session with its Stop,
// which sends LCP's Terminate-Request and PADT. The helpers' handles are let go.
void StopLink();
void CheckForNewVersion();
void ShowNetworkStatus(NETWORK_STATUS code);
// "OK" of the latest-file page: the download, then the updater's flash sequence for downloads
// (gPageServices.flashDownloadedImage).
void DownloadAndFlash();

// The index's server path for this board.
std::string UpdateIndexPath(bool factoryTest);

// What the index's newest entry means to a running version. An index without entries is
// compared like any other: its placeholder version is older than every release.
enum class VERSION_CHECK : uint8_t { Newer, UpToDate, Damaged };
struct VERSION_VERDICT {
  VERSION_CHECK check;
  std::string path;  // Of a newer file: the record's ROMPath, "/" and Name.
};
VERSION_VERDICT CheckIndexVersion(const net::UPDATE_INDEX_RECORD& newest, uint64_t runningVersion);

// The running firmware's version as a number, from the facts that the updater's page shows.
uint64_t RunningFirmwareVersion();

// The largest value that an octet box of the fixed-address page takes: the first octet of every
// address but the subnet mask stays below the multicast range.
inline constexpr size_t kAddressOctetCount = 4;
uint8_t LargestAddressOctet(FIXED_ADDRESS address, size_t octet);

// The account or the password as the edit box left it: at most kLoginTextLimit characters.
void SetLoginField(std::array<char16_t, kLoginTextLimit + 1>& field, std::u16string_view text);

}  // namespace qx
