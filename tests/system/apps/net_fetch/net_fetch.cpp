// Takes the updater's road through the network helpers: a lease, the server's address, the
// update index and the newest archive, unpacked and copied to the USB drive. Each step writes a
// line "net: ..." to the debug log, which the test reads. When the drive it was started from holds
// "\pppoe-account" (a name and a password, a line each), a PPPoE session takes the lease's place,
// as the updater's PPPoE road does: the session's addresses, a host mask and no routes. The pool
// memory held during the download, by the client and the stack beneath it, is measured too.

#include <cstring>
#include <string>

#include "build_settings.h"
#include "network_start.h"
#include "pool_meter.h"
#include "runtime/debug.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/ip4_config.h"
#include "uefi/service_binding.h"
#include "update/net/dns_client.h"
#include "update/net/helper_protocols.h"
#include "update/net/http_client.h"
#include "update/net/ipv4_text.h"
#include "update/net/pppoe_config.h"

namespace qx {
namespace {

constexpr char kIndexPath[] = "/pub/b810q.idx";

std::string Dotted(const EFI_IPv4_ADDRESS& a) {
  return FormatAscii("%d.%d.%d.%d", a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

// The fixed-address road counts the cards with the old IP4 Config protocol; the first one is
// started, read and stopped.
void ReportIp4Config() {
  const auto cards = LocateHandles(EFI_IP4_CONFIG_PROTOCOL::kGuid);
  if (cards.empty()) return DebugPrint("net: ip4config 0\n");
  auto* config = HandleProtocol<EFI_IP4_CONFIG_PROTOCOL>(cards.front());
  EFI_EVENT done = nullptr, reconfigure = nullptr;
  gBS->CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &done);
  gBS->CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &reconfigure);
  const EFI_STATUS started = config->Start(config, done, reconfigure);
  struct {
    EFI_IP4_IPCONFIG_DATA data;
    EFI_IP4_ROUTE_TABLE routes[8];
  } buffer{};
  size_t size = sizeof buffer;
  const EFI_STATUS read = config->GetData(config, &size, &buffer.data);
  DebugPrint("net: ip4config %d %r %r %r %d %r\n", cards.size(), started, gBS->CheckEvent(done),
             read, size, config->Stop(config));
  gBS->CloseEvent(done);
  gBS->CloseEvent(reconfigure);
}

// The first handle of a helper's service binding.
template <typename Helper>
EFI_HANDLE FirstHandle(Helper& helper, auto locate) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(locate(&helper, &count, &handles)) || count == 0) return nullptr;
  const PoolPtr<EFI_HANDLE> owned(handles);
  return handles[0];
}

// The addresses that DNS and HTTP start from, and the link configuration they are given.
struct Road {
  EFI_IP4_IPCONFIG_DATA link{};
  EFI_IP4_IPCONFIG_DATA* given = &link;
};

EFI_STATUS TakeLease(Road& road) {
  using namespace net;
  EFI_STATUS status =
      gTelvCable.Start(&gTelvCable, FirstHandle(gTelvCable, gTelvCable.DeviceHandle), &road.link);
  DebugPrint("net: lease %r %a\n", status, Dotted(road.link.StationAddress));
  gStationAddress = road.link.StationAddress;
  gDnsServerAddress = Ipv4Constant(settings::kDnsResolver);
  return status;
}

EFI_STATUS OpenSession(Road& road, PPPOE_CONFIG& config) {
  using namespace net;
  PPPOE_SERVICE* service = nullptr;
  EFI_STATUS status = gTelvPppoe.PPPOEInit(
      &gTelvPppoe, FirstHandle(gTelvPppoe, gTelvPppoe.DeviceHandle), &service, &config);
  if (!EFI_ERROR(status)) status = gTelvPppoe.Discovery(&gTelvPppoe, service);
  if (!EFI_ERROR(status)) {
    status =
        gTelvPppoe.Session(&gTelvPppoe, service, &road.link.StationAddress, &gDnsServerAddress);
  }
  DebugPrint("net: session %r %a\n", status, Dotted(road.link.StationAddress));
  gStationAddress = road.link.StationAddress;
  road.link.SubnetMask = Ipv4Constant("255.255.255.255");
  road.given = nullptr;
  return status;
}

EFI_STATUS Fetch(EFI_HANDLE image) {
  using namespace net;
  gTelvCable.ImageHandle = gTelvDns.ImageHandle = gTelvHttp.ImageHandle = image;
  gTelvPppoe.ImageHandle = image;
  Road road;
  PPPOE_CONFIG config{};
  EFI_STATUS status = ReadAccount(image, config) ? OpenSession(road, config) : TakeLease(road);
  std::memset(&config, 0, sizeof config);
  if (EFI_ERROR(status)) return status;
  EFI_IP4_IPCONFIG_DATA& link = road.link;

  std::string host = settings::kUpdateDownloadHost;
  DNS_SESSION* dns = nullptr;
  status = gTelvDns.DNSInit(&gTelvDns, &dns, &link.SubnetMask);
  if (!EFI_ERROR(status))
    status = gTelvDns.DNSConnect(&gTelvDns, FirstHandle(gTelvDns, gTelvDns.DNSDeviceHandle),
                                 road.given, dns);
  if (!EFI_ERROR(status)) status = gTelvDns.GetIPbyName(&gTelvDns, dns, host.data());
  DebugPrint("net: resolved %r %a\n", status, Dotted(gServerAddress));
  if (status != EFI_SUCCESS) return EFI_NOT_FOUND;

  HTTP_SESSION* http = nullptr;
  status = gTelvHttp.HTTPInit(&gTelvHttp, &http, &link.StationAddress, &link.SubnetMask);
  if (!EFI_ERROR(status))
    status = gTelvHttp.HTTPConnect(&gTelvHttp, FirstHandle(gTelvHttp, gTelvHttp.DeviceHandle),
                                   road.given, http);
  DebugPrint("net: connected %r\n", status);
  if (EFI_ERROR(status)) return status;
  gTelvHttp.HttpSession = gTelvDownload.HttpSession = http;

  std::string indexPath = kIndexPath;
  status = gTelvHttp.GetIndex(&gTelvHttp, http, host.data(), indexPath.data());
  const UPDATE_INDEX_RECORD& newest = http->IndexRecords[0];
  DebugPrint("net: index %r %d %s/%s\n", status, newest.Version, newest.ROMPath, newest.Name);
  if (EFI_ERROR(status)) return status;

  std::string path = UnicodeToAscii(newest.ROMPath + u"/" + newest.Name);
  void* rom = nullptr;
  uint64_t size = 0;
  {
    const PoolMeter meter;
    status = gTelvDownload.Download_File(&gTelvDownload, host.data(), path.data(), true, true, &rom,
                                         &size);
    DebugPrint("net: pool peak %d live %d untracked %d\n", meter.Peak(), meter.Live(),
               meter.Untracked());
  }
  uint32_t crc = 0;
  if (!EFI_ERROR(status)) gBS->CalculateCrc32(rom, size, &crc);
  DebugPrint("net: downloaded %r %d %08x %s\n", status, size, crc, gTelvDownload.FileName);
  if (EFI_ERROR(status)) return status;
  return gTelvHttp.Disconnect(&gTelvHttp, http);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  // What the boot phase connected, which depends on the network stack's switch.
  DebugPrint("net: cards %d\n",
             LocateHandles(EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID).size());
  ConnectEverything();
  ReportIp4Config();
  const EFI_STATUS status = Fetch(image);
  DebugPrint("net: done %r\n", status);
  return status;
}

}  // namespace qx
