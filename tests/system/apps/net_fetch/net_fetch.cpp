// Takes the updater's road through the network helpers: a lease, the server's address, the
// update index and the newest archive, unpacked and copied to the USB drive. Each step writes a
// line "net: ..." to the debug log, which the test reads.

#include <string>

#include "build_settings.h"
#include "runtime/debug.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "update/net/dns_client.h"
#include "update/net/helper_protocols.h"
#include "update/net/http_client.h"
#include "update/net/ipv4_text.h"

namespace qx {
namespace {

constexpr char kIndexPath[] = "/pub/b810q.idx";

// The boot phase connects no network card by itself.
void ConnectEverything() {
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
}

std::string Dotted(const EFI_IPv4_ADDRESS& a) {
  return FormatAscii("%d.%d.%d.%d", a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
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

EFI_STATUS Fetch(EFI_HANDLE image) {
  using namespace net;
  gTelvCable.ImageHandle = gTelvDns.ImageHandle = gTelvHttp.ImageHandle = image;
  EFI_IP4_IPCONFIG_DATA link{};
  EFI_STATUS status =
      gTelvCable.Start(&gTelvCable, FirstHandle(gTelvCable, gTelvCable.DeviceHandle), &link);
  DebugPrint("net: lease %r %a\n", status, Dotted(link.StationAddress));
  if (EFI_ERROR(status)) return status;

  gStationAddress = link.StationAddress;
  gDnsServerAddress = Ipv4Constant(settings::kDnsResolver);
  std::string host = settings::kUpdateDownloadHost;
  DNS_SESSION* dns = nullptr;
  status = gTelvDns.DNSInit(&gTelvDns, &dns, &link.SubnetMask);
  if (!EFI_ERROR(status))
    status =
        gTelvDns.DNSConnect(&gTelvDns, FirstHandle(gTelvDns, gTelvDns.DNSDeviceHandle), &link, dns);
  if (!EFI_ERROR(status)) status = gTelvDns.GetIPbyName(&gTelvDns, dns, host.data());
  DebugPrint("net: resolved %r %a\n", status, Dotted(gServerAddress));
  if (status != EFI_SUCCESS) return EFI_NOT_FOUND;

  HTTP_SESSION* http = nullptr;
  status = gTelvHttp.HTTPInit(&gTelvHttp, &http, &link.StationAddress, &link.SubnetMask);
  if (!EFI_ERROR(status))
    status = gTelvHttp.HTTPConnect(&gTelvHttp, FirstHandle(gTelvHttp, gTelvHttp.DeviceHandle),
                                   &link, http);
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
  status = gTelvDownload.Download_File(&gTelvDownload, host.data(), path.data(), true, true, &rom,
                                       &size);
  uint32_t crc = 0;
  if (!EFI_ERROR(status)) gBS->CalculateCrc32(rom, size, &crc);
  DebugPrint("net: downloaded %r %d %08x %s\n", status, size, crc, gTelvDownload.FileName);
  if (EFI_ERROR(status)) return status;
  return gTelvHttp.Disconnect(&gTelvHttp, http);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  ConnectEverything();
  const EFI_STATUS status = Fetch(image);
  DebugPrint("net: done %r\n", status);
  return status;
}

}  // namespace qx
