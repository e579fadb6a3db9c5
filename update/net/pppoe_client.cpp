#include "update/net/pppoe_client.h"

#include <algorithm>
#include <cstring>

namespace qx {
namespace {

constexpr char kServiceName[] = "BIOS";
constexpr size_t kHostUniqSize = 4;

// PPPOEInit's fifth step.
const PPPOE_CONFIG& PrepareConfig(PPPOE_CONFIG& config) {
  config.MRU = kPppoeMru;
  config.RequestLength = kLcpRequestLength;
  config.SendAccm = 0;
  config.SendMru = 1;
  config.LoginNameLength = static_cast<uint8_t>(strnlen(config.Login_Name, kLoginTextSize));
  config.PasswordLength = static_cast<uint8_t>(strnlen(config.Login_Password, kLoginTextSize));
  return config;
}

bool Equal(ByteView a, ByteView b) {
  return std::ranges::equal(a, b);
}

// PADO, PADS and PADT are answers to us alone.
bool IsBroadcast(const MacAddress& mac) {
  return mac == kBroadcastMac;
}

}  // namespace

PppoeClient::PppoeClient(PppoePort& port, PPPOE_CONFIG& config, const MacAddress& clientMac)
    : link(port, peer, PrepareConfig(config)),
      port_(port),
      config_(config),
      serviceName_(std::begin(kServiceName), std::end(kServiceName) - 1) {
  peer.ClientMac = clientMac;
}

// --- Discovery ---

void PppoeClient::StartDiscovery() {
  state = PppoeState::PadiSent;
  config_.RetryCount = 0;
  failure = FailureReason::None;
  SendPadi();
}

void PppoeClient::SendPadi() {
  ++hostUniq;
  const DISCOVERY_TAG tags[] = {
      {PppoeTag::ServiceName, serviceName_},
      {PppoeTag::HostUniq, BytesOf(hostUniq)},
  };
  port_.SendFrame(BuildDiscoveryFrame(PppoeCode::Padi, kBroadcastMac, peer.ClientMac, 0, tags));
}

void PppoeClient::SendPadr() {
  ++hostUniq;
  std::vector<DISCOVERY_TAG> tags;
  if (!serviceName_.empty()) tags.push_back({PppoeTag::ServiceName, serviceName_});
  tags.push_back({PppoeTag::HostUniq, BytesOf(hostUniq)});
  if (acCookie_) tags.push_back({PppoeTag::AcCookie, *acCookie_});
  port_.SendFrame(BuildDiscoveryFrame(PppoeCode::Padr, peer.ServerMac, peer.ClientMac, 0, tags));
}

void PppoeClient::SendPadt(uint16_t sessionId) {
  port_.SendFrame(
      BuildDiscoveryFrame(PppoeCode::Padt, peer.ServerMac, peer.ClientMac, sessionId, {}));
}

void PppoeClient::PPPOE_DiscoveryTimer() {
  switch (state) {
    case PppoeState::PadiSent:
    case PppoeState::PadrSent: {
      const bool padi = state == PppoeState::PadiSent;
      if (config_.RetryCount < kDiscoveryRetries) {
        ++config_.RetryCount;
        port_.Print(padi ? "PPPOE Debug Message:sending PADI\n"
                         : "PPPOE Debug Message:sending PADR\n");
        padi ? SendPadi() : SendPadr();
      } else {
        port_.Print(padi ? "PPPOE Debug Message:PADI retries exceeded\n"
                         : "PPPOE Debug Message:PADR retries exceeded\n");
        failure = FailureReason::Discovery;
        PPPOETerminate();
      }
      break;
    }
    case PppoeState::Session: {
      const auto down = [](PppState s) {
        return s >= PppState::Starting && s <= PppState::Stopped;
      };
      if (down(link.lcp.State)) failure = FailureReason::Lcp;
      if (down(link.ipcp.State)) failure = FailureReason::Ipcp;
      ++stepTicks_;
      AdvanceSession();
      break;
    }
    default:
      port_.Print("PPPOE Debug Message:strange state %d\n", static_cast<uint16_t>(state));
      // A session step that was waiting ends too: the session is gone.
      ++stepTicks_;
      AdvanceSession();
      break;
  }
}

void PppoeClient::ReceiveFrame(ByteView bytes) {
  PPPOE_FRAME frame{};
  switch (PPPOE_CheckHeader(bytes, frame)) {
    case FrameFault::None: break;
    case FrameFault::TooShort: port_.Print("Receive Discovery Packet Size Error\n"); return;
    case FrameFault::WrongType:
      port_.Print("Wrong Type: 0x%x\n", bytes[kEthernetHeaderSize]);
      port_.Print("Packet is Invalid\n");
      return;
    case FrameFault::WrongLength:
      port_.Print("Wrong Length: %d\n", bytes.size());
      port_.Print("Packet is Invalid\n");
      return;
  }
  if (frame.etherType == kEtherTypeDiscovery)
    PPPOE_ReceiveDiscovery(frame);
  else if (frame.etherType == kEtherTypeSession)
    PPPOE_ReceiveSession(frame);
}

void PppoeClient::PPPOE_ReceiveDiscovery(const PPPOE_FRAME& frame) {
  const auto tags = ParseDiscoveryTags(frame.payload);
  if (!tags) {
    port_.Print("Tags is Invalid\n");
    return;
  }
  const char* broadcast = frame.code == static_cast<uint8_t>(PppoeCode::Padt)
                              ? "PADT Destion is broadcast address\n"
                              : "PADO Destion is broadcast address\n";
  switch (static_cast<PppoeCode>(frame.code)) {
    case PppoeCode::Pado:
      if (frame.sessionId != 0) return port_.Print("PADO with nonzero session id\n");
      if (IsBroadcast(frame.destination)) return port_.Print(broadcast);
      if (state != PppoeState::PadiSent) return port_.Print("State Error: %d\n", uint16_t(state));
      return PPPOE_ReceivePADO(frame, *tags);
    case PppoeCode::Pads:
      if (IsBroadcast(frame.destination)) return port_.Print(broadcast);
      if (state != PppoeState::PadrSent) return port_.Print("State Error: %d\n", uint16_t(state));
      if (frame.source != peer.ServerMac) return port_.Print("Packet not from expected server\n");
      return PPPOE_ReceivePADS(frame, *tags);
    case PppoeCode::Padt:
      if (IsBroadcast(frame.destination)) return port_.Print(broadcast);
      if (frame.sessionId == 0) return port_.Print("PADT with 0 session id\n");
      if (state != PppoeState::Session) return port_.Print("State Error: %d\n", uint16_t(state));
      if (frame.source != peer.ServerMac) return port_.Print("Packet not from expected server\n");
      return PPPOE_ReceivePADT(frame);
    default: port_.Print("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code); return;
  }
}

bool PppoeClient::HostUniqMatches(ByteView value) const {
  // Only the first byte, in the processor's order the counter's lowest, is compared.
  return value[0] == static_cast<uint8_t>(hostUniq);
}

bool PppoeClient::ServiceNameMatches(ByteView name) const {
  return Equal(name, serviceName_);
}

void PppoeClient::PPPOE_ReceivePADO(const PPPOE_FRAME& frame, const DISCOVERY_TAGS& tags) {
  if (tags.hostUniq && tags.hostUniq->size() != kHostUniqSize) {
    return port_.Print("Host-Uniq tag has wrong length: %x\n", tags.hostUniq->size());
  }
  if (tags.error) port_.Print("%a\n", ErrorTagName(*tags.error));
  const bool named = std::ranges::any_of(
      tags.serviceNames, [this](ByteView name) { return ServiceNameMatches(name); });
  if (!tags.hostUniq) return port_.Print("HaveHostUniq = 0\n");
  if (!tags.acName) return port_.Print("ACName == NULL\n");
  if (tags.error) return port_.Print("ERROR Type\n");
  if (!HostUniqMatches(*tags.hostUniq)) {
    return port_.Print("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", (*tags.hostUniq)[0],
                       hostUniq);
  }
  if (!named) return port_.Print("CheckPassFlag = %x\n", 0);
  if (acName_ && !Equal(*acName_, *tags.acName)) {
    return port_.Print("AC Name different with earlier record\n");
  }
  const bool cookieDiffers = acCookie_ && (!tags.acCookie || !Equal(*acCookie_, *tags.acCookie));
  if (cookieDiffers) return port_.Print("AC Cookie different with earlier record\n");
  if (!acName_) acName_ = CopyOf(*tags.acName);
  if (!acCookie_ && tags.acCookie) acCookie_ = CopyOf(*tags.acCookie);
  peer.ServerMac = frame.source;
  state = PppoeState::PadrSent;
  config_.RetryCount = 0;
  SendPadr();
}

void PppoeClient::PPPOE_ReceivePADS(const PPPOE_FRAME& frame, const DISCOVERY_TAGS& tags) {
  if (tags.serviceNames.size() > 1) port_.Print("more than one service name received\n");
  if (tags.hostUniq && tags.hostUniq->size() != kHostUniqSize) {
    return port_.Print("Host-Uniq tag has wrong length: %d\n", tags.hostUniq->size());
  }
  if (!tags.hostUniq || tags.serviceNames.empty()) return;
  if (tags.error && frame.sessionId != 0) return;
  if (!HostUniqMatches(*tags.hostUniq)) {
    return port_.Print("wrong Host-Uniq: 0x%x\n", (*tags.hostUniq)[0]);
  }
  if (tags.error) return port_.Print("ErrorType: %a\n", ErrorTagName(*tags.error));
  if (!serviceName_.empty() && !ServiceNameMatches(tags.serviceNames.front())) {
    SendPadt(frame.sessionId);
    failure = FailureReason::Discovery;
    PPPOETerminate();
    return;
  }
  peer.SessionId = frame.sessionId;
  state = PppoeState::Session;
  config_.RetryCount = 0;
  link.BeginLink();
  const EFI_STATUS status = port_.ReceiveEtherType(kEtherTypeSession);
  if (EFI_ERROR(status)) port_.Print("Mnp Configuration Data Fail = %r\n", status);
}

void PppoeClient::PPPOE_ReceivePADT(const PPPOE_FRAME& frame) {
  config_.RetryCount = 0;
  if (frame.sessionId != peer.SessionId) return;
  state = PppoeState::PadtReceived;
  failure = FailureReason::Discovery;
  AdvanceSession();
}

void PppoeClient::PPPOE_ReceiveSession(const PPPOE_FRAME& frame) {
  if (frame.code != static_cast<uint8_t>(PppoeCode::Session)) {
    return port_.Print("Session stage packet with non-0 code\n");
  }
  if (state != PppoeState::Session || frame.sessionId != peer.SessionId) {
    return port_.Print("Session id is no match\n");
  }
  if (frame.source != peer.ServerMac) return port_.Print("Packet not from expected server\n");
  if (frame.destination != peer.ClientMac) return port_.Print("Packet is not directly for us\n");
  ++sessionPackets;
  link.PPP_DispatchPacket(frame.payload);
  AdvanceSession();
}

void PppoeClient::PPPOETerminate() {
  port_.Print("PPPOETerminate\n");
  if (state == PppoeState::Idle) return port_.Print("PPPOE Current State is IDLE\n");
  if (state == PppoeState::Session) {
    // The peer hears the link close by PPP itself first, as PPPoE would have it, then the PADT.
    link.CloseLink();
    SendPadt(peer.SessionId);
  }
  state = PppoeState::Idle;
  port_.Print("PPPOEState set to IDLE\n");
  // A later PADI then carries an empty Service-Name.
  acName_.reset();
  acCookie_.reset();
  serviceName_.clear();
}

TELV_PPPOE_SESSION_DATA PppoeClient::SessionData() const {
  TELV_PPPOE_SESSION_DATA data{};
  data.Active = 1;
  std::memcpy(data.ClientMac, peer.ClientMac.data(), kMacSize);
  std::memcpy(data.ServerMac, peer.ServerMac.data(), kMacSize);
  data.EtherType = kEtherTypeSession;
  data.VersionType = kPppoeVersionType;
  data.Code = static_cast<uint8_t>(PppoeCode::Session);
  data.SessionId[0] = static_cast<uint8_t>(peer.SessionId >> 8);
  data.SessionId[1] = static_cast<uint8_t>(peer.SessionId);
  data.PppProtocol = kPppIpv4;
  return data;
}

// --- The session's steps. Each waits for one condition, and for at most kSessionStepTicks. ---

EFI_STATUS PppoeClient::StartSession() {
  if (state != PppoeState::Session) return EFI_NOT_READY;
  sessionResult_.reset();
  port_.Print("!!PPP LCP Configure Request!!\n");
  config_.Protocol = kPppLcp;
  link.CheckPppOutput(PppCode::ConfigureRequest);
  Enter(Step::LcpOpening);
  AdvanceSession();
  return EFI_SUCCESS;
}

void PppoeClient::Enter(Step step) {
  step_ = step;
  stepTicks_ = 0;
}

void PppoeClient::AdvanceSession() {
  while (step_ != Step::None && step_ != Step::Done && AdvanceStep()) {
  }
}

// True when the step has changed and the next one is to be looked at at once.
bool PppoeClient::AdvanceStep() {
  const Step step = step_;
  switch (step_) {
    case Step::LcpOpening: StepLcpOpening(); break;
    case Step::ChapSuccess: StepChapSuccess(); break;
    case Step::ChapPeerIpcp:
    case Step::PapPeerIpcp: StepPeerIpcp(); break;
    case Step::Ipcp: StepIpcp(); break;
    default: break;
  }
  return step_ != step;
}

// True when the link went down under the step or the step took too long; the step then ends.
bool PppoeClient::LinkLost(FailureReason reason, const char* line) {
  const bool down = state != PppoeState::Session || failure == FailureReason::Lcp ||
                    failure == FailureReason::Ipcp;
  if (down)
    Finish(EFI_UNSUPPORTED, reason, line);
  else if (stepTicks_ >= kSessionStepTicks)
    Finish(EFI_TIMEOUT, reason, line);
  return step_ == Step::Done;
}

void PppoeClient::StepLcpOpening() {
  if (link.lcp.State != PppState::Opened) {
    LinkLost(FailureReason::Lcp, "LCP_FAIL\n");
  } else if (link.authChoice == AuthChoice::Chap) {
    // Nothing to send: the peer begins with its Challenge.
    port_.Print("!!PPP CHAP Configure Request!!\n");
    config_.Protocol = kPppChap;
    link.context.Phase = PppPhase::Chap;
    Enter(Step::ChapSuccess);
  } else if (link.authChoice == AuthChoice::Pap) {
    port_.Print("!!PPP PAP Configure Request!!\n");
    config_.Protocol = kPppPap;
    link.context.Phase = PppPhase::Pap;
    link.CheckPppOutput(PppCode::ConfigureRequest);
    Enter(Step::PapPeerIpcp);
  } else {
    // The peer asks for no authentication: IPCP begins at once.
    link.ipcp.State = PppState::ReqSent;
    BeginIpcp();
  }
}

void PppoeClient::StepChapSuccess() {
  if (link.chapState == ChapState::Refused) {
    Finish(EFI_INVALID_PARAMETER, FailureReason::Chap, "CHAP_FAIL\n");
  } else if (link.chapSucceeded) {
    link.context.Phase = PppPhase::Ipcp;
    Enter(Step::ChapPeerIpcp);
  } else {
    LinkLost(FailureReason::Chap, "CHAP_FAIL\n");
  }
}

// After PAP the peer's IPCP request has been acked in Req-Sent (Ack-Sent), after CHAP in Ack-Rcvd
// (Opened); either way the client's own request follows from Ack-Sent.
void PppoeClient::StepPeerIpcp() {
  const bool pap = step_ == Step::PapPeerIpcp;
  const char* line = pap ? "PAP_FAIL\n" : "IPCP_FAIL\n";
  if (pap && link.papState == PapState::Refused) {
    Finish(EFI_INVALID_PARAMETER, FailureReason::Pap, line);
  } else if (link.ipcp.State == (pap ? PppState::AckSent : PppState::Opened)) {
    link.ipcp.State = PppState::AckSent;
    BeginIpcp();
  } else {
    LinkLost(pap ? FailureReason::Pap : FailureReason::Ipcp, line);
  }
}

void PppoeClient::StepIpcp() {
  if (link.ipcp.State != PppState::Opened) {
    LinkLost(FailureReason::Ipcp, "IPCP_FAIL\n");
    return;
  }
  port_.Print("!!PPP Connect IpConfig!!\n");
  step_ = Step::Done;
  sessionResult_ = EFI_SUCCESS;
}

void PppoeClient::BeginIpcp() {
  port_.Print("!!PPP IPCP Configure Request!!\n");
  config_.Protocol = kPppIpcp;
  link.context.Phase = PppPhase::Ipcp;
  link.CheckPppOutput(PppCode::ConfigureRequest);
  Enter(Step::Ipcp);
}

void PppoeClient::Finish(EFI_STATUS status, FailureReason reason, const char* line) {
  port_.Print(line);
  failure = reason;
  step_ = Step::Done;
  sessionResult_ = status;
  // A link that failed is ended at the concentrator too.
  PPPOETerminate();
}

}  // namespace qx
