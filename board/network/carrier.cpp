// Carries the platform's IPv4 over a PPPoE session. The driver takes each network card's Simple
// Network protocol and offers the stack a card of its own in its place, on a child handle. While
// the network client publishes an active session record for the card's address, IPv4 frames go
// out wrapped in session frames, come back unwrapped, and ARP requests are answered here; every
// other time, and for every other frame, the child passes the card's calls straight through.
// The child also carries the stand-in for the old IP4 Config protocol.

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "board/network/ip4_config_stand_in.h"
#include "board/network/session_frames.h"
#include "runtime/byte_reader.h"
#include "runtime/device_path.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/driver_binding.h"
#include "uefi/simple_network.h"

namespace qx {
namespace {

constexpr uint32_t kDriverVersion = 0xFFFFFFF0;  // offered every card before the platform's MNP
constexpr EFI_GUID kCarrierNode = "6C1E4E0B-3B8E-4F53-9C5A-4E2B7D5A90C1"_guid;
constexpr size_t kMacSize = 6;
constexpr size_t kQueueLimit = 64;
constexpr size_t kLargestFrame = 2048;

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

struct WrappedFrame {
  Bytes frame;   // what the card holds
  void* buffer;  // what the stack handed us for it
};

struct Carrier {
  Snp snp{};
  EFI_SIMPLE_NETWORK_MODE mode{};
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE handle = nullptr;
  Snp* card = nullptr;
  DevicePath path;
  IP4_CONFIG_STAND_IN ip4Config = NewIp4ConfigStandIn(nullptr);
  std::deque<Bytes> answers;   // frames made here for the stack to receive
  std::deque<void*> recycled;  // buffers that never reached the card
  std::vector<WrappedFrame> wrapped;
  Bytes scratch = Bytes(kLargestFrame);
};

std::vector<std::unique_ptr<Carrier>> gCarriers;
EFI_DRIVER_BINDING_PROTOCOL gBinding;

Carrier& From(Snp* self) {
  return **std::ranges::find(gCarriers, self, [](const auto& carrier) { return &carrier->snp; });
}

bool IsOurs(Snp* self) {
  return std::ranges::any_of(gCarriers,
                             [self](const auto& carrier) { return &carrier->snp == self; });
}

// The stack sees the card as it is, but with room for the session's headers in every frame.
EFI_STATUS Sync(Carrier& carrier, EFI_STATUS status) {
  carrier.mode = *carrier.card->Mode;
  carrier.mode.MaxPacketSize = std::min<uint32_t>(carrier.mode.MaxPacketSize, kSessionMtu);
  return status;
}

// The session record for this card, while the session is up.
const TELV_PPPOE_SESSION_DATA* ActiveSession(const Carrier& carrier) {
  const auto* session = LocateProtocol<TELV_PPPOE_SESSION_DATA>();
  if (!session || session->Active != 1) return nullptr;
  const bool ours = std::equal(session->ClientMac, session->ClientMac + kMacSize,
                               carrier.card->Mode->CurrentAddress.Addr);
  return ours ? session : nullptr;
}

template <typename Call, typename... Arguments>
EFI_STATUS PassOn(Snp* self, Call call, Arguments... arguments) {
  const ScopedRaisedTpl guard(TPL_CALLBACK);
  Carrier& carrier = From(self);
  return Sync(carrier, (carrier.card->*call)(carrier.card, arguments...));
}

EFI_STATUS EFIAPI Start(Snp* self) {
  return PassOn(self, &Snp::Start);
}

EFI_STATUS EFIAPI Stop(Snp* self) {
  return PassOn(self, &Snp::Stop);
}

EFI_STATUS EFIAPI Initialize(Snp* self, size_t extraRx, size_t extraTx) {
  return PassOn(self, &Snp::Initialize, extraRx, extraTx);
}

EFI_STATUS EFIAPI Reset(Snp* self, BOOLEAN extended) {
  return PassOn(self, &Snp::Reset, extended);
}

EFI_STATUS EFIAPI Shutdown(Snp* self) {
  return PassOn(self, &Snp::Shutdown);
}

EFI_STATUS EFIAPI ReceiveFilters(Snp* self, uint32_t enable, uint32_t disable, BOOLEAN reset,
                                 size_t count, EFI_MAC_ADDRESS* filter) {
  return PassOn(self, &Snp::ReceiveFilters, enable, disable, reset, count, filter);
}

EFI_STATUS EFIAPI StationAddress(Snp* self, BOOLEAN reset, EFI_MAC_ADDRESS* address) {
  return PassOn(self, &Snp::StationAddress, reset, address);
}

EFI_STATUS EFIAPI Statistics(Snp* self, BOOLEAN reset, size_t* size,
                             EFI_NETWORK_STATISTICS* table) {
  return PassOn(self, &Snp::Statistics, reset, size, table);
}

EFI_STATUS EFIAPI MCastIpToMac(Snp* self, BOOLEAN ipv6, EFI_IP_ADDRESS* ip, EFI_MAC_ADDRESS* mac) {
  return PassOn(self, &Snp::MCastIpToMac, ipv6, ip, mac);
}

EFI_STATUS EFIAPI NvData(Snp* self, BOOLEAN write, size_t offset, size_t size, void* buffer) {
  return PassOn(self, &Snp::NvData, write, offset, size, buffer);
}

// The stack's own buffer for a frame that the card finished sending.
void* StacksBuffer(Carrier& carrier, void* sent) {
  const auto found = std::ranges::find(carrier.wrapped, sent, [](const WrappedFrame& wrapped) {
    return static_cast<const void*>(wrapped.frame.data());
  });
  if (found == carrier.wrapped.end()) return sent;
  void* buffer = found->buffer;
  carrier.wrapped.erase(found);
  return buffer;
}

EFI_STATUS EFIAPI GetStatus(Snp* self, uint32_t* interrupts, void** sent) {
  const ScopedRaisedTpl guard(TPL_CALLBACK);
  Carrier& carrier = From(self);
  if (sent && !carrier.recycled.empty()) {
    *sent = carrier.recycled.front();
    carrier.recycled.pop_front();
    sent = nullptr;
    if (!interrupts) return EFI_SUCCESS;
  }
  const EFI_STATUS status = carrier.card->GetStatus(carrier.card, interrupts, sent);
  if (!EFI_ERROR(status) && sent && *sent) *sent = StacksBuffer(carrier, *sent);
  if (!EFI_ERROR(status) && interrupts && !carrier.answers.empty()) {
    *interrupts |= EFI_SIMPLE_NETWORK_RECEIVE_INTERRUPT;
  }
  return Sync(carrier, status);
}

EFI_STATUS SendWrapped(Carrier& carrier, const TELV_PPPOE_SESSION_DATA& session, ByteView packet,
                       void* buffer) {
  auto frame = WrapIpv4(session, packet);
  if (!frame) return EFI_INVALID_PARAMETER;
  if (carrier.wrapped.size() >= kQueueLimit) return EFI_NOT_READY;
  carrier.wrapped.push_back({std::move(*frame), buffer});
  Bytes& bytes = carrier.wrapped.back().frame;
  const EFI_STATUS status = carrier.card->Transmit(carrier.card, 0, bytes.size(), bytes.data(),
                                                   nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) carrier.wrapped.pop_back();
  return status;
}

// A frame that the session cannot carry, or an ARP request answered here, is done at once.
EFI_STATUS Finish(Carrier& carrier, void* buffer, std::optional<Bytes> answer) {
  if (carrier.recycled.size() >= kQueueLimit) return EFI_NOT_READY;
  if (answer && carrier.answers.size() < kQueueLimit) carrier.answers.push_back(std::move(*answer));
  carrier.recycled.push_back(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Transmit(Snp* self, size_t headerSize, size_t size, void* buffer,
                           EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                           uint16_t* protocol) {
  const ScopedRaisedTpl guard(TPL_CALLBACK);
  Carrier& carrier = From(self);
  const auto* session = ActiveSession(carrier);
  if (!session || !buffer) {
    return carrier.card->Transmit(carrier.card, headerSize, size, buffer, source, destination,
                                  protocol);
  }
  const ByteView frame(static_cast<const uint8_t*>(buffer), size);
  uint16_t etherType = 0;
  if (headerSize != 0) {
    if (headerSize != kEthernetHeaderSize || !protocol || size < headerSize) {
      return EFI_INVALID_PARAMETER;
    }
    etherType = *protocol;
  } else {
    ByteReader header(frame, kEthernetHeaderSize - sizeof etherType);
    etherType = header.BigU16();
    if (!header.Ok()) return EFI_BUFFER_TOO_SMALL;
  }
  const ByteView payload = frame.subspan(kEthernetHeaderSize);
  switch (etherType) {
    case kEtherTypeIpv4: return SendWrapped(carrier, *session, payload, buffer);
    case kEtherTypeArp: return Finish(carrier, buffer, AnswerArp(*session, payload));
    case kEtherTypePppoeDiscovery:
    case kEtherTypePppoeSession:
      return carrier.card->Transmit(carrier.card, headerSize, size, buffer, source, destination,
                                    protocol);
    default: return Finish(carrier, buffer, std::nullopt);
  }
}

EFI_STATUS Deliver(ByteView frame, size_t* headerSize, size_t* size, void* buffer,
                   EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  if (frame.size() > *size) {
    *size = frame.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  CopyBytes({static_cast<uint8_t*>(buffer), *size}, frame);
  *size = frame.size();
  ByteReader header(frame);
  const ByteView to = header.Bytes(kMacSize);
  const ByteView from = header.Bytes(kMacSize);
  const uint16_t etherType = header.BigU16();
  if (headerSize) *headerSize = kEthernetHeaderSize;
  if (destination) *destination = {}, CopyBytes(destination->Addr, to);
  if (source) *source = {}, CopyBytes(source->Addr, from);
  if (protocol) *protocol = etherType;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Receive(Snp* self, size_t* headerSize, size_t* size, void* buffer,
                          EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                          uint16_t* protocol) {
  const ScopedRaisedTpl guard(TPL_CALLBACK);
  Carrier& carrier = From(self);
  if (!size || !buffer) return EFI_INVALID_PARAMETER;
  if (!carrier.answers.empty()) {
    const EFI_STATUS status =
        Deliver(carrier.answers.front(), headerSize, size, buffer, source, destination, protocol);
    if (!EFI_ERROR(status)) carrier.answers.pop_front();
    return status;
  }
  const auto* session = ActiveSession(carrier);
  if (!session) {
    return carrier.card->Receive(carrier.card, headerSize, size, buffer, source, destination,
                                 protocol);
  }
  size_t received = carrier.scratch.size();
  const EFI_STATUS status = carrier.card->Receive(
      carrier.card, nullptr, &received, carrier.scratch.data(), nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) return status;
  const ByteView frame = ByteView(carrier.scratch).first(received);
  if (const auto packet = UnwrapIpv4(*session, frame)) {
    return Deliver(EthernetFrameFromServer(*session, kEtherTypeIpv4, *packet), headerSize, size,
                   buffer, source, destination, protocol);
  }
  const EFI_STATUS delivered =
      Deliver(frame, headerSize, size, buffer, source, destination, protocol);
  // A frame larger than the stack's buffer cannot be carried; the next one may be.
  return delivered == EFI_BUFFER_TOO_SMALL ? EFI_NOT_READY : delivered;
}

std::unique_ptr<Carrier> NewCarrier(EFI_HANDLE controller, Snp* card) {
  auto carrier = std::make_unique<Carrier>();
  carrier->controller = controller;
  carrier->card = card;
  carrier->snp = {Snp::kRevision, Start,          Stop,           Initialize, Reset,
                  Shutdown,       ReceiveFilters, StationAddress, Statistics, MCastIpToMac,
                  NvData,         GetStatus,      Transmit,       Receive,    card->WaitForPacket,
                  &carrier->mode};
  carrier->path = DevicePath::OfHandle(controller)
                      .AppendNode(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kCarrierNode));
  Sync(*carrier, EFI_SUCCESS);
  return carrier;
}

EFI_STATUS EFIAPI Supported(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                            EFI_DEVICE_PATH_PROTOCOL*) {
  void* card = nullptr;
  EFI_STATUS status = gBS->OpenProtocol(controller, &Snp::kGuid, &card, gImageHandle, controller,
                                        EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return status;
  gBS->CloseProtocol(controller, &Snp::kGuid, gImageHandle, controller);
  return IsOurs(static_cast<Snp*>(card)) ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS InstallChild(Carrier& carrier) {
  EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(
      &carrier.handle, &Snp::kGuid, &carrier.snp, &EFI_DEVICE_PATH_PROTOCOL::kGuid,
      carrier.path.Get(), nullptr);
  if (EFI_ERROR(status)) return status;
  carrier.ip4Config.handle = carrier.handle;
  status = InstallProtocol(carrier.handle, carrier.ip4Config.protocol);
  if (EFI_ERROR(status)) {
    gBS->UninstallMultipleProtocolInterfaces(carrier.handle, &Snp::kGuid, &carrier.snp,
                                             &EFI_DEVICE_PATH_PROTOCOL::kGuid, carrier.path.Get(),
                                             nullptr);
  }
  return status;
}

EFI_STATUS EFIAPI StartCarrier(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                               EFI_DEVICE_PATH_PROTOCOL*) {
  void* card = nullptr;
  EFI_STATUS status = gBS->OpenProtocol(controller, &Snp::kGuid, &card, gImageHandle, controller,
                                        EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return status;
  auto carrier = NewCarrier(controller, static_cast<Snp*>(card));
  status = InstallChild(*carrier);
  if (EFI_ERROR(status)) {
    gBS->CloseProtocol(controller, &Snp::kGuid, gImageHandle, controller);
    return status;
  }
  gBS->OpenProtocol(controller, &Snp::kGuid, &card, gImageHandle, carrier->handle,
                    EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  gCarriers.push_back(std::move(carrier));
  return EFI_SUCCESS;
}

EFI_STATUS StopChild(EFI_HANDLE controller, EFI_HANDLE child) {
  const auto found = std::ranges::find(gCarriers, child, &Carrier::handle);
  if (found == gCarriers.end()) return EFI_DEVICE_ERROR;
  Carrier& carrier = **found;
  StopIp4ConfigStandIn(carrier.ip4Config);
  gBS->CloseProtocol(controller, &Snp::kGuid, gImageHandle, child);
  EFI_STATUS status = gBS->UninstallMultipleProtocolInterfaces(child, &Snp::kGuid, &carrier.snp,
                                                               &EFI_DEVICE_PATH_PROTOCOL::kGuid,
                                                               carrier.path.Get(), nullptr);
  if (!EFI_ERROR(status)) status = UninstallProtocol(child, carrier.ip4Config.protocol);
  if (EFI_ERROR(status)) {
    void* card = nullptr;
    gBS->OpenProtocol(controller, &Snp::kGuid, &card, gImageHandle, child,
                      EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    return status;
  }
  gCarriers.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StopCarrier(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller, size_t count,
                              EFI_HANDLE* children) {
  if (count == 0) return gBS->CloseProtocol(controller, &Snp::kGuid, gImageHandle, controller);
  EFI_STATUS result = EFI_SUCCESS;
  for (size_t index = 0; index < count; ++index) {
    if (EFI_ERROR(StopChild(controller, children[index]))) result = EFI_DEVICE_ERROR;
  }
  return result;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  gBinding = {Supported, StartCarrier, StopCarrier, kDriverVersion, image, image};
  return InstallProtocol(gBinding.DriverBindingHandle, gBinding);
}

}  // namespace qx
