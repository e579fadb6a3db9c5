#include "update/net/helper_protocols.h"

#include "update/net/cable.h"
#include "update/net/dns_client.h"
#include "update/net/download.h"
#include "update/net/http_client.h"
#include "update/net/net_support.h"
#include "update/net/pppoe.h"

namespace qx::net {
namespace {

EFI_STATUS EFIAPI PPPOE_DeviceHandle(TELV_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return LocateServiceHandles(EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID, count, handles,
                              "Error: Locate Handle Buffer = %r\n");
}

}  // namespace

TELV_CABLE_PROTOCOL gTelvCable{nullptr, Cable_DeviceHandle, Cable_Init, Cable_Reserved};
TELV_PPPOE_PROTOCOL gTelvPppoe{nullptr,         nullptr,       PPPOE_DeviceHandle, PPPOEInit,
                               PPPOE_Discovery, PPPOE_Session, PPPOE_Stop};
TELV_DNS_PROTOCOL gTelvDns{nullptr,    nullptr,         DNSDeviceHandle,   DNSInit,
                           DNSConnect, DNS_GetIPbyName, DNS_GetIdxIPbyName};
TELV_HTTP_PROTOCOL gTelvHttp{nullptr,  nullptr,     nullptr, HTTP_DeviceHandle, StrToIPv4,
                             HTTPInit, HTTPConnect, GET_Idx, nullptr,           HTTP_Disconnect};
TELV_DOWNLOAD_PROTOCOL gTelvDownload{nullptr, Download_File, Download_GetProgress,
                                     gDownloadFileName};

}  // namespace qx::net
