#include "update/net/dns_client.h"

#include <algorithm>
#include <string_view>

#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/service_binding.h"
#include "update/net/dns_message.h"
#include "update/net/time_random.h"

namespace qx::net {

namespace {

constexpr uint8_t kTimeToLive = 64;

UDP4_PACK* gCurrentUdp = nullptr;

void Udp4_CloseInstance(UDP4_PACK& pack, EFI_HANDLE agent) {
  DebugPrint("Debug: Close UDP4 Protocol\n");
  gBS->CloseProtocol(pack.UdpInstanceHandle, &EFI_UDP4_PROTOCOL::kGuid, agent,
                     pack.UdpInstanceHandle);
  pack.ServiceBinding->DestroyChild(pack.ServiceBinding, pack.UdpInstanceHandle);
  pack.Udp = nullptr;
}

EFI_STATUS OpenChild(UDP4_PACK& pack, EFI_HANDLE controller, EFI_HANDLE agent) {
  EFI_STATUS status = gBS->HandleProtocol(controller, &EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID,
                                          reinterpret_cast<void**>(&pack.ServiceBinding));
  if (EFI_ERROR(status)) {
    DebugPrint("Locate Udp4 Binding Protocol Fail\n");
    return status;
  }
  pack.UdpInstanceHandle = nullptr;
  status = pack.ServiceBinding->CreateChild(pack.ServiceBinding, &pack.UdpInstanceHandle);
  if (EFI_ERROR(status)) {
    DebugPrint("Create Udp Instance Fail\n");
    return status;
  }
  status = gBS->OpenProtocol(pack.UdpInstanceHandle, &EFI_UDP4_PROTOCOL::kGuid,
                             reinterpret_cast<void**>(&pack.Udp), agent, pack.UdpInstanceHandle,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    DebugPrint("Open Udp Protocol Fail Status = %r\n", status);
    pack.ServiceBinding->DestroyChild(pack.ServiceBinding, pack.UdpInstanceHandle);
  }
  return status;
}

EFI_STATUS CreateTokenEvents(UDP4_PACK& pack) {
  EFI_STATUS status = CreateFlagEvent(pack.TxFlag, &pack.TransmitToken.Event);
  if (!EFI_ERROR(status)) status = CreateFlagEvent(pack.RxFlag, &pack.ReceiveToken.Event);
  if (EFI_ERROR(status)) {
    DebugPrint("InitializeInstanceData() error, close events\n");
    if (pack.TransmitToken.Event) gBS->CloseEvent(pack.TransmitToken.Event);
    pack.TransmitToken.Event = nullptr;
    return status;
  }
  pack.TxData.UdpSessionData = &pack.SessionData;
  pack.TransmitToken.Packet.TxData = &pack.TxData;
  pack.ReceiveToken.Status = EFI_NOT_READY;
  return EFI_SUCCESS;
}

EFI_STATUS Configure(UDP4_PACK& pack, DNS_SESSION& session) {
  auto* config = NewPoolRecord<EFI_UDP4_CONFIG_DATA>();
  if (!config) return EFI_OUT_OF_RESOURCES;
  session.UdpConfig = config;
  *config = {.AcceptBroadcast = true,
             .AllowDuplicatePort = true,
             .TimeToLive = kTimeToLive,
             .StationAddress = pack.StationAddress,
             .SubnetMask = pack.SubnetMask,
             .RemoteAddress = pack.DnsServerAddress,
             .RemotePort = pack.RemotePort};
  pack.SessionData = {pack.StationAddress, 0, pack.DnsServerAddress, pack.RemotePort};
  const EFI_STATUS status = pack.Udp->Configure(pack.Udp, config);
  if (EFI_ERROR(status)) DebugPrint("UDP Configure Fail\n");
  return status;
}

// Waits for a token of the current session; a token that does not complete is cancelled.
EFI_STATUS WaitForToken(UDP4_PACK& pack, NetworkFlag& flag, EFI_UDP4_COMPLETION_TOKEN& token) {
  EFI_STATUS status = PollUntil(flag, kDnsWait, [&pack] { pack.Udp->Poll(pack.Udp); });
  if (status == EFI_TIMEOUT) {
    pack.Udp->Cancel(pack.Udp, &token);
    flag = 0;
    return status;
  }
  if (EFI_ERROR(status)) {
    DebugPrint("Create Time Event fail = %r\n", status);
    return status;
  }
  flag = 0;
  return token.Status;
}

EFI_STATUS DNSTransmit(UDP4_PACK& pack, Bytes& query) {
  pack.TxData.DataLength = static_cast<uint32_t>(query.size());
  pack.TxData.FragmentCount = 1;
  pack.TxData.FragmentTable[0] = {static_cast<uint32_t>(query.size()), query.data()};
  pack.TransmitToken.Status = EFI_NOT_READY;
  pack.TxFlag = 0;
  const EFI_STATUS status = pack.Udp->Transmit(pack.Udp, &pack.TransmitToken);
  if (EFI_ERROR(status)) return status;
  return WaitForToken(pack, pack.TxFlag, pack.TransmitToken);
}

// The datagram that the receive token brought, given back to the driver once copied.
Result<Bytes> UDPReceive(UDP4_PACK& pack) {
  pack.ReceiveToken.Status = EFI_NOT_READY;
  pack.ReceiveToken.Packet.RxData = nullptr;
  pack.RxFlag = 0;
  EFI_STATUS status = pack.Udp->Receive(pack.Udp, &pack.ReceiveToken);
  if (EFI_ERROR(status)) {
    DebugPrint("DNSReceive failed: %r\n", status);
    return Failure{status};
  }
  status = WaitForToken(pack, pack.RxFlag, pack.ReceiveToken);
  EFI_UDP4_RECEIVE_DATA* data = pack.ReceiveToken.Packet.RxData;
  if (EFI_ERROR(status) || !data) {
    DebugPrint("Fail x\n");
    return Failure{EFI_ERROR(status) ? status : EFI_NO_RESPONSE};
  }
  Bytes datagram;
  const EFI_UDP4_FRAGMENT_DATA* fragments = data->FragmentTable;
  for (uint32_t i = 0; i < data->FragmentCount && datagram.size() < data->DataLength; ++i) {
    const auto* bytes = static_cast<const uint8_t*>(fragments[i].FragmentBuffer);
    const size_t length =
        std::min<size_t>(fragments[i].FragmentLength, data->DataLength - datagram.size());
    datagram.insert(datagram.end(), bytes, bytes + length);
  }
  if (data->RecycleSignal) gBS->SignalEvent(data->RecycleSignal);
  return datagram;
}

EFI_STATUS Query(DNS_SESSION& session, std::string_view hostName) {
  UDP4_PACK* pack = gCurrentUdp;
  if (!pack || !pack->Udp) return EFI_NOT_STARTED;
  session.TransactionId = static_cast<uint16_t>(GetTimeBasedRandom());
  auto query = BuildDnsQuery(session.TransactionId, hostName);
  if (!query) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = DNSTransmit(*pack, *query);
  if (EFI_ERROR(status)) {
    DebugPrint("DNSTransmit Fail\n");
    return status;
  }
  const Result<Bytes> answer = UDPReceive(*pack);
  if (!answer) return answer.Status();
  const DnsAnswer verdict = DNS_CheckAnswer(*answer, *query);
  if (!verdict.address) {
    DebugPrint(verdict.complaint);
    return kDnsNoAddress;
  }
  gServerAddress = *verdict.address;
  const uint8_t* a = gServerAddress.Addr;
  DebugPrint("RemoteIP = %d.%d.%d.%d\n", a[0], a[1], a[2], a[3]);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI DNSDeviceHandle(TELV_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return LocateServiceHandles(EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID, count, handles,
                              "DNS : Locate Handle Buffer = %r\n");
}

EFI_STATUS EFIAPI DNSInit(TELV_DNS_PROTOCOL* self, DNS_SESSION** session,
                          EFI_IPv4_ADDRESS* subnetMask) {
  DebugPrint("DNS Init Start\n");
  if (!self || !session || !subnetMask) return EFI_INVALID_PARAMETER;
  auto* made = NewPoolRecord<DNS_SESSION>();
  if (!made) {
    DebugPrint("Allocate memory fail\n");
    return EFI_OUT_OF_RESOURCES;
  }
  auto* pack = NewPoolRecord<UDP4_PACK>();
  if (!pack) return EFI_OUT_OF_RESOURCES;
  pack->TxNotify = SetNetworkFlag;
  pack->RxNotify = SetNetworkFlag;
  pack->RemotePort = kDnsPort;
  pack->StationAddress = gStationAddress;
  pack->SubnetMask = *subnetMask;
  pack->DnsServerAddress = gDnsServerAddress;
  made->Udp = pack;
  made->ImageHandle = self->ImageHandle;
  made->ProtocolHandle = self->ProtocolHandle;
  gCurrentUdp = pack;
  *session = made;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNSConnect(TELV_DNS_PROTOCOL*, EFI_HANDLE controller,
                             EFI_IP4_IPCONFIG_DATA* routes, DNS_SESSION* session) {
  if (!controller) return EFI_ABORTED;
  if (!session || !session->Udp) return EFI_INVALID_PARAMETER;
  UDP4_PACK& pack = *session->Udp;
  gNetworkController = controller;
  session->Routes = routes;

  EFI_STATUS status = OpenChild(pack, controller, session->ImageHandle);
  if (EFI_ERROR(status)) return status;
  status = CreateTokenEvents(pack);
  if (EFI_ERROR(status)) {
    Udp4_CloseInstance(pack, session->ImageHandle);
    DebugPrint("Initialize UDP4 Instance Data Fail\n");
    return status;
  }
  status = Configure(pack, *session);
  if (EFI_ERROR(status)) {
    DebugPrint("Configure UDP4 Instance Fail\n");
    return status;
  }
  status = AddGatewayRoutes(routes, [&pack](EFI_IP4_ROUTE_TABLE& route) {
    const EFI_STATUS added = pack.Udp->Routes(pack.Udp, false, &route.SubnetAddress,
                                              &route.SubnetMask, &route.GatewayAddress);
    if (EFI_ERROR(added)) DebugPrint("Udp Add Route Fail, Status = %r\n", added);
    return added;
  });
  if (EFI_ERROR(status)) {
    DebugPrint("DNS add route table fail\n");
    return status;
  }
  if (!EFI_ERROR(pack.Udp->GetModeData(pack.Udp, session->UdpConfig, nullptr, nullptr, nullptr)))
    pack.SessionData.SourcePort = session->UdpConfig->StationPort;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNS_GetIPbyName(TELV_DNS_PROTOCOL*, DNS_SESSION* session, char* hostName) {
  if (!session || !hostName) return EFI_INVALID_PARAMETER;
  return Query(*session, hostName);
}

std::string_view gUpdateIndexHost;

EFI_STATUS EFIAPI DNS_GetIdxIPbyName(TELV_DNS_PROTOCOL*, DNS_SESSION* session) {
  if (!session) return EFI_INVALID_PARAMETER;
  if (gUpdateIndexHost.empty()) return EFI_NOT_READY;
  const EFI_STATUS status = Query(*session, gUpdateIndexHost);
  DebugPrint("DNS_GetIdxIPbyName TransactionID = %X\n", session->TransactionId);
  return status;
}

}  // namespace qx::net
