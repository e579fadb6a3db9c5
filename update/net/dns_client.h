// The DNS helper: one UDP4 child towards a resolver's port 53, one A query at a time, and the
// first address of the answer left in gServerAddress for the HTTP helper. The child stays open
// after a query; a later DNSInit makes a new session current.
#pragma once

#include <string_view>

#include "uefi/udp4.h"
#include "update/net/helper_protocols.h"
#include "update/net/net_support.h"

// One UDP session; the module works on the one that the latest DNSInit made.
struct UDP4_PACK {
  EFI_EVENT_NOTIFY TxNotify;
  EFI_EVENT_NOTIFY RxNotify;
  EFI_UDP4_PROTOCOL* Udp;
  EFI_HANDLE UdpInstanceHandle;
  EFI_SERVICE_BINDING_PROTOCOL* ServiceBinding;
  EFI_UDP4_COMPLETION_TOKEN TransmitToken;
  EFI_UDP4_COMPLETION_TOKEN ReceiveToken;
  EFI_UDP4_TRANSMIT_DATA TxData;
  EFI_UDP4_SESSION_DATA SessionData;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS DnsServerAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  qx::net::NetworkFlag TxFlag;
  qx::net::NetworkFlag RxFlag;
  uint16_t RemotePort;
};

struct DNS_SESSION {
  EFI_IP4_IPCONFIG_DATA* Routes;  // May be null.
  UDP4_PACK* Udp;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  EFI_UDP4_CONFIG_DATA* UdpConfig;
  uint16_t TransactionId;
};

namespace qx::net {

// The result of a query whose answer gave no usable address: a warning, not an error.
inline constexpr EFI_STATUS kDnsNoAddress = 1;

// How long a query waits for its transmission and for its answer, in units of 100 ns.
inline constexpr uint64_t kDnsWait = Seconds(10);

EFI_STATUS EFIAPI DNSDeviceHandle(TELV_DNS_PROTOCOL* self, size_t* count, EFI_HANDLE** handles);
EFI_STATUS EFIAPI DNSInit(TELV_DNS_PROTOCOL* self, DNS_SESSION** session,
                          EFI_IPv4_ADDRESS* subnetMask);
EFI_STATUS EFIAPI DNSConnect(TELV_DNS_PROTOCOL* self, EFI_HANDLE controller,
                             EFI_IP4_IPCONFIG_DATA* routes, DNS_SESSION* session);
// EFI_SUCCESS with gServerAddress set, kDnsNoAddress, or the failure (EFI_TIMEOUT after ten
// seconds without an answer).
EFI_STATUS EFIAPI DNS_GetIPbyName(TELV_DNS_PROTOCOL* self, DNS_SESSION* session, char* hostName);
// The same for the update index's server, gUpdateIndexHost; EFI_NOT_READY while none is given.
EFI_STATUS EFIAPI DNS_GetIdxIPbyName(TELV_DNS_PROTOCOL* self, DNS_SESSION* session);

// The update index's server: a board fact, which whoever installs the helpers gives first.
extern std::string_view gUpdateIndexHost;

}  // namespace qx::net
