// The connect sequence over the five network helpers: the link (a lease, a PPPoE session or the
// typed addresses), then the server's address from DNS, then the HTTP connection that the index
// and the download share.
#include <cstring>

#include "build_settings.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/ip4_config.h"
#include "update/internet/internet_flow.h"
#include "update/net/dns_client.h"
#include "update/net/ipv4_text.h"
#include "update/net/net_support.h"

namespace qx {
namespace {

using net::gTelvCable;
using net::gTelvDns;
using net::gTelvDownload;
using net::gTelvHttp;
using net::gTelvPppoe;

constexpr uint32_t kOpenByDriver = EFI_OPEN_PROTOCOL_BY_DRIVER;
constexpr size_t kTwoPorts = 2;
// A DNS time-out is asked again of the public resolver, this many times.
constexpr int kDnsTimeoutRetries = 2;
constexpr EFI_IPv4_ADDRESS kHostMask = net::Ipv4Constant("255.255.255.255");
constexpr char16_t kHostMaskText[] = u"255.255.255.255";

template <typename Helper>
HELPER_HANDLES TakeHandles(Helper& helper,
                           EFI_STATUS(EFIAPI* locate)(Helper*, size_t*, EFI_HANDLE**),
                           EFI_STATUS& status) {
  HELPER_HANDLES list;
  EFI_HANDLE* handles = nullptr;
  status = locate(&helper, &list.count, &handles);
  list.buffer.reset(handles);
  if (EFI_ERROR(status)) list.count = 0;
  return list;
}

EFI_STATUS OpenHelper(const EFI_GUID& guid) {
  void* interface = nullptr;
  return gBS->OpenProtocol(gInternetFlow.helperHandle, &guid, &interface, gImageHandle,
                           gInternetFlow.helperHandle, kOpenByDriver);
}

// The routes that DNS and HTTP are given: none over PPPoE, whose peer is the only way out.
EFI_IP4_IPCONFIG_DATA* GivenRoutes() {
  INTERNET_FLOW& flow = gInternetFlow;
  return flow.connectionType == CONNECTION_TYPE::Pppoe ? nullptr : &flow.link;
}

EFI_STATUS StartLease() {
  INTERNET_FLOW& flow = gInternetFlow;
  EFI_STATUS status = EFI_SUCCESS;
  flow.linkHandles = TakeHandles(gTelvCable, gTelvCable.DeviceHandle, status);
  DebugPrint("telvcable->DeviceHandle = %r\n", status);
  if (EFI_ERROR(status)) return status;
  status = EFI_NOT_FOUND;
  const size_t ports = flow.linkHandles.count == kTwoPorts ? kTwoPorts : 1;
  for (uint8_t port = 0; port < ports && EFI_ERROR(status); ++port) {
    flow.link = {};
    status = gTelvCable.Start(&gTelvCable, flow.linkHandles.At(port), &flow.link);
    DebugPrint("telvcable->Start = %r\n", status);
    flow.nicIndex = port;
  }
  return status;
}

// Name and password narrowed to 8-bit characters, never more than a field holds.
void FillLogin(PPPOE_CONFIG& config) {
  const INTERNET_FLOW& flow = gInternetFlow;
  config = {};
  for (size_t i = 0; i < kLoginTextLimit && flow.account[i]; ++i) {
    config.Login_Name[i] = static_cast<char>(flow.account[i]);
  }
  for (size_t i = 0; i < kLoginTextLimit && flow.password[i]; ++i) {
    config.Login_Password[i] = static_cast<char>(flow.password[i]);
  }
}

// One attempt on one port: PPPOEInit, Discovery and Session. Which step failed decides the status
// page when no other port is left.
enum class PPPOE_STEP : uint8_t { Init, Discovery, Session, Up };

PPPOE_STEP TrySession(EFI_HANDLE port, EFI_IPv4_ADDRESS& local, EFI_IPv4_ADDRESS& dns) {
  INTERNET_FLOW& flow = gInternetFlow;
  FillLogin(flow.pppoeConfig);
  PPPOE_SERVICE* service = nullptr;
  PPPOE_STEP reached = PPPOE_STEP::Init;
  EFI_STATUS status = gTelvPppoe.PPPOEInit(&gTelvPppoe, port, &service, &flow.pppoeConfig);
  DebugPrint("telvpppoe->PPPOEInit = %r\n", status);
  if (!EFI_ERROR(status)) {
    flow.pppoe = service;
    reached = PPPOE_STEP::Discovery;
    status = gTelvPppoe.Discovery(&gTelvPppoe, service);
    DebugPrint("telvpppoe->Discovery = %r\n", status);
  }
  if (!EFI_ERROR(status)) {
    reached = PPPOE_STEP::Session;
    status = gTelvPppoe.Session(&gTelvPppoe, service, &local, &dns);
    DebugPrint("telvpppoe->Session = %r\n", status);
    if (!EFI_ERROR(status)) reached = PPPOE_STEP::Up;
  }
  std::memset(flow.pppoeConfig.Login_Password, 0, sizeof flow.pppoeConfig.Login_Password);
  return reached;
}

EFI_STATUS StartSession() {
  INTERNET_FLOW& flow = gInternetFlow;
  EFI_STATUS status = EFI_SUCCESS;
  HELPER_HANDLES ports = TakeHandles(gTelvPppoe, gTelvPppoe.DeviceHandle, status);
  DebugPrint("telvpppoe->DeviceHandle = %r\n", status);
  if (EFI_ERROR(status)) {
    ShowNetworkStatus(NETWORK_STATUS::ConnectFailed);
    return status;
  }
  const size_t count = ports.count == kTwoPorts ? kTwoPorts : 1;
  PPPOE_STEP reached = PPPOE_STEP::Init;
  for (uint8_t port = 0; port < count && reached != PPPOE_STEP::Up; ++port) {
    // A service that failed on the first port, or that an earlier attempt left, is ended before
    // another is made: dropped as it is, its session, timer and children would stay.
    if (flow.pppoe) gTelvPppoe.Stop(&gTelvPppoe, flow.pppoe);
    flow.pppoe = nullptr;
    EFI_IPv4_ADDRESS local{};
    EFI_IPv4_ADDRESS dns{};
    reached = TrySession(ports.At(port), local, dns);
    flow.nicIndex = port;
    if (reached == PPPOE_STEP::Up) {
      net::gDnsServerAddress = dns;
      net::gStationAddress = flow.stationCell = local;
    }
  }
  flow.linkHandles = std::move(ports);
  if (reached == PPPOE_STEP::Up) return EFI_SUCCESS;
  const bool discoveryOnly = reached == PPPOE_STEP::Discovery && count == 1;
  ShowNetworkStatus(reached == PPPOE_STEP::Init || discoveryOnly ? NETWORK_STATUS::ConnectFailed
                                                                 : NETWORK_STATUS::LinkStopped);
  return EFI_NOT_READY;
}

void SetFixedAddresses() {
  INTERNET_FLOW& flow = gInternetFlow;
  const auto& typed = flow.fixedAddresses;
  const EFI_IPv4_ADDRESS station = typed[static_cast<size_t>(FIXED_ADDRESS::Station)];
  const EFI_IPv4_ADDRESS mask = typed[static_cast<size_t>(FIXED_ADDRESS::SubnetMask)];
  flow.stationCell = station;
  flow.maskCell = mask;
  net::gDnsServerAddress = typed[static_cast<size_t>(FIXED_ADDRESS::DnsServer)];
  flow.fixedRoute = {};
  flow.fixedRoute.GatewayAddress = typed[static_cast<size_t>(FIXED_ADDRESS::Gateway)];
  flow.link = {};
  flow.link.StationAddress = station;
  flow.link.SubnetMask = mask;
  flow.link.RouteTableSize = 1;
  flow.link.RouteTable = &flow.fixedRoute;
  net::gStationAddress = station;
}

EFI_STATUS ResolveServer() {
  INTERNET_FLOW& flow = gInternetFlow;
  EFI_STATUS status = EFI_SUCCESS;
  flow.dnsHandles = TakeHandles(gTelvDns, gTelvDns.DNSDeviceHandle, status);
  DebugPrint("telvdns->DNSDeviceHandle = %r\n", status);
  const EFI_HANDLE port = flow.dnsHandles.At(flow.nicIndex);
  if (EFI_ERROR(status) || !port) {
    gBS->CloseProtocol(flow.helperHandle, &TELV_DNS_PROTOCOL::kGuid, gImageHandle,
                       flow.helperHandle);
    ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
    return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  }
  for (int retry = 0;; ++retry) {
    status = gTelvDns.DNSInit(&gTelvDns, &flow.dns, &flow.maskCell);
    DebugPrint("telvdns->DNSInit = %r\n", status);
    if (EFI_ERROR(status)) break;
    status = gTelvDns.DNSConnect(&gTelvDns, port, GivenRoutes(), flow.dns);
    DebugPrint("telvdns->DNSConnect = %r\n", status);
    if (EFI_ERROR(status)) break;
    status = gTelvDns.GetIPbyName(&gTelvDns, flow.dns, flow.serverHost.data());
    DebugPrint("telvdns->GetIPbyName = %r\n", status);
    if (status != EFI_TIMEOUT || retry >= kDnsTimeoutRetries) break;
    net::gDnsServerAddress = net::Ipv4Constant(settings::kDnsResolver);
  }
  if (status == EFI_SUCCESS) return status;
  // An answer without a usable address is a failure here: HTTP would go to a stale address.
  if (status == net::kDnsNoAddress) status = EFI_NOT_FOUND;
  if (flow.connectionType != CONNECTION_TYPE::FixedIp)
    ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
  return status;
}

EFI_STATUS ConnectServer() {
  INTERNET_FLOW& flow = gInternetFlow;
  EFI_STATUS status = EFI_SUCCESS;
  flow.httpHandles = TakeHandles(gTelvHttp, gTelvHttp.DeviceHandle, status);
  DebugPrint("telvhttp->DeviceHandle = %r\n", status);
  const EFI_HANDLE port = flow.httpHandles.At(flow.nicIndex);
  if (!EFI_ERROR(status) && !port) status = EFI_NOT_FOUND;
  if (flow.connectionType == CONNECTION_TYPE::Pppoe) {
    gTelvHttp.StrToIPv4(const_cast<char16_t*>(kHostMaskText), &flow.maskCell);
  }
  if (!EFI_ERROR(status)) {
    status = gTelvHttp.HTTPInit(&gTelvHttp, &flow.http, &flow.stationCell, &flow.maskCell);
    DebugPrint("telvhttp->HTTPInit = %r\n", status);
  }
  if (!EFI_ERROR(status)) {
    status = gTelvHttp.HTTPConnect(&gTelvHttp, port, GivenRoutes(), flow.http);
    DebugPrint("telvhttp->HTTPConnect = %r\n", status);
  }
  if (EFI_ERROR(status)) {
    ShowNetworkStatus(NETWORK_STATUS::LinkStopped);
    return status;
  }
  gTelvHttp.HttpSession = flow.http;
  gTelvDownload.HttpSession = flow.http;
  if (status != EFI_SUCCESS) return status;
  flow.networkConnected = true;
  flow.connectedType = flow.connectionType;
  return EFI_SUCCESS;
}

// The link of the chosen type, and the addresses that DNS and HTTP start from.
EFI_STATUS BringUpLink() {
  INTERNET_FLOW& flow = gInternetFlow;
  switch (flow.connectionType) {
    case CONNECTION_TYPE::Dhcp: {
      flow.nicIndex = 0;
      const EFI_STATUS status = StartLease();
      if (EFI_ERROR(status)) {
        ShowNetworkStatus(NETWORK_STATUS::ConnectFailed);
        return status;
      }
      net::gDnsServerAddress = net::Ipv4Constant(settings::kDnsResolver);
      net::gStationAddress = flow.stationCell = flow.link.StationAddress;
      flow.maskCell = flow.link.SubnetMask;
      return EFI_SUCCESS;
    }
    case CONNECTION_TYPE::Pppoe: {
      flow.nicIndex = 0;
      const EFI_STATUS status = StartSession();
      flow.maskCell = kHostMask;
      return status;
    }
    case CONNECTION_TYPE::FixedIp: SetFixedAddresses(); return EFI_SUCCESS;
    case CONNECTION_TYPE::None: break;
  }
  return EFI_INVALID_PARAMETER;
}

// What is typed into the page's boxes counts, also where Enter was not pressed.
void CommitTypedSettings() {
  const INTERNET_VIEW* view = CurrentInternetView();
  if (view && view->commitSettings) view->commitSettings();
}

}  // namespace

EFI_STATUS InstallNetworkProtocols() {
  INTERNET_FLOW& flow = gInternetFlow;
  gBS->InstallMultipleProtocolInterfaces(
      &flow.helperHandle, &TELV_DNS_PROTOCOL::kGuid, &gTelvDns, &TELV_HTTP_PROTOCOL::kGuid,
      &gTelvHttp, &TELV_PPPOE_PROTOCOL::kGuid, &gTelvPppoe, &TELV_CABLE_PROTOCOL::kGuid,
      &gTelvCable, &TELV_DOWNLOAD_PROTOCOL::kGuid, &gTelvDownload, nullptr);
  gTelvCable.ImageHandle = gTelvPppoe.ImageHandle = gTelvDns.ImageHandle = gImageHandle;
  gTelvHttp.ImageHandle = gImageHandle;
  gTelvPppoe.ProtocolHandle = gTelvDns.ProtocolHandle = flow.helperHandle;
  gTelvHttp.ProtocolHandle = flow.helperHandle;
  net::gUpdateIndexHost = settings::kUpdateIndexHost;
  EFI_STATUS status = EFI_SUCCESS;
  for (const EFI_GUID* guid :
       {&TELV_CABLE_PROTOCOL::kGuid, &TELV_PPPOE_PROTOCOL::kGuid, &TELV_DNS_PROTOCOL::kGuid,
        &TELV_HTTP_PROTOCOL::kGuid, &TELV_DOWNLOAD_PROTOCOL::kGuid}) {
    status = OpenHelper(*guid);
  }
  return status;
}

EFI_STATUS NetworkConnect() {
  if (gInternetFlow.networkConnected) StopLink();
  if (const EFI_STATUS status = BringUpLink(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = ResolveServer(); status != EFI_SUCCESS) return status;
  return ConnectServer();
}

EFI_STATUS ConnectWithSettings() {
  INTERNET_FLOW& flow = gInternetFlow;
  if (flow.connectionType == CONNECTION_TYPE::Pppoe) {
    CommitTypedSettings();
    InstallNetworkProtocols();
    const EFI_STATUS status = NetworkConnect();
    if (status == EFI_SUCCESS && flow.networkConnected) CheckForNewVersion();
    return status;
  }
  if (flow.connectionType != CONNECTION_TYPE::FixedIp) return EFI_INVALID_PARAMETER;
  CommitTypedSettings();
  InstallNetworkProtocols();
  const std::vector<EFI_HANDLE> cards = LocateHandles(EFI_IP4_CONFIG_PROTOCOL::kGuid);
  if (cards.empty()) {
    DebugPrint("Locate Handle Buffer support Ip4 Config = %r\n", EFI_NOT_FOUND);
    return EFI_NOT_FOUND;
  }
  flow.nicIndex = 0;
  EFI_STATUS status = NetworkConnect();
  if (status != EFI_SUCCESS && cards.size() == kTwoPorts) {
    flow.nicIndex = 1;
    status = NetworkConnect();
  }
  if (status == EFI_SUCCESS && flow.networkConnected) {
    CheckForNewVersion();
  } else {
    ShowNetworkStatus(NETWORK_STATUS::ConnectFailed);
  }
  return status;
}

}  // namespace qx
