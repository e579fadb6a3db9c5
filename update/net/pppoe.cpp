#include "update/net/pppoe.h"

#include <cstring>
#include <memory>

#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/hardware.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "uefi/ip4.h"
#include "uefi/managed_network.h"
#include "uefi/service_binding.h"
#include "update/net/helper_protocols.h"
#include "update/net/pppoe_client.h"
#include "update/net/time_random.h"

namespace qx {
namespace {

constexpr uint64_t kTimerPeriod = Milliseconds(500);
constexpr uint16_t kWaitPort = 0xEB;
constexpr int kWaitPortReads = 10;
constexpr int kFlushRounds = 500;
constexpr size_t kFlushRoundMicroseconds = 1000;

// A frame on its way out; freed by the transmit's completion. A PAP request carries the password,
// so no frame is left behind in the pool.
struct TRANSMIT_RECORD {
  TRANSMIT_RECORD() = default;
  TRANSMIT_RECORD(const TRANSMIT_RECORD&) = delete;
  ~TRANSMIT_RECORD() { Wipe(frame); }

  EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
  Bytes frame;
  uint32_t* pending = nullptr;  // the service's count of frames on their way
};

void EFIAPI PPPOE_TransmitDoneNotify(EFI_EVENT event, void* context) {
  auto* record = static_cast<TRANSMIT_RECORD*>(context);
  if (EFI_ERROR(record->token.Status)) DebugPrint("Mnp Transmit Fail\n");
  --*record->pending;
  delete record;
  gBS->CloseEvent(event);
}

void EFIAPI PPPOE_FrameReceivedNotify(EFI_EVENT event, void* context);
void EFIAPI PPPOE_DiscoveryTimerNotify(EFI_EVENT event, void* context);

}  // namespace

struct PPPOE_SERVICE final : PppoePort {
  EFI_HANDLE ImageHandle = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL* MnpServiceBinding = nullptr;
  EFI_MANAGED_NETWORK_PROTOCOL* Mnp = nullptr;
  EFI_HANDLE MnpChildHandle = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL* Ip4ServiceBinding = nullptr;
  void* Ip4 = nullptr;
  EFI_HANDLE Ip4ChildHandle = nullptr;
  EFI_SIMPLE_NETWORK_MODE SnpMode{};
  EFI_MANAGED_NETWORK_CONFIG_DATA MnpConfig{};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN ReceiveToken{};
  Event ReceiveEvent;
  bool receiving = false;
  uint32_t pendingTransmits = 0;
  Event TimerEvent;
  PPPOE_CONFIG* Config = nullptr;
  std::unique_ptr<PppoeClient> client;

  PPPOE_SERVICE() = default;
  PPPOE_SERVICE(const PPPOE_SERVICE&) = delete;
  // Only a service that PPPOEInit could not finish is destroyed; a finished one is the caller's.
  ~PPPOE_SERVICE() { ReleaseChildren(); }

  // Closes the timer and lets the IP4 and MNP children go; what is gone already is left alone.
  void ReleaseChildren();

  EFI_STATUS SendFrame(ByteView frame) override { return PPPOE_Send_Frame(frame); }
  EFI_STATUS ReceiveEtherType(uint16_t etherType) override { return Init_MnpConfig(etherType); }
  uint32_t NewMagicNumber() override { return net::GetTimeBasedRandom(); }
  void Debug(std::string line) override { ReportDebugText(std::move(line)); }

  EFI_STATUS Init_MnpConfig(uint16_t etherType);
  EFI_STATUS PPPOE_Send_Frame(ByteView frame);
  EFI_STATUS ArmReceive();
  void Receive_PPPOE_Frame();
};

namespace {

EFI_STATUS OpenChild(EFI_HANDLE controller, EFI_HANDLE image, const EFI_GUID& binding,
                     const EFI_GUID& protocol, EFI_SERVICE_BINDING_PROTOCOL*& service,
                     EFI_HANDLE& child, void** interface, const char* const (&lines)[3]) {
  EFI_STATUS status = gBS->HandleProtocol(controller, &binding, reinterpret_cast<void**>(&service));
  if (EFI_ERROR(status)) return DebugPrint(lines[0], status), status;
  status = service->CreateChild(service, &child);
  if (EFI_ERROR(status)) return DebugPrint(lines[1], status), status;
  status =
      gBS->OpenProtocol(child, &protocol, interface, image, child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) DebugPrint(lines[2], status);
  return status;
}

void WaitRound() {
  for (int i = 0; i < kWaitPortReads; ++i) hardware::ReadPort(kWaitPort);
}

// The waits need the notify functions, which run only above the caller's level.
bool CallerMayWait() {
  const EFI_TPL caller = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(caller);
  return caller < TPL_CALLBACK;
}

template <typename Condition>
void WaitFor(PPPOE_SERVICE& service, Condition condition) {
  for (;;) {
    {
      ScopedRaisedTpl raised(TPL_CALLBACK);
      if (condition(*service.client)) return;
    }
    WaitRound();
  }
}

// Waits a little for the frames on their way, whose completions need the caller's level below
// TPL_CALLBACK.
void FlushTransmits(PPPOE_SERVICE& service) {
  for (int round = 0; round < kFlushRounds && CallerMayWait(); ++round) {
    {
      ScopedRaisedTpl raised(TPL_CALLBACK);
      if (service.pendingTransmits == 0) return;
    }
    service.Mnp->Poll(service.Mnp);
    gBS->Stall(kFlushRoundMicroseconds);
  }
}

void EFIAPI PPPOE_FrameReceivedNotify(EFI_EVENT, void* context) {
  auto* service = static_cast<PPPOE_SERVICE*>(context);
  if (EFI_ERROR(service->ReceiveToken.Status) || !service->ReceiveToken.Packet.RxData) {
    DebugPrint("Mnp error, Status=%r.\n", service->ReceiveToken.Status);
  }
  service->Receive_PPPOE_Frame();
}

void EFIAPI PPPOE_DiscoveryTimerNotify(EFI_EVENT, void* context) {
  static_cast<PPPOE_SERVICE*>(context)->client->PPPOE_DiscoveryTimer();
}

EFI_STATUS PublishPppoeSessionData(EFI_HANDLE image, const TELV_PPPOE_SESSION_DATA& data) {
  auto* record = LocateProtocol<TELV_PPPOE_SESSION_DATA>();
  if (!record) {
    record = static_cast<TELV_PPPOE_SESSION_DATA*>(EngineAllocateZeroPool(sizeof data));
    if (!record) return EFI_OUT_OF_RESOURCES;
    EFI_HANDLE handle = image;
    const EFI_STATUS status = InstallProtocol(handle, *record);
    DebugPrint("TelvPppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) {
      gBS->FreePool(record);
      return status;
    }
  }
  *record = data;
  DebugPrint("IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", data.ClientMac[0],
             data.ClientMac[1], data.ClientMac[2], data.ClientMac[3], data.ClientMac[4],
             data.ClientMac[5]);
  DebugPrint("IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", data.ServerMac[0],
             data.ServerMac[1], data.ServerMac[2], data.ServerMac[3], data.ServerMac[4],
             data.ServerMac[5]);
  return EFI_SUCCESS;
}

}  // namespace

void PPPOE_SERVICE::ReleaseChildren() {
  TimerEvent.Close();
  const auto release = [this](EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE& child,
                              const EFI_GUID& protocol, bool opened) {
    if (!child) return;
    if (opened) gBS->CloseProtocol(child, &protocol, ImageHandle, child);
    binding->DestroyChild(binding, child);
    child = nullptr;
  };
  release(Ip4ServiceBinding, Ip4ChildHandle, EFI_IP4_PROTOCOL::kGuid, Ip4 != nullptr);
  Ip4 = nullptr;
  if (Mnp) Mnp->Configure(Mnp, nullptr);
  release(MnpServiceBinding, MnpChildHandle, EFI_MANAGED_NETWORK_PROTOCOL::kGuid, Mnp != nullptr);
  Mnp = nullptr;
}

EFI_STATUS PPPOE_SERVICE::Init_MnpConfig(uint16_t etherType) {
  MnpConfig = {};
  MnpConfig.ProtocolTypeFilter = etherType;
  MnpConfig.EnableUnicastReceive = 1;
  MnpConfig.EnableBroadcastReceive = 1;
  MnpConfig.FlushQueuesOnReset = 1;
  return Mnp->Configure(Mnp, &MnpConfig);
}

EFI_STATUS PPPOE_SERVICE::PPPOE_Send_Frame(ByteView frame) {
  if (frame.size() < SnpMode.MediaHeaderSize) return EFI_INVALID_PARAMETER;
  auto record = std::make_unique<TRANSMIT_RECORD>();
  record->frame = CopyOf(frame);
  auto event = CreateNotifyEvent(PPPOE_TransmitDoneNotify, record.get());
  if (!event) {
    DebugPrint("EFI OUT OF RESOURCES1\n");
    return event.Status();
  }
  record->data.HeaderLength = static_cast<uint16_t>(SnpMode.MediaHeaderSize);
  record->data.DataLength = static_cast<uint32_t>(frame.size() - SnpMode.MediaHeaderSize);
  record->data.FragmentCount = 1;
  record->data.FragmentTable[0] = {static_cast<uint32_t>(frame.size()), record->frame.data()};
  record->token.Event = event->Get();
  record->token.Packet.TxData = &record->data;
  const EFI_STATUS status = Mnp->Transmit(Mnp, &record->token);
  if (EFI_ERROR(status)) {
    DebugPrint("Mnp Transmit Fail\n");
    return status;
  }
  // The completion frees both.
  record->pending = &pendingTransmits;
  ++pendingTransmits;
  event->Release();
  (void)record.release();
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_SERVICE::ArmReceive() {
  if (receiving) {
    DebugPrint("EFI ALREADY STARTED\n");
    return EFI_ALREADY_STARTED;
  }
  auto event = CreateNotifyEvent(PPPOE_FrameReceivedNotify, this);
  if (!event) return EFI_OUT_OF_RESOURCES;
  ReceiveEvent = std::move(*event);
  ReceiveToken = {};
  ReceiveToken.Event = ReceiveEvent.Get();
  ReceiveToken.Status = EFI_NOT_READY;
  const EFI_STATUS status = Mnp->Receive(Mnp, &ReceiveToken);
  if (EFI_ERROR(status)) {
    ReceiveEvent.Close();
    return status;
  }
  receiving = true;
  return EFI_SUCCESS;
}

void PPPOE_SERVICE::Receive_PPPOE_Frame() {
  if (ReceiveToken.Status == EFI_ABORTED) {
    DebugPrint("Frame Status Fail\n");
    receiving = false;
    return;
  }
  auto* rx = ReceiveToken.Packet.RxData;
  if (!EFI_ERROR(ReceiveToken.Status) && rx) {
    const bool addressed = rx->AddressLength == kMacSize && rx->DestinationAddress &&
                           rx->SourceAddress && rx->PacketData;
    if (addressed) {
      MacAddress destination, source;
      std::memcpy(destination.data(), rx->DestinationAddress, kMacSize);
      std::memcpy(source.data(), rx->SourceAddress, kMacSize);
      const ByteView packet(static_cast<const uint8_t*>(rx->PacketData), rx->DataLength);
      const auto frame = RebuildEthernetFrame(destination, source, rx->ProtocolType, packet);
      if (frame)
        client->ReceiveFrame(*frame);
      else
        DebugPrint("Packet is Invalid\n");
    }
    gBS->SignalEvent(rx->RecycleEvent);
  }
  ReceiveToken.Status = EFI_NOT_READY;
  ReceiveToken.Packet.RxData = nullptr;
  if (EFI_ERROR(Mnp->Receive(Mnp, &ReceiveToken))) receiving = false;
}

EFI_STATUS EFIAPI PPPOEInit(TELV_PPPOE_PROTOCOL* self, EFI_HANDLE controller,
                            PPPOE_SERVICE** result, PPPOE_CONFIG* config) {
  DebugPrint("PPPOE Start\n");
  if (!controller) return EFI_ABORTED;
  if (!self || !result || !config) return EFI_INVALID_PARAMETER;
  if (strnlen(config->Login_Name, kLoginTextSize) > kLoginTextLimit ||
      strnlen(config->Login_Password, kLoginTextSize) > kLoginTextLimit) {
    return EFI_INVALID_PARAMETER;
  }
  auto service = std::make_unique<PPPOE_SERVICE>();
  service->ImageHandle = self->ImageHandle;
  service->Config = config;
  static constexpr const char* kMnpLines[] = {"Locate Mnp Service Binding Fail = %r\n",
                                              "Create Mnp Child Fail= %r\n",
                                              "Open Mnp Protocol Fail= %r\n"};
  static constexpr const char* kIp4Lines[] = {"Locate Ip Service Binding Protocol Fail= %r\n",
                                              "Create Ip Child Handle Fail = %r\n",
                                              "Open Ip Protocol Fail= %r\n"};
  EFI_STATUS status =
      OpenChild(controller, service->ImageHandle, EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID,
                EFI_MANAGED_NETWORK_PROTOCOL::kGuid, service->MnpServiceBinding,
                service->MnpChildHandle, reinterpret_cast<void**>(&service->Mnp), kMnpLines);
  if (EFI_ERROR(status)) return status;
  status = OpenChild(controller, service->ImageHandle, EFI_IP4_SERVICE_BINDING_PROTOCOL_GUID,
                     EFI_IP4_PROTOCOL::kGuid, service->Ip4ServiceBinding, service->Ip4ChildHandle,
                     &service->Ip4, kIp4Lines);
  if (EFI_ERROR(status)) return status;
  status = service->Init_MnpConfig(kEtherTypeDiscovery);
  if (EFI_ERROR(status))
    return DebugPrint("Include Mnp Configuration Table Fail = %r\n", status), status;
  status = service->Mnp->GetModeData(service->Mnp, nullptr, &service->SnpMode);
  if (EFI_ERROR(status))
    return DebugPrint("Get Underlayer Mode(SnpMode) Fail = %r\n", status), status;

  MacAddress clientMac;
  std::memcpy(clientMac.data(), service->SnpMode.CurrentAddress.Addr, kMacSize);
  service->client = std::make_unique<PppoeClient>(*service, *config, clientMac);
  DebugPrint("End init environment\n");

  auto timer =
      CreateTimerEvent(TimerPeriodic, kTimerPeriod, PPPOE_DiscoveryTimerNotify, service.get());
  DebugPrint("Init create Callback event = %r\n", timer.Status());
  if (!timer) return timer.Status();
  service->TimerEvent = std::move(*timer);
  *result = service.release();
  DebugPrint("PPPOE Environment Success\n");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PPPOE_Discovery(TELV_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  if (!service || !service->client) return EFI_INVALID_PARAMETER;
  if (!CallerMayWait()) return EFI_UNSUPPORTED;
  EFI_STATUS armed;
  {
    ScopedRaisedTpl raised(TPL_CALLBACK);
    service->client->StartDiscovery();
    armed = service->ArmReceive();
  }
  WaitFor(*service, [](const PppoeClient& client) { return client.DiscoveryEnded(); });
  ScopedRaisedTpl raised(TPL_CALLBACK);
  if (service->client->state == PppoeState::Session) return armed;
  DebugPrint("Discovery fail\n");
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI PPPOE_Session(TELV_PPPOE_PROTOCOL*, PPPOE_SERVICE* service,
                                EFI_IPv4_ADDRESS* localAddress, EFI_IPv4_ADDRESS* dnsAddress) {
  if (!service || !service->client || !localAddress || !dnsAddress) return EFI_INVALID_PARAMETER;
  if (!CallerMayWait()) return EFI_UNSUPPORTED;
  {
    ScopedRaisedTpl raised(TPL_CALLBACK);
    const EFI_STATUS status = service->client->StartSession();
    if (EFI_ERROR(status)) return status;
  }
  WaitFor(*service, [](const PppoeClient& client) { return client.SessionResult().has_value(); });
  ScopedRaisedTpl raised(TPL_CALLBACK);
  const PppoeClient& client = *service->client;
  const EFI_STATUS result = *client.SessionResult();
  if (EFI_ERROR(result)) return result;
  std::memcpy(localAddress->Addr, client.LocalAddress().data(), sizeof localAddress->Addr);
  std::memcpy(dnsAddress->Addr, client.DnsAddress().data(), sizeof dnsAddress->Addr);
  const EFI_STATUS status = PublishPppoeSessionData(service->ImageHandle, client.SessionData());
  if (EFI_ERROR(status)) DebugPrint("Init_MnpConfig = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI PPPOE_Stop(TELV_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  if (!service || !service->client) return EFI_INVALID_PARAMETER;
  if (auto* data = LocateProtocol<TELV_PPPOE_SESSION_DATA>()) data->Active = 0;
  // A PADT of a failed session may still be on its way; a new configuration could drop it.
  FlushTransmits(*service);
  EFI_STATUS status;
  {
    ScopedRaisedTpl raised(TPL_CALLBACK);
    status = service->Init_MnpConfig(kEtherTypeDiscovery);
    if (EFI_ERROR(status)) {
      DebugPrint("Change Discovery Mode = %r\n", status);
      return status;
    }
    DebugPrint("PPPOE Stop\n");
    service->client->PPPOETerminate();
  }
  // The concentrator is to hear the PADT before the caller resets or switches off.
  FlushTransmits(*service);
  {
    ScopedRaisedTpl raised(TPL_CALLBACK);
    if (service->receiving) service->Mnp->Cancel(service->Mnp, &service->ReceiveToken);
    service->receiving = false;
    if (service->TimerEvent) service->TimerEvent.SetTimer(TimerCancel, 0);
    service->TimerEvent.Close();
    service->ReceiveEvent.Close();
  }
  // Nothing of the session stays behind: a new one makes children of its own, and a second Stop
  // finds nothing left to end.
  service->ReleaseChildren();
  service->client.reset();
  return status;
}

}  // namespace qx
