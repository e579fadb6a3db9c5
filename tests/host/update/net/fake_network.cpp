#include "fake_network.h"

#include "runtime/services.h"
#include "tests/host/support/firmware.h"

namespace qx::fake {
namespace {

// Every child record starts with its protocol, so the protocol pointer finds the child.
struct DhcpChild {
  EFI_DHCP4_PROTOCOL protocol;
  NetworkCard* card;
  EFI_DHCP4_STATE state;
  EFI_DHCP4_CONFIG_DATA config{};
};

struct UdpChild {
  EFI_UDP4_PROTOCOL protocol;
  NetworkCard* card;
  EFI_UDP4_COMPLETION_TOKEN* pendingReceive = nullptr;
  std::deque<Bytes> waiting;
  EFI_UDP4_RECEIVE_DATA received{};
  Bytes receivedBytes;
};

struct TcpChild {
  EFI_TCP4_PROTOCOL protocol;
  NetworkCard* card;
  EFI_TCP4_IO_TOKEN* pendingReceive = nullptr;
  EFI_TCP4_IO_TOKEN* pendingTransmit = nullptr;
  std::deque<Bytes> waiting;
  bool closed = false;
};

template <typename Child, typename Protocol>
Child& ChildOf(Protocol* protocol) {
  return *reinterpret_cast<Child*>(protocol);
}

void Complete(EFI_STATUS& slot, EFI_EVENT event, EFI_STATUS status) {
  slot = status;
  gBS->SignalEvent(event);
}

// DHCP4

EFI_STATUS EFIAPI DhcpGetModeData(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode) {
  DhcpChild& child = ChildOf<DhcpChild>(self);
  const DhcpPeer& peer = child.card->dhcp;
  *mode = {.State = child.state, .ConfigData = child.config};
  if (child.state == Dhcp4Bound)
    mode->ClientAddress = peer.client, mode->SubnetMask = peer.mask,
    mode->RouterAddress = peer.router;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DhcpConfigure(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config) {
  DhcpChild& child = ChildOf<DhcpChild>(self);
  child.card->dhcp.configured++;
  for (uint32_t i = 0; i < config->OptionCount; ++i) {
    const EFI_DHCP4_PACKET_OPTION* option = config->OptionList[i];
    if (option->OpCode == 55)
      child.card->dhcp.requestedOptions.assign(option->Data, option->Data + option->Length);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DhcpStart(EFI_DHCP4_PROTOCOL* self, EFI_EVENT done) {
  DhcpChild& child = ChildOf<DhcpChild>(self);
  DhcpPeer& peer = child.card->dhcp;
  peer.started++;
  child.state = Dhcp4Selecting;
  if (peer.answerAfter) {
    After(*peer.answerAfter, [&child, &peer, done] {
      if (child.state != Dhcp4Selecting) return;
      child.state = peer.stateAfterAnswer;
      gBS->SignalEvent(done);
    });
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DhcpStop(EFI_DHCP4_PROTOCOL* self) {
  DhcpChild& child = ChildOf<DhcpChild>(self);
  child.card->dhcp.stopped++;
  child.state = Dhcp4Stopped;
  return EFI_SUCCESS;
}

// UDP4

EFI_STATUS EFIAPI UdpGetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config,
                                 EFI_IP4_MODE_DATA*, EFI_MANAGED_NETWORK_CONFIG_DATA*,
                                 EFI_SIMPLE_NETWORK_MODE*) {
  *config = ChildOf<UdpChild>(self).card->dns.config;
  config->StationPort = 49152;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpConfigure(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config) {
  ChildOf<UdpChild>(self).card->dns.config = *config;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpRoutes(EFI_UDP4_PROTOCOL*, BOOLEAN, EFI_IPv4_ADDRESS*, EFI_IPv4_ADDRESS*,
                            EFI_IPv4_ADDRESS*) {
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpPoll(EFI_UDP4_PROTOCOL* self) {
  UdpChild& child = ChildOf<UdpChild>(self);
  AdvanceTime(kPollMicroseconds);
  if (!child.pendingReceive || child.waiting.empty()) return EFI_SUCCESS;
  child.receivedBytes = std::move(child.waiting.front());
  child.waiting.pop_front();
  child.received = {.DataLength = static_cast<uint32_t>(child.receivedBytes.size()),
                    .FragmentCount = 1,
                    .FragmentTable = {{static_cast<uint32_t>(child.receivedBytes.size()),
                                       child.receivedBytes.data()}}};
  EFI_UDP4_COMPLETION_TOKEN* token = std::exchange(child.pendingReceive, nullptr);
  token->Packet.RxData = &child.received;
  Complete(token->Status, token->Event, EFI_SUCCESS);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpTransmit(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
  UdpChild& child = ChildOf<UdpChild>(self);
  const EFI_UDP4_TRANSMIT_DATA& data = *token->Packet.TxData;
  const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[0].FragmentBuffer);
  const Bytes query(bytes, bytes + data.DataLength);
  child.card->dns.queries.push_back(query);
  if (child.card->dns.answer) {
    if (auto answer = child.card->dns.answer(query)) child.waiting.push_back(std::move(*answer));
  }
  Complete(token->Status, token->Event, EFI_SUCCESS);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpReceive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
  UdpChild& child = ChildOf<UdpChild>(self);
  if (child.pendingReceive) return EFI_ACCESS_DENIED;
  child.pendingReceive = token;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpCancel(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
  UdpChild& child = ChildOf<UdpChild>(self);
  if (child.pendingReceive != token) return EFI_NOT_FOUND;
  child.pendingReceive = nullptr;
  Complete(token->Status, token->Event, EFI_ABORTED);
  return EFI_SUCCESS;
}

// TCP4

EFI_STATUS EFIAPI TcpConfigure(EFI_TCP4_PROTOCOL*, EFI_TCP4_CONFIG_DATA*) {
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpRoutes(EFI_TCP4_PROTOCOL*, BOOLEAN, EFI_IPv4_ADDRESS*, EFI_IPv4_ADDRESS*,
                            EFI_IPv4_ADDRESS*) {
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpConnect(EFI_TCP4_PROTOCOL*, EFI_TCP4_CONNECTION_TOKEN* token) {
  Complete(token->CompletionToken.Status, token->CompletionToken.Event, EFI_SUCCESS);
  return EFI_SUCCESS;
}

void Deliver(TcpChild& child) {
  if (!child.pendingReceive) return;
  EFI_TCP4_IO_TOKEN* token = child.pendingReceive;
  EFI_TCP4_RECEIVE_DATA& data = *token->Packet.RxData;
  if (child.waiting.empty()) {
    if (!child.closed) return;
    child.pendingReceive = nullptr;
    return Complete(token->CompletionToken.Status, token->CompletionToken.Event,
                    EFI_CONNECTION_FIN);
  }
  Bytes& next = child.waiting.front();
  const size_t count = std::min<size_t>(next.size(), data.FragmentTable[0].FragmentLength);
  std::memcpy(data.FragmentTable[0].FragmentBuffer, next.data(), count);
  data.DataLength = data.FragmentTable[0].FragmentLength = static_cast<uint32_t>(count);
  next.erase(next.begin(), next.begin() + static_cast<ptrdiff_t>(count));
  if (next.empty()) child.waiting.pop_front();
  child.pendingReceive = nullptr;
  Complete(token->CompletionToken.Status, token->CompletionToken.Event, EFI_SUCCESS);
}

EFI_STATUS EFIAPI TcpTransmit(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
  TcpChild& child = ChildOf<TcpChild>(self);
  HttpPeer& peer = child.card->http;
  if (child.pendingTransmit) return EFI_ACCESS_DENIED;
  const EFI_TCP4_TRANSMIT_DATA& data = *token->Packet.TxData;
  peer.requests.emplace_back(static_cast<const char*>(data.FragmentTable[0].FragmentBuffer),
                             data.DataLength);
  if (!peer.responses.empty()) {
    for (Bytes& segment : peer.responses.front()) child.waiting.push_back(std::move(segment));
    peer.responses.pop_front();
  }
  if (peer.responses.empty() && peer.closeAfter) child.closed = true;
  child.pendingTransmit = token;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpReceive(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
  TcpChild& child = ChildOf<TcpChild>(self);
  if (child.pendingReceive) return EFI_ACCESS_DENIED;
  if (child.closed && child.waiting.empty()) return EFI_CONNECTION_FIN;
  child.pendingReceive = token;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpClose(EFI_TCP4_PROTOCOL*, EFI_TCP4_CLOSE_TOKEN* token) {
  Complete(token->CompletionToken.Status, token->CompletionToken.Event, EFI_SUCCESS);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpCancel(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token) {
  TcpChild& child = ChildOf<TcpChild>(self);
  if (child.pendingReceive && &child.pendingReceive->CompletionToken == token) {
    child.pendingReceive = nullptr;
    Complete(token->Status, token->Event, EFI_ABORTED);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpPoll(EFI_TCP4_PROTOCOL* self) {
  TcpChild& child = ChildOf<TcpChild>(self);
  AdvanceTime(kPollMicroseconds);
  if (EFI_TCP4_IO_TOKEN* sent = std::exchange(child.pendingTransmit, nullptr))
    Complete(sent->CompletionToken.Status, sent->CompletionToken.Event, EFI_SUCCESS);
  Deliver(child);
  return EFI_SUCCESS;
}

// The service bindings: each knows its card and the protocol its children carry.

struct Binding {
  EFI_SERVICE_BINDING_PROTOCOL protocol;
  NetworkCard* card;
  int kind;
};
enum Kind { kDhcp, kUdp, kTcp };

EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
  Binding& binding = *reinterpret_cast<Binding*>(self);
  NetworkCard& card = *binding.card;
  card.liveChildren++;
  if (binding.kind == kDhcp) {
    auto& child = Permanent<DhcpChild>(DhcpChild{{.GetModeData = DhcpGetModeData,
                                                  .Configure = DhcpConfigure,
                                                  .Start = DhcpStart,
                                                  .Stop = DhcpStop},
                                                 &card,
                                                 card.dhcp.initialState});
    return InstallProtocol(*handle, child.protocol);
  }
  if (binding.kind == kUdp) {
    auto& child = Permanent<UdpChild>();
    child.protocol = {.GetModeData = UdpGetModeData,
                      .Configure = UdpConfigure,
                      .Routes = UdpRoutes,
                      .Transmit = UdpTransmit,
                      .Receive = UdpReceive,
                      .Cancel = UdpCancel,
                      .Poll = UdpPoll};
    child.card = &card;
    return InstallProtocol(*handle, child.protocol);
  }
  auto& child = Permanent<TcpChild>();
  child.protocol = {.Configure = TcpConfigure,
                    .Routes = TcpRoutes,
                    .Connect = TcpConnect,
                    .Transmit = TcpTransmit,
                    .Receive = TcpReceive,
                    .Close = TcpClose,
                    .Cancel = TcpCancel,
                    .Poll = TcpPoll};
  child.card = &card;
  return InstallProtocol(*handle, child.protocol);
}

EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
  Binding& binding = *reinterpret_cast<Binding*>(self);
  const EFI_GUID& guid = binding.kind == kDhcp  ? EFI_DHCP4_PROTOCOL::kGuid
                         : binding.kind == kUdp ? EFI_UDP4_PROTOCOL::kGuid
                                                : EFI_TCP4_PROTOCOL::kGuid;
  void* interface = HandleInterface(handle, guid);
  if (!interface) return EFI_INVALID_PARAMETER;
  binding.card->liveChildren--;
  return gBS->UninstallProtocolInterface(handle, &guid, interface);
}

}  // namespace

NetworkCard& AddNetworkCard() {
  NetworkCard& card = Permanent<NetworkCard>();
  card.controller = NewHandle();
  const std::pair<int, const EFI_GUID*> bindings[] = {
      {kDhcp, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID},
      {kUdp, &EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID},
      {kTcp, &EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID}};
  for (const auto& [kind, guid] : bindings) {
    auto& binding = Permanent<Binding>(Binding{{CreateChild, DestroyChild}, &card, kind});
    gBS->InstallProtocolInterface(&card.controller, guid, EFI_NATIVE_INTERFACE, &binding);
  }
  return card;
}

}  // namespace qx::fake
