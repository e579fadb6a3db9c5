#include "update/net/http_client.h"

#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/service_binding.h"
#include "update/net/ipv4_text.h"

namespace qx::net {
namespace {

constexpr uint8_t kTimeToLive = 128;
constexpr size_t kAddressTextLimit = 127;

constexpr EFI_TCP4_OPTION kTcpOptions{.ReceiveBufferSize = 0xFFFF,
                                      .SendBufferSize = 0xFFFF,
                                      .MaxSynBackLog = 5,
                                      .ConnectionTimeout = 15,
                                      .DataRetries = 12,
                                      .FinTimeout = 2,
                                      .TimeWaitTimeout = 1,
                                      .KeepAliveProbes = 6,
                                      .KeepAliveTime = 7200,
                                      .KeepAliveInterval = 30,
                                      .EnableNagle = true};

TCP4_PACK* gCurrentTcp = nullptr;
char gRequest[kHttpRequestLimit];
volatile uint64_t gProgressTotal = 0;
volatile uint64_t gProgressReceived = 0;

void PollTcp(TCP4_PACK& pack) {
  pack.Tcp->Poll(pack.Tcp);
}

void CloseChild(TCP4_PACK& pack, EFI_HANDLE agent) {
  DebugPrint("Debug: Close TCP4 Protocol\n");
  gBS->CloseProtocol(pack.InstanceHandle, &EFI_TCP4_PROTOCOL::kGuid, agent, pack.InstanceHandle);
  const EFI_STATUS status =
      pack.ServiceBinding->DestroyChild(pack.ServiceBinding, pack.InstanceHandle);
  DebugPrint("TcpSb->DestroyChild() = %r\n", status);
  pack.Tcp = nullptr;
}

EFI_STATUS OpenChild(TCP4_PACK& pack, EFI_HANDLE controller, EFI_HANDLE agent) {
  EFI_STATUS status = gBS->HandleProtocol(controller, &EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                          reinterpret_cast<void**>(&pack.ServiceBinding));
  if (EFI_ERROR(status)) {
    DebugPrint("Locate Tcp4 Binding Protocol Fail\n");
    return status;
  }
  pack.InstanceHandle = nullptr;
  status = pack.ServiceBinding->CreateChild(pack.ServiceBinding, &pack.InstanceHandle);
  if (EFI_ERROR(status)) {
    DebugPrint("Create Tcp Instance Fail\n");
    return status;
  }
  status = gBS->OpenProtocol(pack.InstanceHandle, &EFI_TCP4_PROTOCOL::kGuid,
                             reinterpret_cast<void**>(&pack.Tcp), agent, pack.InstanceHandle,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    DebugPrint("Open Tcp Protocol Fail\n");
    pack.ServiceBinding->DestroyChild(pack.ServiceBinding, pack.InstanceHandle);
  }
  return status;
}

EFI_STATUS CreateTokenEvents(TCP4_PACK& pack) {
  EFI_EVENT* events[] = {
      &pack.ConnectToken.CompletionToken.Event, &pack.TransmitToken.CompletionToken.Event,
      &pack.ReceiveToken.CompletionToken.Event, &pack.CloseToken.CompletionToken.Event};
  NetworkFlag* flags[] = {&pack.ConnectFlag, &pack.TxFlag, &pack.RxFlag, &pack.CloseFlag};
  for (size_t i = 0; i < std::size(events); ++i) {
    const EFI_STATUS status = CreateFlagEvent(*flags[i], events[i]);
    if (EFI_ERROR(status)) {
      DebugPrint("InitializeInstanceData() error, close events\n");
      for (size_t made = 0; made < i; ++made) gBS->CloseEvent(*events[made]);
      return status;
    }
  }
  pack.TxData.Push = true;
  pack.TransmitToken.Packet.TxData = &pack.TxData;
  pack.ReceiveToken.Packet.RxData = &pack.RxData;
  pack.ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
  pack.CloseToken.AbortOnClose = false;
  return EFI_SUCCESS;
}

EFI_STATUS Configure(TCP4_PACK& pack, HTTP_SESSION& session) {
  auto* config = NewPoolRecord<EFI_TCP4_CONFIG_DATA>();
  auto* options = NewPoolRecord<EFI_TCP4_OPTION>();
  if (!config || !options) return EFI_OUT_OF_RESOURCES;
  *options = kTcpOptions;
  *config = {.TimeToLive = kTimeToLive,
             .AccessPoint = {.StationAddress = pack.StationAddress,
                             .SubnetMask = pack.SubnetMask,
                             .RemoteAddress = gServerAddress,
                             .RemotePort = pack.RemotePort,
                             .ActiveFlag = true},
             .ControlOption = options};
  session.TcpConfig = config;
  const EFI_STATUS status = pack.Tcp->Configure(pack.Tcp, config);
  if (EFI_ERROR(status)) DebugPrint("TCP Configure Fail\n");
  const uint8_t* a = config->AccessPoint.RemoteAddress.Addr;
  DebugPrint("RemoteAddr = %d.%d.%d.%d \n", a[0], a[1], a[2], a[3]);
  DebugPrint("RemotePort = %d\n", pack.RemotePort);
  return status;
}

EFI_STATUS Connect(TCP4_PACK& pack) {
  pack.ConnectFlag = 0;
  EFI_STATUS status = pack.Tcp->Connect(pack.Tcp, &pack.ConnectToken);
  if (EFI_ERROR(status)) {
    DebugPrint("Connect to Server Fail\n");
    return status;
  }
  status = PollUntil(pack.ConnectFlag, kTcpHandshakeLimit, [&pack] { PollTcp(pack); });
  if (status == EFI_TIMEOUT) pack.Tcp->Cancel(pack.Tcp, &pack.ConnectToken.CompletionToken);
  if (!EFI_ERROR(status)) status = pack.ConnectToken.CompletionToken.Status;
  pack.ConnectFlag = 0;
  if (EFI_ERROR(status)) DebugPrint("Connect to Flag Fail=%r\n", status);
  return status;
}

EFI_STATUS HttpTransmit(TCP4_PACK& pack, size_t length) {
  pack.TxData.DataLength = static_cast<uint32_t>(length);
  pack.TxData.FragmentCount = 1;
  pack.TxData.FragmentTable[0] = {static_cast<uint32_t>(length), gRequest};
  pack.TransmitToken.CompletionToken.Status = EFI_NOT_READY;
  // A flag left from the previous request would pass this one for finished.
  pack.TxFlag = 0;
  const EFI_STATUS status = pack.Tcp->Transmit(pack.Tcp, &pack.TransmitToken);
  if (EFI_ERROR(status) || !pack.TxFlag) return status;
  pack.TxFlag = 0;
  return pack.TransmitToken.CompletionToken.Status;
}

EFI_STATUS ArmReceive(TCP4_PACK& pack) {
  pack.RxData.DataLength = kTcpSegmentSize;
  pack.RxData.FragmentCount = 1;
  pack.RxData.FragmentTable[0] = {kTcpSegmentSize, pack.ReceiveBuffer};
  pack.ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
  pack.RxFlag = 0;
  return pack.Tcp->Receive(pack.Tcp, &pack.ReceiveToken);
}

// The next segment, or the status that ends the response.
Result<ByteView> NextSegment(TCP4_PACK& pack) {
  const EFI_STATUS armed = ArmReceive(pack);
  if (EFI_ERROR(armed)) return Failure{armed == EFI_CONNECTION_FIN ? armed : kHttpFailure};
  EFI_STATUS status = PollUntil(pack.RxFlag, kHttpSilenceLimit, [&pack] { PollTcp(pack); });
  if (status == EFI_TIMEOUT) {
    pack.Tcp->Cancel(pack.Tcp, &pack.ReceiveToken.CompletionToken);
    return Failure{status};
  }
  pack.RxFlag = 0;
  if (!EFI_ERROR(status)) status = pack.ReceiveToken.CompletionToken.Status;
  if (status == EFI_CONNECTION_FIN) return Failure{status};
  if (EFI_ERROR(status)) {
    DebugPrint("Fail6\n");
    return Failure{kHttpFailure};
  }
  const size_t length =
      std::min<size_t>(pack.RxData.FragmentTable[0].FragmentLength, kTcpSegmentSize);
  pack.ReceiveBuffer[length] = 0;
  return ByteView(pack.ReceiveBuffer, length);
}

}  // namespace

EFI_STATUS EFIAPI HTTP_DeviceHandle(TELV_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return LocateServiceHandles(EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID, count, handles,
                              "Locate Handle Buffer = %r\n");
}

EFI_STATUS EFIAPI StrToIPv4(char16_t* text, EFI_IPv4_ADDRESS* address) {
  if (!text) return EFI_SUCCESS;
  std::u16string_view view(text);
  const auto parsed = ParseIpv4Text(view.substr(0, kAddressTextLimit));
  if (parsed && address) *address = *parsed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPInit(TELV_HTTP_PROTOCOL* self, HTTP_SESSION** session,
                           EFI_IPv4_ADDRESS* stationAddress, EFI_IPv4_ADDRESS* subnetMask) {
  DebugPrint("HTTP Init Start\n");
  if (!self || !session || !stationAddress || !subnetMask) return EFI_INVALID_PARAMETER;
  auto* made = NewPoolRecord<HTTP_SESSION>();
  if (!made) {
    DebugPrint("Allocate memory fail\n");
    return EFI_OUT_OF_RESOURCES;
  }
  auto* pack = NewPoolRecord<TCP4_PACK>();
  if (!pack) return EFI_OUT_OF_RESOURCES;
  pack->ConnectNotify = pack->TxNotify = pack->RxNotify = pack->CloseNotify = SetNetworkFlag;
  pack->RemotePort = kHttpPort;
  pack->StationAddress = *stationAddress;
  pack->SubnetMask = *subnetMask;
  made->Tcp = pack;
  made->ImageHandle = self->ImageHandle;
  made->ProtocolHandle = self->ProtocolHandle;
  gCurrentTcp = pack;
  *session = made;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPConnect(TELV_HTTP_PROTOCOL*, EFI_HANDLE controller,
                              EFI_IP4_IPCONFIG_DATA* routes, HTTP_SESSION* session) {
  if (!controller) return EFI_ABORTED;
  if (!session || !session->Tcp) return EFI_INVALID_PARAMETER;
  TCP4_PACK& pack = *session->Tcp;
  session->Routes = routes;
  gNetworkController = controller;

  EFI_STATUS status = OpenChild(pack, controller, session->ImageHandle);
  if (EFI_ERROR(status)) {
    DebugPrint("Open Tcp4 Protocol Fail\n");
    return status;
  }
  status = CreateTokenEvents(pack);
  if (EFI_ERROR(status)) {
    CloseChild(pack, session->ImageHandle);
    DebugPrint("Initialize Instance Data Fail\n");
    return status;
  }
  status = Configure(pack, *session);
  if (EFI_ERROR(status)) {
    DebugPrint("Configure Instance Fail\n");
    return status;
  }
  status = AddGatewayRoutes(routes, [&pack](EFI_IP4_ROUTE_TABLE& route) {
    const EFI_STATUS added = pack.Tcp->Routes(pack.Tcp, false, &route.SubnetAddress,
                                              &route.SubnetMask, &route.GatewayAddress);
    if (EFI_ERROR(added)) DebugPrint("TCP Add Route Fail, Status = %r\n", added);
    return added;
  });
  if (EFI_ERROR(status)) {
    DebugPrint("HTTP add route table fail\n");
    return status;
  }
  status = Connect(pack);
  if (!EFI_ERROR(status)) DebugPrint("HTTP Start\n");
  return status;
}

EFI_STATUS HTTP_GET(std::string_view host, std::string_view path) {
  TCP4_PACK* pack = gCurrentTcp;
  const auto request = BuildHttpGet(host, path);
  EFI_STATUS status = EFI_NOT_STARTED;
  if (pack && pack->Tcp && request) {
    request->copy(gRequest, request->size());
    gRequest[request->size()] = 0;
    status = HttpTransmit(*pack, request->size());
  }
  if (!request || EFI_ERROR(status)) {
    DebugPrint("GET Fail\n");
    return kHttpFailure;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HTTP_RecieveFile(Buffer& body, uint64_t& size) {
  size = 0;
  body = {};
  TCP4_PACK* pack = gCurrentTcp;
  if (!pack || !pack->Tcp) return kHttpFailure;
  HttpResponseReader reader;
  EFI_STATUS status = EFI_SUCCESS;
  while (true) {
    const Result<ByteView> segment = NextSegment(*pack);
    if (!segment) {
      status = segment.Status();
      break;
    }
    const HttpResponseReader::Step step = reader.Take(*segment);
    gProgressTotal = reader.Total();
    gProgressReceived = reader.Received();
    if (step == HttpResponseReader::Step::Failed) {
      DebugPrint(reader.Complaint());
      status = reader.Status();
      break;
    }
    if (step == HttpResponseReader::Step::Done) {
      DebugPrint("MediaDataSize = %d\n", reader.Total());
      body = reader.TakeBody(size);
      status = pack->ReceiveToken.CompletionToken.Status;
      break;
    }
  }
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  gProgressTotal = 0;
  gProgressReceived = 0;
  return status;
}

void GetHttpProgress(uint64_t& total, uint64_t& received) {
  total = gProgressTotal;
  received = gProgressReceived;
}

EFI_STATUS EFIAPI GET_Idx(TELV_HTTP_PROTOCOL*, HTTP_SESSION* session, char* host, char* path) {
  if (!session || !host || !path) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(HTTP_GET(host, path))) {
    DebugPrint("HTTP_GET cmd fail\n");
    return kHttpFailure;
  }
  Buffer body;
  uint64_t size = 0;
  const EFI_STATUS status = HTTP_RecieveFile(body, size);
  if (EFI_ERROR(status) || !body) return EFI_ERROR(status) ? status : kHttpFailure;
  DebugPrint("==========\nAnalyzeIdx\n==========\n");
  const UPDATE_INDEX index = AnalyzeIdx(ByteView(body).first(static_cast<size_t>(size)));
  session->IndexRecords = index.records;
  session->IndexCount = index.count;
  const UPDATE_INDEX_RECORD& newest = index.records[0];
  DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest.Version);
  DebugPrint("Rom path is %s\n", newest.ROMPath);
  DebugPrint("Rom name is %s\n", newest.Name);
  return status;
}

EFI_STATUS EFIAPI HTTP_Disconnect(TELV_HTTP_PROTOCOL*, HTTP_SESSION* session) {
  if (!session || !session->Tcp || !session->Tcp->Tcp) return EFI_INVALID_PARAMETER;
  TCP4_PACK& pack = *session->Tcp;
  pack.CloseToken.AbortOnClose = false;
  pack.CloseFlag = 0;
  EFI_STATUS status = pack.Tcp->Close(pack.Tcp, &pack.CloseToken);
  if (EFI_ERROR(status)) return status;
  status = PollUntil(pack.CloseFlag, kTcpHandshakeLimit, [&pack] { PollTcp(pack); });
  if (!EFI_ERROR(status)) status = pack.CloseToken.CompletionToken.Status;
  pack.CloseFlag = 0;
  if (EFI_ERROR(status)) return status;
  CloseChild(pack, session->ImageHandle);
  return EFI_SUCCESS;
}

}  // namespace qx::net
