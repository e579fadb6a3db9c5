/*
 * Drives the internet update flow from the choice of server to the hand-over of a download, with
 * no real network behind it. Scripted functions take the places in the global helper tables, and a
 * recording view takes the place of the pages, so a test presses its way through the flow and then
 * compares what both have noted with the flow's own state. The last fixture shows the real pages
 * instead and types into them. Scripts and records are static members that the fixtures do not
 * clear, so a test that expects an absolute count, such as one closed page, needs them at their
 * initial values. Scripts must be set before the press that starts a connection.
 */
#include "update/internet/internet_flow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "build_settings.h"
#include "core/strings/hii_strings.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "runtime/text.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/facts_volume.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "uefi/board/image_flash.h"
#include "uefi/ip4_config.h"
#include "update/internet/network_pages.h"
#include "update/internet/update_variables.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/ipv4_text.h"

// For the comparisons of gtest, which look for it beside the type.
inline bool operator==(const EFI_IPv4_ADDRESS& a, const EFI_IPv4_ADDRESS& b) {
  // The qualified name matters: a plain `a == b` here would find this very operator and recurse
  // without end.
  return qx::net::operator==(a, b);
}

namespace qx {
namespace {

using net::Ipv4Constant;

// The version this driver was built as. RunningFirmwareVersion() falls back to it when neither a
// flash driver nor a facts file tells another, as the first test checks.
constexpr uint64_t kRunning = 1201;

net::UPDATE_INDEX_RECORD Release(uint64_t version, std::u16string path, std::u16string name) {
  net::UPDATE_INDEX_RECORD record;
  record.Version = version;
  record.ROMPath = std::move(path);
  record.Name = std::move(name);
  return record;
}

TEST(InternetFlowTest, TheNewestReleaseOfTheIndexIsComparedWithTheRunningVersion) {
  // One slash and as many letters as the limit allows make the folder alone one character too
  // long, before the file name is even added.
  const std::u16string longPath = u"/" + std::u16string(kLatestFilePathLimit, u'p');
  struct Case {
    const char* what;
    net::UPDATE_INDEX_RECORD newest;
    VERSION_CHECK check;
    std::string path;
  } cases[] = {
      {"newer", Release(1402, u"/pub/b810q", u"B810Q1402.zip"), VERSION_CHECK::Newer,
       "/pub/b810q/B810Q1402.zip"},
      {"same", Release(kRunning, u"/pub", u"a.zip"), VERSION_CHECK::UpToDate, ""},
      {"older", Release(1100, u"/pub", u"a.zip"), VERSION_CHECK::UpToDate, ""},
      {"backslashes become slashes", Release(1300, u"\\pub\\x", u"a.zip"), VERSION_CHECK::Newer,
       "/pub/x/a.zip"},
      {"no entries", Release(net::kNoIndexVersion, u"", u""), VERSION_CHECK::UpToDate, ""},
      {"newer without a name", Release(1300, u"", u""), VERSION_CHECK::Damaged, ""},
      {"a path that does not fit", Release(1300, longPath, u"a.zip"), VERSION_CHECK::Damaged, ""},
      {"a control character", Release(1300, u"/pub\r\nHost: x", u"a.zip"), VERSION_CHECK::Damaged,
       ""},
      {"a blank", Release(1300, u"/pub x", u"a.zip"), VERSION_CHECK::Damaged, ""},
      {"beyond ASCII", Release(1300, u"/pub\u00e9", u"a.zip"), VERSION_CHECK::Damaged, ""},
  };
  // A path is expected with the verdict Newer alone. The other verdicts must leave it empty, so
  // that no download can start from a damaged or outdated record.
  for (const Case& c : cases) {
    const VERSION_VERDICT verdict = CheckIndexVersion(c.newest, kRunning);
    EXPECT_EQ(verdict.check, c.check) << c.what;
    EXPECT_EQ(verdict.path, c.path) << c.what;
  }
  EXPECT_EQ(RunningFirmwareVersion(), kRunning);
  // The flag picks the private folder, which the flow asks for on boards in factory test.
  EXPECT_EQ(UpdateIndexPath(false), "/pub/TELV/mb/idx/Z2/NERIX-B810Q-K-R1.idx");
  EXPECT_EQ(UpdateIndexPath(true), "/pub/TELV/mb/idx/AM4/private/NERIX-B810Q-K-R1.idx");
}

TEST(InternetFlowTest, TypedAddressesAndLoginsAreHeldToTheirLimits) {
  // The first octet of every address but the subnet mask stays below the multicast range.
  for (const FIXED_ADDRESS address :
       {FIXED_ADDRESS::Station, FIXED_ADDRESS::Gateway, FIXED_ADDRESS::DnsServer}) {
    // 224 is where the IPv4 multicast range begins, so 223 is the last first octet that a station,
    // gateway or DNS server may have. A mask starts with 255 as a rule, hence its own limit below.
    EXPECT_EQ(LargestAddressOctet(address, 0), 223);
    EXPECT_EQ(LargestAddressOctet(address, 1), 255);
  }
  EXPECT_EQ(LargestAddressOctet(FIXED_ADDRESS::SubnetMask, 0), 255);
  EXPECT_EQ(LargestAddressOctet(FIXED_ADDRESS::Station, 3), 255);

  // One element more than the limit leaves room for the terminator behind a text of full length.
  std::array<char16_t, kLoginTextLimit + 1> field{};
  SetLoginField(field, std::u16string(100, u'a'));
  EXPECT_EQ(std::u16string(field.data()), std::u16string(kLoginTextLimit, u'a'));
  SetLoginField(field, u"bob");
  EXPECT_EQ(std::u16string(field.data()), u"bob");
  // The long text before it left an 'a' at this index. Finding zero here shows that the whole
  // field is cleared, not just ended behind "bob", so no rest of an earlier login stays in memory.
  EXPECT_EQ(field[4], u'\0');
}

// What the flow showed and asked.
struct RECORDING_VIEW {
  // Pages in the order they were shown. Tests look at back(), which needs at least one page shown
  // before.
  static inline std::vector<NETWORK_SUB_PAGE> pages;
  static inline std::vector<std::pair<StringId, StringId>> statusLines;
  static inline std::vector<std::u16string> asked;
  static inline std::vector<std::u16string> told;
  static inline std::u16string latestName;
  // What Ask returns. It starts as "No", so a test that wants the settings changed has to say so.
  static inline bool answer = false;
  static inline int closed = 0;

  static void Show(NETWORK_SUB_PAGE page) { pages.push_back(page); }
  static void Close() { ++closed; }
  static void Status(StringId first, StringId second) { statusLines.emplace_back(first, second); }
  static void Latest(const std::u16string& name) { latestName = name; }
  // Notes the question before it answers, so the size of `asked` tells how often the flow asked,
  // whatever the answer was.
  static bool Ask(StringId, const std::u16string& text) {
    asked.push_back(text);
    return answer;
  }
  static void Tell(StringId, const std::u16string& text) { told.push_back(text); }

  // The view is a table of plain function pointers, which is why the functions and records of this
  // type are static. It has static storage itself, so a pointer to it stays good after a fixture
  // is gone.
  static constexpr INTERNET_VIEW kView = {.showNetworkPage = Show,
                                          .closeNetworkPage = Close,
                                          .setStatusLines = Status,
                                          .setLatestFileName = Latest,
                                          .askYesNo = Ask,
                                          .tell = Tell};
};

// Gives the caller a pool copy of its own, as UEFI calls that return handle lists do. Freeing that
// copy leaves the vector behind it untouched, so the same ports can be listed again for the next
// helper or the next connection.
EFI_HANDLE* PoolHandles(const std::vector<EFI_HANDLE>& handles) {
  void* memory = nullptr;
  gBS->AllocatePool(EfiBootServicesData, handles.size() * sizeof(EFI_HANDLE), &memory);
  std::memcpy(memory, handles.data(), handles.size() * sizeof(EFI_HANDLE));
  return static_cast<EFI_HANDLE*>(memory);
}

// A network behind the five helpers, scripted by each test: which ports answer, and what the
// resolver and the server say.
struct FAKE_NETWORK {
  static inline std::vector<EFI_HANDLE> ports;
  static inline std::vector<EFI_HANDLE> dnsPorts;  // Defaults to `ports`.
  static inline std::vector<EFI_STATUS> leases;    // One a Start, in order.
  static inline std::vector<EFI_STATUS> lookups;   // One a GetIPbyName, in order.
  static inline std::vector<EFI_IPv4_ADDRESS> askedResolvers;
  static inline EFI_STATUS sessionStatus = EFI_SUCCESS;
  static inline EFI_STATUS indexStatus = EFI_SUCCESS;
  static inline EFI_STATUS downloadStatus = EFI_SUCCESS;
  static inline net::UPDATE_INDEX index;
  static inline Bytes download;
  // Null until the matching connect call runs, so a null port proves that the flow never got that
  // far.
  static inline EFI_HANDLE dnsPort = nullptr, httpPort = nullptr;
  static inline std::string indexPath, requestedHost, downloadPath;
  static inline std::string loginName, loginPassword;
  static inline int starts = 0, stops = 0, reservedCalls = 0, connects = 0;
  static inline std::vector<std::string> links;  // Each lease, session and stop, in order.

  static inline HTTP_SESSION session{};
  static inline DNS_SESSION dns{};

  // The other handle calls have no such check for an empty list, so only the cable helper reports
  // missing ports as an error.
  static EFI_STATUS EFIAPI CableHandles(TELV_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** out) {
    if (ports.empty()) return EFI_NOT_FOUND;
    *count = ports.size();
    *out = PoolHandles(ports);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Start(TELV_CABLE_PROTOCOL*, EFI_HANDLE, EFI_IP4_IPCONFIG_DATA* link) {
    const EFI_STATUS status =
        starts < static_cast<int>(leases.size()) ? leases[starts] : EFI_TIMEOUT;
    ++starts;
    links.push_back("lease");
    if (!EFI_ERROR(status)) {
      link->StationAddress = Ipv4Constant("192.168.77.25");
      link->SubnetMask = Ipv4Constant("255.255.255.0");
    }
    return status;
  }
  // The call by which the flow ends a cable link. Tests count it to tell a link that was stopped
  // from one that was left up.
  static EFI_STATUS EFIAPI Reserved(TELV_CABLE_PROTOCOL*) {
    ++reservedCalls;
    links.push_back("cable reserved");
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI PppoeHandles(TELV_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** out) {
    *count = ports.size();
    *out = PoolHandles(ports);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI PppoeInit(TELV_PPPOE_PROTOCOL*, EFI_HANDLE, PPPOE_SERVICE** service,
                                     PPPOE_CONFIG* config) {
    // Copied at once, because the flow wipes the password from its configuration after connecting.
    // strnlen keeps the read inside the field even if no terminator is there.
    loginName.assign(config->Login_Name, strnlen(config->Login_Name, kLoginTextSize));
    loginPassword.assign(config->Login_Password, strnlen(config->Login_Password, kLoginTextSize));
    *service = reinterpret_cast<PPPOE_SERVICE*>(&session);
    links.push_back("session");
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Discovery(TELV_PPPOE_PROTOCOL*, PPPOE_SERVICE*) { return EFI_SUCCESS; }
  // Writes both addresses whatever the status, so a failing session leaves values behind that the
  // flow must not take for a connection.
  static EFI_STATUS EFIAPI Session(TELV_PPPOE_PROTOCOL*, PPPOE_SERVICE*, EFI_IPv4_ADDRESS* local,
                                   EFI_IPv4_ADDRESS* dnsAddress) {
    *local = Ipv4Constant("10.64.0.7");
    *dnsAddress = Ipv4Constant("10.64.0.1");
    return sessionStatus;
  }
  static EFI_STATUS EFIAPI Stop(TELV_PPPOE_PROTOCOL*, PPPOE_SERVICE*) {
    ++stops;
    links.push_back("session stop");
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DnsHandles(TELV_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** out) {
    // A separate list lets the DNS helper miss a port that the cable helper has.
    const auto& list = dnsPorts.empty() ? ports : dnsPorts;
    *count = list.size();
    *out = PoolHandles(list);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DnsInit(TELV_DNS_PROTOCOL*, DNS_SESSION** out, EFI_IPv4_ADDRESS*) {
    *out = &dns;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DnsConnect(TELV_DNS_PROTOCOL*, EFI_HANDLE port, EFI_IP4_IPCONFIG_DATA*,
                                      DNS_SESSION*) {
    dnsPort = port;
    return EFI_SUCCESS;
  }
  // Keeps the resolver that is set at the moment of the question, so a test can see the flow
  // change it between attempts. The number of questions so far selects the scripted status, so
  // clearing `askedResolvers` also rewinds `lookups`. Past the end of the script a lookup
  // succeeds, unlike a lease, which times out.
  static EFI_STATUS EFIAPI Lookup(TELV_DNS_PROTOCOL*, DNS_SESSION*, char* host) {
    requestedHost = host;
    askedResolvers.push_back(net::gDnsServerAddress);
    const size_t at = askedResolvers.size() - 1;
    const EFI_STATUS status = at < lookups.size() ? lookups[at] : EFI_SUCCESS;
    // Compared with EFI_SUCCESS itself, so any other status, kDnsNoAddress included, leaves the
    // server address of an earlier lookup in place. That is the stale address the flow must not
    // connect to.
    if (status == EFI_SUCCESS) net::gServerAddress = Ipv4Constant("192.168.77.80");
    return status;
  }
  static EFI_STATUS EFIAPI HttpHandles(TELV_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** out) {
    *count = ports.size();
    *out = PoolHandles(ports);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI HttpInit(TELV_HTTP_PROTOCOL*, HTTP_SESSION** out, EFI_IPv4_ADDRESS*,
                                    EFI_IPv4_ADDRESS*) {
    *out = &session;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI HttpConnect(TELV_HTTP_PROTOCOL*, EFI_HANDLE port, EFI_IP4_IPCONFIG_DATA*,
                                       HTTP_SESSION*) {
    httpPort = port;
    ++connects;
    return EFI_SUCCESS;
  }
  // Fills the session even when `indexStatus` is an error. A failed fetch can thus come with a
  // tempting newer record, and the flow has to go by the status.
  static EFI_STATUS EFIAPI GetIndex(TELV_HTTP_PROTOCOL*, HTTP_SESSION* into, char*, char* path) {
    indexPath = path;
    into->IndexRecords = index.records;
    into->IndexCount = index.count;
    return indexStatus;
  }
  // Hands out the vector's own storage and not a copy, so `download` must not change while the
  // flow still uses the image.
  static EFI_STATUS EFIAPI Download(TELV_DOWNLOAD_PROTOCOL*, char*, char* path, BOOLEAN, BOOLEAN,
                                    void** rom, uint64_t* size) {
    downloadPath = path;
    *rom = download.data();
    *size = download.size();
    return downloadStatus;
  }

  // Replaces entries of the global helper tables, so it has to run before the flow's first network
  // call. Nothing here puts the former entries back.
  static void Install() {
    net::gTelvCable.DeviceHandle = CableHandles;
    net::gTelvCable.Start = Start;
    net::gTelvCable.Cable_Reserved = Reserved;
    net::gTelvPppoe.DeviceHandle = PppoeHandles;
    net::gTelvPppoe.PPPOEInit = PppoeInit;
    net::gTelvPppoe.Discovery = Discovery;
    net::gTelvPppoe.Session = Session;
    net::gTelvPppoe.Stop = Stop;
    net::gTelvDns.DNSDeviceHandle = DnsHandles;
    net::gTelvDns.DNSInit = DnsInit;
    net::gTelvDns.DNSConnect = DnsConnect;
    net::gTelvDns.GetIPbyName = Lookup;
    net::gTelvHttp.DeviceHandle = HttpHandles;
    net::gTelvHttp.HTTPInit = HttpInit;
    net::gTelvHttp.HTTPConnect = HttpConnect;
    net::gTelvHttp.GetIndex = GetIndex;
    net::gTelvDownload.Download_File = Download;
  }
};

using VIEW = RECORDING_VIEW;
using NET = FAKE_NETWORK;

void PlantStackOn() {
  NETWORK_STACK_SETTINGS stack{.enabled = 1};
  fake::Plant(kNetworkStackVariable, BytesOf(stack));
  // Every other byte stays zero, the boot mode among them. With the switch on, the flow takes the
  // stack as enabled and connects without asking first.
  Bytes setup(sizeof(SETUP_DATA));
  setup[offsetof(SETUP_DATA, launchPolicies.network)] = 6;
  fake::Plant(kSetupVariable, setup);
}

// Two ports with the stack on, and a newer release in the index.
void PrepareNetwork() {
  // Without the driver's strings OwnText would have nothing to read, and the flow shows its state
  // through such strings.
  gOwnHiiHandle = fake::AddDriverStrings();
  NET::Install();
  // Two ports, since much of what is tested is which of them a link, the resolver and the server
  // end up on.
  NET::ports = {fake::NewHandle(), fake::NewHandle()};
  NET::index.records[0] = Release(1402, u"/pub/b810q", u"B810Q1402.zip");
  NET::index.count = 2;
  PlantStackOn();
  // The variable has to exist with the value 0. If it is absent, the flow counts the board as in
  // factory test and turns to the upload server.
  const uint8_t inService = 0;
  fake::Plant(kFactoryTestVariable, BytesOf(inService));
}

class InternetConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareNetwork();
    SetInternetView(&VIEW::kView);
  }

  // The first press selects DHCP and the second, on what is already selected, goes on as "Next"
  // does. The link must be down beforehand: with one up, choosing the server leads straight to the
  // version check.
  static void ChooseDhcp() {
    ChooseUpdateServer();
    PressConnectionType(CONNECTION_TYPE::Dhcp);
    PressConnectionType(CONNECTION_TYPE::Dhcp);
  }

  // Read back from the driver's strings, as the flow changes the text there when a link comes up
  // or goes down.
  static std::u16string Button() { return OwnText(StringId::FlashInternetButton); }
};

TEST_F(InternetConnectTest, ADhcpLinkOnTheSecondPortFindsTheNewerFileThere) {
  NET::leases = {EFI_TIMEOUT, EFI_SUCCESS};
  ChooseUpdateServer();
  EXPECT_EQ(gInternetFlow.serverHost, settings::kUpdateDownloadHost);
  PressConnectionType(CONNECTION_TYPE::Dhcp);
  EXPECT_EQ(NET::starts, 0);  // The first press only selects.
  EXPECT_EQ(gInternetFlow.connectionChoice, CONNECTION_TYPE::Dhcp);
  ConnectionTypeNext();

  // Two starts, one for each port: the first timed out, so the flow moved on and has to take DNS
  // and HTTP along to the port that answered.
  EXPECT_EQ(NET::starts, 2);
  EXPECT_EQ(gInternetFlow.nicIndex, 1);
  EXPECT_EQ(NET::dnsPort, NET::ports[1]);
  EXPECT_EQ(NET::httpPort, NET::ports[1]);
  EXPECT_EQ(NET::requestedHost, settings::kUpdateDownloadHost);
  // The fake lease names no DNS server, so the resolver of the build settings is used.
  EXPECT_EQ(net::gDnsServerAddress, Ipv4Constant(settings::kDnsResolver));
  EXPECT_EQ(net::gStationAddress, Ipv4Constant("192.168.77.25"));
  EXPECT_EQ(NET::indexPath, "/pub/TELV/mb/idx/Z2/NERIX-B810Q-K-R1.idx");
  EXPECT_TRUE(gInternetFlow.networkConnected);
  EXPECT_EQ(gInternetFlow.latestFilePath, "/pub/b810q/B810Q1402.zip");
  EXPECT_EQ(VIEW::latestName, u"B810Q1402.zip");
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::LatestFile);
  EXPECT_EQ(Button(), u"Internet (Online)");

  // A later link that comes up on the first port keeps DNS and HTTP there too.
  NET::leases = {EFI_SUCCESS};
  // Rewinds the lease script. Left at 2, the count would lie beyond the one entry and both ports
  // would time out.
  NET::starts = 0;
  ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
  ChooseDhcp();
  EXPECT_EQ(gInternetFlow.nicIndex, 0);
  EXPECT_EQ(NET::dnsPort, NET::ports[0]);
  EXPECT_EQ(NET::httpPort, NET::ports[0]);
}

// The version is read from the driver's info once and kept, since that info later describes
// whichever image was last verified. Major "12" and minor "02" make 1202.
TEST_F(InternetConnectTest, TheRunningVersionIsTheOneThatTheRomsFlashDriverToldFirst) {
  // Flashed with 1202, which only the ROM's facts file says: this driver was built as 1201.
  static uint32_t options = 0, remaining = 0;
  // Static, because the installed protocol points at it and stays installed after the test's
  // function has returned.
  static IMAGE_FLASH_INFO info{.VersionMajor = "12",
                               .VersionMinor = "02",
                               .Date = "01/02/2027",
                               .Options = &options,
                               .RemainingBlocks = &remaining,
                               .Model = "NERIX B810Q-K R1.0"};
  static IMAGE_FLASH_PROTOCOL running{0, &info, nullptr, nullptr};
  ASSERT_EQ(InstallProtocol(running), EFI_SUCCESS);
  NET::leases.assign(4, EFI_SUCCESS);
  // Equal to the ROM's version, but newer than the 1201 this driver was built as. "Up to date" can
  // therefore come only from the driver's info.
  NET::index.records[0].Version = 1202;
  ChooseDhcp();
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::Status);
  EXPECT_EQ(VIEW::statusLines.back().second, StringId::AlreadyUpToDate);

  // Its Verify, having accepted a downloaded 1203, describes that one now; the ROM is still 1202.
  info.VersionMinor = "03";
  // If the version were read again here, it would be 1203, equal to the index, and the status page
  // would come up instead of the latest file. The link is still up, so choosing the server repeats
  // the check.
  NET::index.records[0].Version = 1203;
  ChooseUpdateServer();
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::LatestFile);
  EXPECT_EQ(RunningFirmwareVersion(), 1202u);
}

TEST(InternetFlowTest, WithoutAFlashDriverTheRomsFactsFileTellsTheRunningVersion) {
  // The built version is 1201, so 1305 can have come only from the facts file.
  fake::InstallFactsVolume(
      fake::FactsTexts(UnicodeToAscii(settings::kBoardModel), "1305", "03/02/2027"));
  EXPECT_EQ(RunningFirmwareVersion(), 1305u);
}

TEST_F(InternetConnectTest, BoardsInFactoryTestAskTheUploadServersPrivateFolder) {
  NET::leases.assign(4, EFI_SUCCESS);
  const uint8_t active = 1;
  // The first turn has no variable at all and the second has it set to 1. Both must count as
  // factory test; the 0 that the fixture plants is what takes a board out of it.
  for (const bool planted : {false, true}) {
    DeleteVariable(kFactoryTestVariable);
    if (planted) fake::Plant(kFactoryTestVariable, BytesOf(active));
    // The first turn leaves a link up. It has to end here, or the second would go straight to the
    // version check and never look up the host again.
    if (gInternetFlow.networkConnected) ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
    ChooseDhcp();
    EXPECT_EQ(gInternetFlow.serverHost, settings::kUpdateUploadHost);
    EXPECT_EQ(NET::requestedHost, settings::kUpdateUploadHost);
    EXPECT_EQ(NET::indexPath, "/pub/TELV/mb/idx/AM4/private/NERIX-B810Q-K-R1.idx");
  }
}

TEST_F(InternetConnectTest, TheStatusPagesSayWhatFailedAndStopTheLinkWhereTheyShould) {
  struct Case {
    const char* what;
    NETWORK_STATUS code;
    StringId first, second;
    bool stops;
  } cases[] = {
      {"connect", NETWORK_STATUS::ConnectFailed, StringId::ConnectionFailed,
       StringId::CheckNetworkConnection, false},
      {"link", NETWORK_STATUS::LinkStopped, StringId::ConnectionFailed,
       StringId::CheckNetworkConnection, true},
      {"index", NETWORK_STATUS::IndexFailed, StringId::UpdateFileNotFound,
       StringId::UpdateServerFailed, true},
      {"download", NETWORK_STATUS::DownloadFailed, StringId::UpdateFileNotFound,
       StringId::UpdateServerFailed, true},
      {"up to date", NETWORK_STATUS::UpToDate, StringId::UpToDateSmile, StringId::AlreadyUpToDate,
       false},
  };
  // More than enough: a turn takes one lease, on the first port, and the count is not rewound
  // between turns.
  NET::leases.assign(16, EFI_SUCCESS);
  for (const Case& c : cases) {
    ChooseDhcp();
    ASSERT_TRUE(gInternetFlow.networkConnected) << c.what;
    // Taken after connecting and compared as a difference, because the stop at the end of a turn
    // counts as well.
    const int reserved = NET::reservedCalls;
    ShowNetworkStatus(c.code);
    EXPECT_EQ(VIEW::statusLines.back(), std::pair(c.first, c.second)) << c.what;
    EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::Status) << c.what;
    EXPECT_EQ(gInternetFlow.networkConnected, !c.stops) << c.what;
    EXPECT_EQ(NET::reservedCalls - reserved, c.stops ? 1 : 0) << c.what;
    if (c.stops) {
      EXPECT_EQ(Button(), u"Internet (Offline)") << c.what;
    }
    // Ends the link in the cases whose status leaves it up, so that the next turn really connects
    // again.
    ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
  }
  EXPECT_EQ(OwnText(StringId::UpdateFileNotFound), u"File not found!");
  EXPECT_EQ(OwnText(StringId::AlreadyUpToDate), u"BIOS version is already up to date!");
  EXPECT_EQ(OwnText(StringId::ConnectionFailed), u"Connection Failed.");
}

TEST_F(InternetConnectTest, TheIndexDecidesBetweenTheLatestFileAndTheStatusPage) {
  struct Case {
    const char* what;
    EFI_STATUS fetched;
    uint64_t version;
    uint8_t count;
    NETWORK_SUB_PAGE page;
    std::optional<StringId> first;
  } cases[] = {
      {"newer", EFI_SUCCESS, 1402, 1, NETWORK_SUB_PAGE::LatestFile, std::nullopt},
      {"same", EFI_SUCCESS, kRunning, 1, NETWORK_SUB_PAGE::Status, StringId::UpToDateSmile},
      {"older", EFI_SUCCESS, 1000, 1, NETWORK_SUB_PAGE::Status, StringId::UpToDateSmile},
      {"empty", EFI_SUCCESS, net::kNoIndexVersion, 0, NETWORK_SUB_PAGE::Status,
       StringId::UpToDateSmile},
      {"not found", EFI_NOT_FOUND, 1402, 1, NETWORK_SUB_PAGE::Status, StringId::UpdateFileNotFound},
  };
  NET::leases.assign(16, EFI_SUCCESS);
  for (const Case& c : cases) {
    NET::index.records[0].Version = c.version;
    NET::index.count = c.count;
    // In the "not found" case the record still says 1402. Expecting the status page there shows
    // that a failed fetch outweighs what the record holds.
    NET::indexStatus = c.fetched;
    // Cleared so that the line checked below can only come from this case and not from the one
    // before.
    VIEW::statusLines.clear();
    // The connection stays up between visits, so each goes straight to the version check.
    if (!gInternetFlow.networkConnected) {
      ChooseDhcp();
    } else {
      ChooseUpdateServer();
    }
    EXPECT_EQ(VIEW::pages.back(), c.page) << c.what;
    if (c.first) {
      EXPECT_EQ(VIEW::statusLines.back().first, *c.first) << c.what;
    }
  }
}

TEST_F(InternetConnectTest, TheStatusPagesOkClosesTheNetworkPageAndANewLinkEndsTheOneUp) {
  NET::leases.assign(4, EFI_SUCCESS);
  // The same version as the running one, so connecting ends on the status page whose "OK" is
  // tested here.
  NET::index.records[0].Version = kRunning;
  ChooseUpdateServer();
  PressConnectionType(CONNECTION_TYPE::Pppoe);
  PressConnectionType(CONNECTION_TYPE::Pppoe);
  ASSERT_EQ(ConnectWithSettings(), EFI_SUCCESS);
  ASSERT_EQ(VIEW::statusLines.back().second, StringId::AlreadyUpToDate);
  const size_t shown = VIEW::pages.size();
  // "OK" closes the network page without showing another, and the link stays up for the cases
  // below.
  CloseNetworkStatus();
  EXPECT_EQ(VIEW::closed, 1);
  EXPECT_EQ(VIEW::pages.size(), shown);
  EXPECT_TRUE(gInternetFlow.networkConnected);

  // The pages offer no new connection while one is up; should one come, the old link ends first.
  const struct {
    CONNECTION_TYPE type;
    std::vector<std::string> links;
  } cases[] = {
      {CONNECTION_TYPE::Dhcp, {"session stop", "lease"}},
      {CONNECTION_TYPE::Pppoe, {"cable reserved", "session"}},
  };
  // The order of the cases matters, as each one finds the link that the step before left. The
  // PPPoE session from above is stopped before the DHCP lease, and then that cable link is
  // released before the new session starts.
  for (const auto& c : cases) {
    NET::links.clear();
    // Set directly, since the pages would not lead to a second connection while one is up.
    gInternetFlow.connectionType = c.type;
    EXPECT_EQ(NetworkConnect(), EFI_SUCCESS);
    EXPECT_EQ(NET::links, c.links);
    EXPECT_EQ(gInternetFlow.connectedType, c.type);
  }
}

TEST_F(InternetConnectTest, TheResolverIsAskedAgainAfterATimeOutAndNoAddressIsAFailure) {
  NET::leases.assign(4, EFI_SUCCESS);
  NET::lookups = {EFI_TIMEOUT, EFI_TIMEOUT, EFI_SUCCESS};
  ChooseDhcp();
  EXPECT_EQ(NET::askedResolvers.size(), 3u);
  EXPECT_TRUE(gInternetFlow.networkConnected);

  // Twice more at most, then the link is given up.
  ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
  NET::askedResolvers.clear();
  // Five time-outs are scripted but three questions expected. The leases would also have allowed a
  // second port, so the count shows that with DHCP a lookup that fails for good ends the attempt
  // there.
  NET::lookups.assign(5, EFI_TIMEOUT);
  ChooseDhcp();
  EXPECT_EQ(NET::askedResolvers.size(), 3u);
  EXPECT_FALSE(gInternetFlow.networkConnected);

  // An answer without an address never lets HTTP connect to an old one.
  NET::askedResolvers.clear();
  NET::lookups = {net::kDnsNoAddress};
  // The first part of this test did connect over HTTP, so only an unchanged count shows that no
  // further connect took place.
  const int connects = NET::connects;
  ChooseDhcp();
  EXPECT_EQ(NET::connects, connects);
  EXPECT_FALSE(gInternetFlow.networkConnected);
  EXPECT_EQ(VIEW::statusLines.back().first, StringId::ConnectionFailed);
}

TEST_F(InternetConnectTest, DnsAndHttpFailWhenTheirHelperHasNoHandleOnTheLinksPort) {
  NET::leases = {EFI_TIMEOUT, EFI_SUCCESS};
  // The lease comes up on the second port, where the DNS helper has no handle. The flow must fail
  // there and not fall back to the first port's handle, so DnsConnect is never reached.
  NET::dnsPorts = {NET::ports[0]};
  ChooseDhcp();
  EXPECT_EQ(gInternetFlow.nicIndex, 1);
  EXPECT_EQ(NET::dnsPort, nullptr);
  EXPECT_FALSE(gInternetFlow.networkConnected);
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::Status);
}

TEST_F(InternetConnectTest, PppoeSendsTheAccountCutToItsFieldsAndStopsTheSessionOnFailure) {
  ChooseUpdateServer();
  PressConnectionType(CONNECTION_TYPE::Pppoe);
  // For PPPoE "Next" opens the page for the account; the session starts with
  // ConnectWithSettings().
  ConnectionTypeNext();
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::Pppoe);
  SetLoginField(gInternetFlow.account, std::u16string(40, u'n'));
  SetLoginField(gInternetFlow.password, u"secret");
  EXPECT_EQ(ConnectWithSettings(), EFI_SUCCESS);
  // 40 letters were typed; what the helper receives is cut to the limit, still with room for a
  // terminator.
  EXPECT_EQ(NET::loginName, std::string(kLoginTextLimit, 'n'));
  EXPECT_EQ(NET::loginPassword, "secret");
  // The helper has had the password by now, so the flow's own copy in the configuration is wiped.
  // The one typed into the page is a separate field.
  EXPECT_EQ(gInternetFlow.pppoeConfig.Login_Password[0], '\0');
  // Taken from the session and not from the build settings, unlike with DHCP.
  EXPECT_EQ(net::gDnsServerAddress, Ipv4Constant("10.64.0.1"));
  EXPECT_EQ(gInternetFlow.maskCell, Ipv4Constant("255.255.255.255"));
  EXPECT_TRUE(gInternetFlow.networkConnected);

  // A failed download stops the session; the next attempt connects again.
  NET::downloadStatus = EFI_NOT_FOUND;
  DownloadAndFlash();
  EXPECT_EQ(VIEW::statusLines.back().first, StringId::UpdateFileNotFound);
  EXPECT_EQ(NET::stops, 1);
  EXPECT_FALSE(gInternetFlow.networkConnected);
  EXPECT_EQ(NET::downloadPath, "/pub/b810q/B810Q1402.zip");

  // A session that fails on both ports is stopped once for each.
  NET::sessionStatus = EFI_TIMEOUT;
  EXPECT_NE(ConnectWithSettings(), EFI_SUCCESS);
  // One stop from the failed download and two from this attempt, one for each port: 1 + 2 = 3.
  EXPECT_EQ(NET::stops, 3);
  EXPECT_EQ(VIEW::statusLines.back().first, StringId::ConnectionFailed);
}

TEST_F(InternetConnectTest, FixedAddressesAreTriedOnTheSecondPortWhenTheFirstFails) {
  for (EFI_HANDLE port : NET::ports) {
    // Both ports share this one instance, which has to outlive the loop because the ports keep
    // pointing at it.
    static EFI_IP4_CONFIG_PROTOCOL config{};
    ASSERT_EQ(InstallProtocol(port, config), EFI_SUCCESS);
  }
  gInternetFlow.connectionType = CONNECTION_TYPE::FixedIp;
  gInternetFlow.fixedAddresses = {Ipv4Constant("10.1.2.3"), Ipv4Constant("255.255.0.0"),
                                  Ipv4Constant("10.1.0.1"), Ipv4Constant("10.1.0.53")};
  // Three time-outs use up the attempts on the first port, so the fourth answer can only belong to
  // the second. Unlike DHCP, fixed addresses do go on to the next port after a failed lookup.
  NET::lookups = {EFI_TIMEOUT, EFI_TIMEOUT, EFI_TIMEOUT, EFI_SUCCESS};
  ChooseUpdateServer();
  EXPECT_EQ(ConnectWithSettings(), EFI_SUCCESS);
  // The typed DNS server is asked first; the resolver of the build settings steps in at the second
  // attempt.
  EXPECT_EQ(NET::askedResolvers.front(), Ipv4Constant("10.1.0.53"));
  EXPECT_EQ(NET::askedResolvers[1], Ipv4Constant(settings::kDnsResolver));
  EXPECT_EQ(NET::dnsPort, NET::ports[1]);
  // The typed gateway reaches the link as its single route.
  EXPECT_EQ(gInternetFlow.link.RouteTableSize, 1u);
  EXPECT_EQ(gInternetFlow.link.RouteTable->GatewayAddress, Ipv4Constant("10.1.0.1"));
  EXPECT_EQ(net::gStationAddress, Ipv4Constant("10.1.2.3"));
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::LatestFile);
}

// The updater's flash sequence for downloads, which keeps what it was given.
struct FLASH_SEQUENCE {
  static inline std::vector<Bytes> images;
  // Copied, as the view merely borrows the flow's buffer.
  static void Flash(ByteView image) { images.push_back(CopyOf(image)); }
};

TEST_F(InternetConnectTest, AGoodDownloadGoesToTheFlashSequenceAndAFailedOneNowhere) {
  gPageServices.flashDownloadedImage = FLASH_SEQUENCE::Flash;
  NET::leases.assign(4, EFI_SUCCESS);
  ChooseDhcp();
  // A string_view leaves out the literal's terminator, so the image is the 11 bytes of the text.
  NET::download = CopyOf(BytesOfElements(std::string_view("the capsule")));
  DownloadAndFlash();
  ASSERT_EQ(FLASH_SEQUENCE::images.size(), 1u);
  EXPECT_EQ(FLASH_SEQUENCE::images[0], NET::download);
  EXPECT_EQ(VIEW::closed, 1);

  NET::downloadStatus = EFI_TIMEOUT;
  DownloadAndFlash();
  // Still the one image from before: a failed download must not reach the flash sequence, even
  // though the fake hands out the buffer again.
  EXPECT_EQ(FLASH_SEQUENCE::images.size(), 1u);
  EXPECT_EQ(VIEW::pages.back(), NETWORK_SUB_PAGE::Status);
  EXPECT_EQ(VIEW::statusLines.back().first, StringId::UpdateFileNotFound);
}

// Needs only the strings and the view, as these tests end before any connection. The variables are
// planted by each test.
class EnableInternetUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gOwnHiiHandle = fake::AddDriverStrings();
    SetInternetView(&VIEW::kView);
  }

  // Fills the bytes that the flow has no business with by marks, 0x5A and 0x11, so that a test can
  // tell a changed field from a variable written anew.
  static void Plant(uint8_t stack, uint8_t bootMode, uint8_t network, size_t setupSize) {
    Bytes stackBytes(sizeof(NETWORK_STACK_SETTINGS));
    stackBytes[0] = stack;
    stackBytes[3] = 0x5A;
    fake::Plant(kNetworkStackVariable, stackBytes, kStoredBootVariable);
    Bytes setup(setupSize, 0x11);
    // A variable cut short before a field simply lacks it. Without these checks the marks would be
    // written beyond the end of the vector.
    if (setupSize > offsetof(SETUP_DATA, bootMode))
      setup[offsetof(SETUP_DATA, bootMode)] = bootMode;
    if (setupSize > offsetof(SETUP_DATA, launchPolicies.network)) {
      setup[offsetof(SETUP_DATA, launchPolicies.network)] = network;
    }
    fake::Plant(kSetupVariable, setup);
  }
};

// With the switch on, the network policy decides only in the UEFI-only boot mode: mode 0 with
// policy 0 counts as on, UEFI only with policy 0 as off. A switch that is off outweighs both.
TEST_F(EnableInternetUpdateTest, TheStackCountsAsOnByItsSwitchAndTheSettings) {
  constexpr uint8_t kUefiOnly = 1;
  struct Case {
    uint8_t stack, bootMode, network;
    bool on;
  } cases[] = {
      {1, kUefiOnly, 6, true},
      {1, 0, 0, true},
      {1, kUefiOnly, 0, false},
      {0, 0, 6, false},
  };
  for (const Case& c : cases) {
    Plant(c.stack, c.bootMode, c.network, sizeof(SETUP_DATA));
    VIEW::asked.clear();
    VIEW::answer = false;
    EXPECT_EQ(EnableInternetUpdate(), c.on);
    // A question comes up exactly when the stack counts as off, and "No" makes the call return
    // false.
    EXPECT_EQ(VIEW::asked.size(), c.on ? 0u : 1u);
  }
  // "No" leaves everything as it was.
  EXPECT_EQ(fake::Stored(kNetworkStackVariable)[0], 0);
  EXPECT_TRUE(fake::Stored(kEnterUpdaterVariable).empty());
}

TEST_F(EnableInternetUpdateTest, YesTurnsTheStackOnKeepingBothVariablesAndResets) {
  // The stored variable may have another length than SETUP_DATA. It still holds the network
  // policy, so it can be changed, but it must be written back with its 455 bytes.
  constexpr size_t kShortSetup = 455;
  Plant(0, 1, 0, kShortSetup);
  VIEW::answer = true;
  bool reset = false;
  // The fake firmware throws where a real reset would not return. Catching it here lets the test
  // look at what was stored before.
  try {
    EnableInternetUpdate();
  } catch (const fake::Reset& request) {
    reset = request.type == EfiResetCold;
  }
  EXPECT_TRUE(reset);
  const Bytes stack = fake::Stored(kNetworkStackVariable);
  const Bytes setup = fake::Stored(kSetupVariable);
  ASSERT_EQ(stack.size(), sizeof(NETWORK_STACK_SETTINGS));
  EXPECT_EQ(stack[0], 1);
  // The mark survives, so the variable was read, changed in one byte and written back.
  EXPECT_EQ(stack[3], 0x5A);
  ASSERT_EQ(setup.size(), kShortSetup);
  EXPECT_EQ(setup[offsetof(SETUP_DATA, launchPolicies.network)], 6);
  EXPECT_EQ(setup[0], 0x11);
  EXPECT_EQ(fake::Stored(kEnterUpdaterVariable), Bytes{1});
}

TEST_F(EnableInternetUpdateTest, UnreadableOrShortVariablesAreNeverWritten) {
  // As long as the field's offset, so the network policy would be the very next byte and is
  // missing.
  constexpr size_t kTooShort = offsetof(SETUP_DATA, launchPolicies.network);
  Plant(0, 0, 0, kTooShort);
  VIEW::answer = true;
  EXPECT_FALSE(EnableInternetUpdate());
  // The flow gives up before asking, as a "Yes" could not be carried out.
  EXPECT_TRUE(VIEW::asked.empty());
  EXPECT_EQ(fake::Stored(kSetupVariable).size(), kTooShort);
  EXPECT_EQ(fake::Stored(kNetworkStackVariable)[0], 0);
  EXPECT_TRUE(fake::Stored(kEnterUpdaterVariable).empty());

  // The update method: "via Internet" with the stack off and "No" stays selected.
  Plant(0, 0, 0, sizeof(SETUP_DATA));
  VIEW::answer = false;
  // A press on the method selects it and asks nothing; the question belongs to "Next".
  PressUpdateMethod(UPDATE_METHOD::Internet);
  EXPECT_TRUE(VIEW::asked.empty());
  UpdateMethodNext();
  EXPECT_EQ(VIEW::asked.size(), 1u);
  EXPECT_EQ(gInternetFlow.updateMethodChoice, UPDATE_METHOD::Internet);
}

// The network pages themselves, on the desktop, over the same fake network.
class NetworkPagesTest : public FrontEndTest {
 protected:
  NetworkPagesTest() {
    PrepareNetwork();
    RegisterInternetPages();
    // Kept as a member because gCurrentPage points into it for as long as the test runs.
    backdrop_ = BuildBackdropPage();
    gCurrentPage = &backdrop_.Root();
    ShowUiPage(gCurrentPage, nullptr);
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the backdrop it
  // points to still exists.
  ~NetworkPagesTest() override {
    SetInternetView(nullptr);
    gCurrentPage = nullptr;
  }

  // Counts the refusals of an edit box instead of showing an error.
  void ShowInputRangeError(void* /*record*/) override { ++refusals_; }

  // Presses twice, to select the type and to go on to its page, then lets the desktop settle so
  // that the page exists. Node() and Box() look in `page_`, so this has to come before them.
  void Open(CONNECTION_TYPE type, NETWORK_SUB_PAGE page) {
    ChooseUpdateServer();
    PressConnectionType(type);
    PressConnectionType(type);
    Settle();
    page_ = page;
    ASSERT_TRUE(InternetPageRoot(page));
  }

  UI_NODE& Node(UiNodeId id) const { return *FindUiNodeById(*InternetPageRoot(page_), id); }
  // The cast is unchecked: `id` must name an edit box on the open page.
  CEditBox& Box(UiNodeId id) const { return *static_cast<CEditBox*>(Node(id).widget); }

  // Moving the focus also takes it from the box before, which is what commits a typed octet.
  // Settling in between makes sure the keys go to the new box.
  void TypeInto(UiNodeId id, std::u16string_view text) {
    Desktop().SetFocus(Node(id).element);
    Settle();
    Type(text);
  }

  UiNodeBlock backdrop_;
  NETWORK_SUB_PAGE page_ = NETWORK_SUB_PAGE::ConnectionType;
  int refusals_ = 0;
};

TEST_F(NetworkPagesTest, TheTypedAccountAndPasswordAreCommittedBeforeTheSessionStarts) {
  Open(CONNECTION_TYPE::Pppoe, NETWORK_SUB_PAGE::Pppoe);
  // The account box has the focus from the start, so the name is typed without choosing a box.
  EXPECT_EQ(gFocusBinding, Node(internet_node::kAccount).Binding());
  Type(u"alice");
  // Neither Enter nor leaving the password box commits it; "OK" does.
  TypeInto(internet_node::kPassword, u"s3cr+t k");
  // Eight characters, blank and plus sign included, show as eight asterisks.
  EXPECT_EQ(Box(internet_node::kPassword).GetShownText(), u"********");
  std::printf("The page: %s\n", fake::SaveScreen("update_network_pppoe").c_str());
  // Still empty here, so the password that the helper receives below must have been committed by
  // "OK" before the session began.
  EXPECT_EQ(gInternetFlow.password[0], u'\0');
  Click(Node(internet_node::kPppoeOk).element);
  EXPECT_EQ(NET::loginName, "alice");
  EXPECT_EQ(NET::loginPassword, "s3cr+t k");
  EXPECT_TRUE(gInternetFlow.networkConnected);
}

TEST_F(NetworkPagesTest, OctetBoxesKeepTheirLimitsAndWhatIsTypedReachesTheLink) {
  for (EFI_HANDLE port : NET::ports) {
    static EFI_IP4_CONFIG_PROTOCOL config{};
    ASSERT_EQ(InstallProtocol(port, config), EFI_SUCCESS);
  }
  Open(CONNECTION_TYPE::FixedIp, NETWORK_SUB_PAGE::FixedIp);
  EXPECT_EQ(gFocusBinding, Node(internet_node::AddressOctet(0, 0)).Binding());

  // The first octet of the address, the gateway and the DNS server stays below the multicast
  // range; the mask's first octet and every other octet go to 255.
  struct CASE {
    FIXED_ADDRESS address;
    size_t octet;
    std::u16string_view typed;
    std::u16string_view kept;
  };
  constexpr CASE kCases[] = {
      {FIXED_ADDRESS::Station, 0, u"224", u"0"},      {FIXED_ADDRESS::Station, 0, u"223", u"223"},
      {FIXED_ADDRESS::Gateway, 0, u"240", u"0"},      {FIXED_ADDRESS::DnsServer, 0, u"255", u"0"},
      {FIXED_ADDRESS::SubnetMask, 0, u"255", u"255"}, {FIXED_ADDRESS::Station, 1, u"256", u"0"},
      {FIXED_ADDRESS::Gateway, 3, u"255", u"255"},
  };
  // A refused entry falls back to 0 both in the box and in the flow and is reported once. For the
  // station, 224 exceeds 223 and leaves "0"; the following 223 is kept and adds no refusal.
  for (const CASE& test : kCases) {
    const auto address = static_cast<size_t>(test.address);
    const int refusals = refusals_;
    TypeInto(internet_node::AddressOctet(address, test.octet), test.typed);
    Press(KEY_ACTION::Enter);
    const bool refused = test.kept != test.typed;
    EXPECT_EQ(refusals_, refusals + (refused ? 1 : 0)) << address << "." << test.octet;
    EXPECT_EQ(Box(internet_node::AddressOctet(address, test.octet)).GetShownText(), test.kept);
    EXPECT_EQ(gInternetFlow.fixedAddresses[address].Addr[test.octet],
              refused ? 0 : std::stoi(std::string(test.typed.begin(), test.typed.end())));
  }

  // Leaving a box commits it, and "OK" commits the one left last.
  const char16_t* const kTyped[kFixedAddressCount][kAddressOctetCount] = {
      {u"10", u"1", u"2", u"3"},
      {u"255", u"255", u"0", u"0"},
      {u"10", u"1", u"0", u"1"},
      {u"10", u"1", u"0", u"53"}};
  // Goes through all 16 boxes. Each new focus commits the box before it, and the typed text
  // replaces what the cases above left there, such as the station's 223.
  for (size_t address = 0; address < kFixedAddressCount; ++address) {
    for (size_t octet = 0; octet < kAddressOctetCount; ++octet) {
      TypeInto(internet_node::AddressOctet(address, octet), kTyped[address][octet]);
    }
  }
  std::printf("The page: %s\n", fake::SaveScreen("update_network_fixed").c_str());
  EXPECT_EQ(gInternetFlow.fixedAddresses[3].Addr[3], 0);
  Click(Node(internet_node::kFixedOk).element);
  EXPECT_EQ(NET::askedResolvers.front(), Ipv4Constant("10.1.0.53"));
  EXPECT_EQ(net::gStationAddress, Ipv4Constant("10.1.2.3"));
  EXPECT_EQ(gInternetFlow.link.SubnetMask, Ipv4Constant("255.255.0.0"));
  EXPECT_EQ(gInternetFlow.link.RouteTable->GatewayAddress, Ipv4Constant("10.1.0.1"));
}

}  // namespace
}  // namespace qx
