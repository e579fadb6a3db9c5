// The HTTP helper: one TCP4 connection to port 80 of gServerAddress, which carries the GET of
// the update index and then that of the archive. One request and one response at a time.
#pragma once

#include <array>

#include "runtime/pool.h"
#include "uefi/tcp4.h"
#include "update/net/helper_protocols.h"
#include "update/net/http_message.h"
#include "update/net/net_support.h"
#include "update/net/update_index.h"

inline constexpr size_t kTcpSegmentSize = 4096;
inline constexpr size_t kFileNameLimit = 128;  // In characters, with the terminator.

// One TCP session; the module works on the one that the latest HTTPInit made.
struct TCP4_PACK {
  EFI_EVENT_NOTIFY ConnectNotify, TxNotify, RxNotify, CloseNotify;
  EFI_TCP4_PROTOCOL* Tcp;
  EFI_HANDLE InstanceHandle;
  EFI_SERVICE_BINDING_PROTOCOL* ServiceBinding;
  EFI_TCP4_CONNECTION_TOKEN ConnectToken;
  EFI_TCP4_IO_TOKEN TransmitToken;
  EFI_TCP4_IO_TOKEN ReceiveToken;
  EFI_TCP4_TRANSMIT_DATA TxData;
  EFI_TCP4_RECEIVE_DATA RxData;
  EFI_TCP4_CLOSE_TOKEN CloseToken;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  qx::net::NetworkFlag ConnectFlag, TxFlag, RxFlag, CloseFlag;
  uint16_t RemotePort;
  uint8_t ReceiveBuffer[kTcpSegmentSize + 1];  // With room for a terminating zero.
};

// Made by HTTPInit and kept by the caller for good, with the buffers that it holds: the image
// that Download_File hands back stays the session's.
struct HTTP_SESSION {
  EFI_IP4_IPCONFIG_DATA* Routes;  // May be null.
  qx::Buffer Rom;                 // The unzipped member.
  uint64_t RomSize;
  qx::Buffer ZipBuffer;  // The downloaded body, with a zero byte after it.
  uint64_t ZipSize;
  char16_t OutFileName[kFileNameLimit];
  TCP4_PACK* Tcp;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  uint8_t IndexCount;
  std::array<qx::net::UPDATE_INDEX_RECORD, qx::net::kIndexRecordLimit> IndexRecords;
  EFI_TCP4_CONFIG_DATA* TcpConfig;
};

namespace qx::net {

// How long a response may stay silent, and how long a connect or a close may take.
inline constexpr uint64_t kHttpSilenceLimit = Seconds(15);
inline constexpr uint64_t kTcpHandshakeLimit = Seconds(20);

EFI_STATUS EFIAPI HTTP_DeviceHandle(TELV_HTTP_PROTOCOL* self, size_t* count, EFI_HANDLE** handles);
// Writes `address` only when the whole text is a dotted quad; always succeeds.
EFI_STATUS EFIAPI StrToIPv4(char16_t* text, EFI_IPv4_ADDRESS* address);
EFI_STATUS EFIAPI HTTPInit(TELV_HTTP_PROTOCOL* self, HTTP_SESSION** session,
                           EFI_IPv4_ADDRESS* stationAddress, EFI_IPv4_ADDRESS* subnetMask);
EFI_STATUS EFIAPI HTTPConnect(TELV_HTTP_PROTOCOL* self, EFI_HANDLE controller,
                              EFI_IP4_IPCONFIG_DATA* routes, HTTP_SESSION* session);
// Fetches and parses the index into IndexRecords and IndexCount; only a body that arrived whole
// is parsed.
EFI_STATUS EFIAPI GET_Idx(TELV_HTTP_PROTOCOL* self, HTTP_SESSION* session, char* host, char* path);
EFI_STATUS EFIAPI HTTP_Disconnect(TELV_HTTP_PROTOCOL* self, HTTP_SESSION* session);

// Sends the GET on the current connection: 0, or kHttpFailure.
EFI_STATUS HTTP_GET(std::string_view host, std::string_view path);

// Receives one response's body into `body`, which then holds `size` bytes and a zero after them.
// The status of the last receive; kHttpFailure for a bad header or receive; EFI_CONNECTION_FIN
// when the server closed early; EFI_TIMEOUT after kHttpSilenceLimit without data.
EFI_STATUS HTTP_RecieveFile(Buffer& body, uint64_t& size);

// The progress pair of the response being received; both zero between responses.
void GetHttpProgress(uint64_t& total, uint64_t& received);

}  // namespace qx::net
