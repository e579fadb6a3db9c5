#include "update/net/ppp_link.h"

#include <algorithm>
#include <cstring>

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"

namespace qx {
namespace {

enum LcpOption : uint8_t {
  kLcpMru = 1,
  kLcpAccm = 2,
  kLcpAuthentication = 3,
  kLcpQuality = 4,
  kLcpMagic = 5,
  kLcpPfc = 7,
  kLcpAcfc = 8,
  kLcpFcsAlternatives = 9,
};

enum IpcpOption : uint8_t { kIpcpAddress = 3, kIpcpPrimaryDns = 129, kIpcpSecondaryDns = 131 };

enum class PapCode : uint8_t { Request = 1, Ack = 2, Nak = 3 };
enum class ChapCode : uint8_t { Challenge = 1, Response = 2, Success = 3, Failure = 4 };

constexpr uint8_t kChapMd5 = 5;
constexpr size_t kMagicSize = 4;
constexpr size_t kProtocolSize = 2;
constexpr size_t kIpcpAddressOptionSize = 6;
constexpr size_t kIpcpBaseRequestLength = kPppHeaderSize + kIpcpAddressOptionSize;

bool IsLcpCode(uint8_t code) {
  return code >= static_cast<uint8_t>(PppCode::ConfigureRequest) && code <= kLastLcpCode;
}

bool IsZero(ByteView bytes) {
  for (uint8_t byte : bytes) {
    if (byte != 0) return false;
  }
  return true;
}

ByteView BigEndian(uint32_t value, std::array<uint8_t, kMagicSize>& storage) {
  storage = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return storage;
}

uint32_t ReadBig32(ByteView bytes) {
  ByteReader in(bytes);
  return in.BigU32();
}

}  // namespace

// Collects the options of a Configure-Nak or Configure-Reject; what would pass the MRU is left out.
class PppLink::OptionList {
 public:
  explicit OptionList(size_t limit) : limit_(limit) {}
  void Add(ByteView option) {
    used_ = true;
    if (FitsInside(writer_.Size(), option.size(), limit_)) writer_.Append(option);
  }
  void Add(uint8_t type, ByteView value) {
    ByteWriter option;
    option.U8(type).U8(static_cast<uint8_t>(kOptionHeaderSize + value.size())).Append(value);
    Add(option.Written());
  }
  bool Empty() const { return !used_; }
  ByteView Bytes() { return writer_.Written(); }

 private:
  size_t limit_;
  ByteWriter writer_;
  bool used_ = false;
};

PppLink::PppLink(PppoePort& port, const PPPOE_PEER& peer, const PPPOE_CONFIG& config)
    : port_(port),
      peer_(peer),
      name_(config.Login_Name, strnlen(config.Login_Name, kLoginTextLimit)),
      password_(config.Login_Password, strnlen(config.Login_Password, kLoginTextLimit)) {
  lcp.MRU = config.MRU != 0 ? config.MRU : kPppoeMru;
  lcp.SendAccm = config.SendAccm;
  lcp.SendMru = config.SendMru;
  lcp.MagicNumber = NewMagicNumber();
  std::memcpy(ipcp.Address.data(), config.RequestedAddress, ipcp.Address.size());
  std::memcpy(ipcp.PrimaryDns.data(), config.RequestedPrimaryDns, ipcp.PrimaryDns.size());
  std::memcpy(ipcp.SecondaryDns.data(), config.RequestedSecondaryDns, ipcp.SecondaryDns.size());
}

PppLink::~PppLink() {
  Wipe({reinterpret_cast<uint8_t*>(password_.data()), password_.size()});
}

void PppLink::BeginLink() {
  context.Phase = PppPhase::Lcp;
  context.LinkFlag = 1;
  lcp.State = PppState::ReqSent;
  ipcp.State = PppState::Initial;
  ipcp.SendPrimaryDns = 1;
  ipcp.SendSecondaryDns = 1;
  papState = PapState::Idle;
  chapState = ChapState::Idle;
  chapSucceeded = false;
  authChoice = AuthChoice::None;
}

uint32_t PppLink::NewMagicNumber() {
  // Zero means that no magic number is negotiated.
  const uint32_t value = port_.NewMagicNumber();
  return value != 0 ? value : 1;
}

// --- Dispatch ---

void PppLink::PPP_DispatchPacket(ByteView payload) {
  const auto frame = ParsePppFrame(payload);
  if (!frame) return;
  context.CurrentProtocol = frame->protocol;
  Receive(frame->protocol, frame->packet);
}

void PppLink::Receive(uint16_t protocol, ByteView bytes) {
  if (protocol == kPppIpv4) return;
  const bool known =
      protocol == kPppIpcp || protocol == kPppLcp || protocol == kPppPap || protocol == kPppChap;
  if (!known) {
    SendProtocolReject(protocol, bytes);
    return;
  }
  const auto packet = ParsePppPacket(bytes);
  if (!packet) {
    port_.Print("PPP packet length is invalid\n");
    return;
  }
  if (protocol == kPppLcp || protocol == kPppIpcp) {
    lcp.RxProtocol = protocol;
    lcp.RxIdentifier = packet->identifier;
    lcp.RxLength = packet->length;
  }
  if (protocol == kPppLcp) HandleLcp(*packet);
  if (protocol == kPppIpcp) HandleIpcp(*packet);
  if (protocol == kPppPap) PPP_PAP_Interpret(*packet);
  if (protocol == kPppChap && lcp.State == PppState::Opened) HandleChap(*packet);
}

// --- LCP ---

// The handler of a protocol's state; the states without one drop what comes.
struct PppLink::StateRow {
  PppState state;
  Handler handler;
};

PppLink::Handler PppLink::HandlerOf(std::span<const StateRow> rows, PppState state) {
  const auto row = std::ranges::find(rows, state, &StateRow::state);
  return row == rows.end() ? nullptr : row->handler;
}

// What LCP and IPCP each bring to the steps that they take alike.
struct PppLink::ControlProtocol {
  PppState& state;
  bool (PppLink::*checkRequest)(const PPP_PACKET&);  // Answers a Configure-Request; true on Ack.
  bool (PppLink::*checkNak)(const PPP_PACKET&);
  EFI_STATUS (PppLink::*sendRequest)();
};

PppLink::ControlProtocol PppLink::Lcp() {
  return {lcp.State, &PppLink::LCP_Configure_Req_Check, &PppLink::LCP_Configure_Ack_Nak_Check,
          &PppLink::SendLcpConfigureRequest};
}

PppLink::ControlProtocol PppLink::Ipcp() {
  return {ipcp.State, &PppLink::NCP_Configure_Req_Check, &PppLink::NCP_Configure_Nak_Check,
          &PppLink::NCP_IP_Send_Config_Req};
}

// Req-Sent, for the codes that both protocols handle alike. False for the others.
bool PppLink::ReqSentStep(const ControlProtocol& protocol, const PPP_PACKET& packet) {
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureRequest:
      if ((this->*protocol.checkRequest)(packet)) protocol.state = PppState::AckSent;
      return true;
    case PppCode::ConfigureAck: protocol.state = PppState::AckRcvd; return true;
    case PppCode::ConfigureNak:
      if ((this->*protocol.checkNak)(packet)) (this->*protocol.sendRequest)();
      return true;
    case PppCode::TerminateRequest: SendTerminateAck(packet); return true;
    default: return false;
  }
}

// Ack-Sent: a Configure-Request that is not acknowledged sends the state back to Req-Sent.
bool PppLink::AckSentStep(const ControlProtocol& protocol, const PPP_PACKET& packet) {
  if (static_cast<PppCode>(packet.code) != PppCode::ConfigureRequest) return false;
  if (!(this->*protocol.checkRequest)(packet)) protocol.state = PppState::ReqSent;
  return true;
}

// Opened: the peer's Terminate-Request is acknowledged, and the protocol stops.
bool PppLink::OpenedStep(const ControlProtocol& protocol, const PPP_PACKET& packet) {
  if (static_cast<PppCode>(packet.code) != PppCode::TerminateRequest) return false;
  protocol.state = PppState::Stopping;
  SendTerminateAck(packet);
  return true;
}

void PppLink::HandleLcp(const PPP_PACKET& packet) {
  static constexpr StateRow kRows[] = {
      {PppState::Closing, &PppLink::LcpClosingOrStopping},
      {PppState::Stopping, &PppLink::LcpClosingOrStopping},
      {PppState::ReqSent, &PppLink::LcpReqSent},
      {PppState::AckRcvd, &PppLink::LcpAckRcvd},
      {PppState::AckSent, &PppLink::LcpAckSent},
      {PppState::Opened, &PppLink::LcpOpened},
  };
  const Handler handler = HandlerOf(kRows, lcp.State);
  if (handler && !HandleLcpCommon(packet)) (this->*handler)(packet);
}

// The events that every state with a row handles alike. True when the packet has been handled.
bool PppLink::HandleLcpCommon(const PPP_PACKET& packet) {
  const bool ending = lcp.State == PppState::Closing || lcp.State == PppState::Stopping;
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::EchoRequest:
      if (ending)
        Count();
      else
        SendEchoReply(packet);
      return true;
    case PppCode::EchoReply:
      if (lcp.State == PppState::Opened)
        lcp.EchoCounter = 0;
      else
        SendCodeReject(packet);
      return true;
    case PppCode::DiscardRequest: Count(); return true;
    case PppCode::CodeReject:
      // Only a rejected code that we could have sent ends anything.
      return packet.data.empty() || !IsLcpCode(packet.data[0]);
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
    case PppCode::TerminateRequest:
    case PppCode::TerminateAck: return false;
    default: SendCodeReject(packet); return true;
  }
}

void PppLink::LcpReqSent(const PPP_PACKET& packet) {
  if (ReqSentStep(Lcp(), packet)) return;
  if (static_cast<PppCode>(packet.code) == PppCode::CodeReject) lcp.State = PppState::Stopped;
}

void PppLink::LcpAckRcvd(const PPP_PACKET& packet) {
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureRequest:
      if (LCP_Configure_Req_Check(packet)) {
        lcp.State = PppState::Opened;
        lcp.EchoCounter = 0;
      }
      break;
    case PppCode::ConfigureNak:
      if (LCP_Configure_Ack_Nak_Check(packet)) break;
      SendLcpConfigureRequest();
      lcp.State = PppState::ReqSent;
      break;
    case PppCode::ConfigureAck:
    case PppCode::ConfigureReject:
      SendLcpConfigureRequest();
      lcp.State = PppState::ReqSent;
      break;
    case PppCode::TerminateRequest:
      if (!EFI_ERROR(SendTerminateAck(packet))) lcp.State = PppState::ReqSent;
      break;
    case PppCode::TerminateAck: lcp.State = PppState::ReqSent; break;
    case PppCode::CodeReject: lcp.State = PppState::Stopped; break;
    default: break;
  }
}

void PppLink::LcpAckSent(const PPP_PACKET& packet) {
  if (AckSentStep(Lcp(), packet)) return;
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureAck:
      lcp.State = PppState::Opened;
      lcp.EchoCounter = 0;
      break;
    case PppCode::ConfigureNak:
      if (!LCP_Configure_Ack_Nak_Check(packet)) SendLcpConfigureRequest();
      break;
    case PppCode::TerminateRequest:
      if (!EFI_ERROR(SendTerminateAck(packet))) lcp.State = PppState::ReqSent;
      break;
    case PppCode::CodeReject: lcp.State = PppState::Stopped; break;
    default: break;
  }
}

void PppLink::LcpOpened(const PPP_PACKET& packet) {
  if (OpenedStep(Lcp(), packet)) return;
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureRequest:
      if (EFI_ERROR(SendLcpConfigureRequest())) break;
      lcp.State = LCP_Configure_Req_Check(packet) ? PppState::AckSent : PppState::ReqSent;
      break;
    case PppCode::ConfigureNak:
      if (LCP_Configure_Ack_Nak_Check(packet)) break;
      if (!EFI_ERROR(SendLcpConfigureRequest())) lcp.State = PppState::ReqSent;
      break;
    case PppCode::ConfigureAck:
    case PppCode::ConfigureReject:
    case PppCode::TerminateAck:
      if (!EFI_ERROR(SendLcpConfigureRequest())) lcp.State = PppState::ReqSent;
      break;
    case PppCode::CodeReject:
      if (!EFI_ERROR(SendTerminateRequest(kPppLcp))) lcp.State = PppState::Stopping;
      break;
    default: break;
  }
}

void PppLink::LcpClosingOrStopping(const PPP_PACKET& packet) {
  const bool closing = lcp.State == PppState::Closing;
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::TerminateRequest:
      if (!EFI_ERROR(SendTerminateAck(packet)) && !closing) lcp.State = PppState::Starting;
      break;
    case PppCode::TerminateAck:
    case PppCode::CodeReject: lcp.State = closing ? PppState::Closed : PppState::Stopped; break;
    default: Count(); break;
  }
}

// LCP and IPCP judge a Configure-Request alike, each option by its own protocol's check.
bool PppLink::AnswerConfigureRequest(const PPP_PACKET& packet, OptionCheck check,
                                     std::string_view invalid) {
  const auto options = ParsePppOptions(packet.data);
  if (!options) {
    port_.Print(invalid);
    return false;
  }
  OptionList nak(lcp.MRU - kPppHeaderSize);
  OptionList reject(lcp.MRU - kPppHeaderSize);
  for (const PPP_OPTION& option : *options) (this->*check)(option, nak, reject);
  // A Nak goes alone: the rejected options of the same request wait for the next one.
  if (!nak.Empty()) return SendAnswer(PppCode::ConfigureNak, nak.Bytes()), false;
  if (!reject.Empty()) return SendAnswer(PppCode::ConfigureReject, reject.Bytes()), false;
  SendAnswer(PppCode::ConfigureAck, packet.data);
  return true;
}

bool PppLink::LCP_Configure_Req_Check(const PPP_PACKET& packet) {
  return AnswerConfigureRequest(packet, &PppLink::CheckLcpOption, "LCP options are invalid\n");
}

void PppLink::CheckLcpOption(const PPP_OPTION& option, OptionList& nak, OptionList& reject) {
  const size_t size = option.value.size();
  switch (option.type) {
    case kLcpMru:
      if (size != sizeof(uint16_t))
        reject.Add(option.whole);
      else
        lcp.PeerMRU = static_cast<uint16_t>(option.value[0] << 8 | option.value[1]);
      break;
    case kLcpAccm:
    case kLcpPfc:
    case kLcpAcfc:
    case kLcpFcsAlternatives:
      // Accepted; the client's frames keep the full header and the 2-byte protocol regardless.
      break;
    case kLcpAuthentication: CheckAuthentication(option, nak); break;
    case kLcpMagic:
      if (size != kMagicSize) {
        reject.Add(option.whole);
      } else if (ReadBig32(option.value) == lcp.MagicNumber) {
        // Our own number came back: the line may be looped. Propose another one to the peer.
        std::array<uint8_t, kMagicSize> value;
        nak.Add(kLcpMagic, BigEndian(NewMagicNumber(), value));
      }
      break;
    default: reject.Add(option.whole); break;
  }
}

// CHAP is answered with MD5 only, so any other algorithm is Nak'ed with MD5; a protocol that the
// client lacks is Nak'ed with PAP.
void PppLink::CheckAuthentication(const PPP_OPTION& option, OptionList& nak) {
  ByteReader in(option.value);
  const uint16_t protocol = in.BigU16();
  const size_t size = option.value.size();
  if (protocol == kPppChap && size == 3 && option.value[2] == kChapMd5) {
    authChoice = AuthChoice::Chap;
  } else if (protocol == kPppChap && in.Ok()) {
    const uint8_t md5[] = {kPppChap >> 8, kPppChap & 0xFF, kChapMd5};
    nak.Add(kLcpAuthentication, md5);
  } else if (protocol == kPppPap && size == 2) {
    authChoice = AuthChoice::Pap;
  } else {
    const uint8_t pap[] = {static_cast<uint8_t>(lcp.AuthProtocol >> 8),
                           static_cast<uint8_t>(lcp.AuthProtocol)};
    nak.Add(kLcpAuthentication, pap);
  }
}

bool PppLink::LCP_Configure_Ack_Nak_Check(const PPP_PACKET& packet) {
  const auto options = ParsePppOptions(packet.data);
  if (!options) return false;
  for (const PPP_OPTION& option : *options) {
    if (option.type != kLcpMagic || option.value.size() != kMagicSize) continue;
    if (ReadBig32(option.value) != lcp.MagicNumber) continue;
    std::array<uint8_t, kMagicSize> value;
    OptionList nak(lcp.MRU - kPppHeaderSize);
    nak.Add(kLcpMagic, BigEndian(NewMagicNumber(), value));
    SendAnswer(PppCode::ConfigureNak, nak.Bytes());
    return true;
  }
  return false;
}

// --- IPCP ---

void PppLink::HandleIpcp(const PPP_PACKET& packet) {
  static constexpr StateRow kRows[] = {
      {PppState::Stopping, &PppLink::IpcpStopping}, {PppState::ReqSent, &PppLink::IpcpReqSent},
      {PppState::AckRcvd, &PppLink::IpcpAckRcvd},   {PppState::AckSent, &PppLink::IpcpAckSent},
      {PppState::Opened, &PppLink::IpcpOpened},
  };
  const Handler handler = HandlerOf(kRows, ipcp.State);
  if (!handler) return;
  const auto code = static_cast<PppCode>(packet.code);
  if (code >= PppCode::CodeReject || packet.code == 0) {
    // IPCP knows only the configuration and termination codes.
    if (code == PppCode::EchoReply && ipcp.State == PppState::Stopping)
      Count();
    else
      SendCodeReject(packet);
    return;
  }
  (this->*handler)(packet);
}

void PppLink::LcpStopped(PppState ipcpState, PppState lcpState) {
  ipcp.State = ipcpState;
  lcp.State = lcpState;
}

// A Configure-Reject of the address ends the link; one of the DNS options only drops them.
void PppLink::IpcpRejected(const PPP_PACKET& packet) {
  if (NCP_IP_Configure_Reject_Check(packet))
    LcpStopped(PppState::Stopped, PppState::Stopped);
  else
    NCP_IP_Send_Config_Req();
}

void PppLink::IpcpReqSent(const PPP_PACKET& packet) {
  if (ReqSentStep(Ipcp(), packet)) return;
  if (static_cast<PppCode>(packet.code) == PppCode::ConfigureReject) IpcpRejected(packet);
}

void PppLink::IpcpAckRcvd(const PPP_PACKET& packet) {
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureRequest:
      if (NCP_Configure_Req_Check(packet)) ipcp.State = PppState::Opened;
      break;
    case PppCode::ConfigureAck:
      if (!EFI_ERROR(NCP_IP_Send_Config_Req())) ipcp.State = PppState::ReqSent;
      break;
    case PppCode::ConfigureNak:
      if (NCP_Configure_Nak_Check(packet) && !EFI_ERROR(NCP_IP_Send_Config_Req())) {
        ipcp.State = PppState::ReqSent;
      }
      break;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(packet)) {
        LcpStopped(PppState::Stopped, PppState::Stopped);
      } else {
        ipcp.State = PppState::ReqSent;
        NCP_IP_Send_Config_Req();
      }
      break;
    case PppCode::TerminateRequest:
      SendTerminateAck(packet);
      ipcp.State = PppState::ReqSent;
      break;
    case PppCode::TerminateAck: ipcp.State = PppState::ReqSent; break;
    default: break;
  }
}

void PppLink::IpcpAckSent(const PPP_PACKET& packet) {
  if (AckSentStep(Ipcp(), packet)) return;
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureAck:
      ipcp.State = PppState::Opened;
      port_.Print("IPCP Current State = OPENED\n");
      break;
    case PppCode::ConfigureNak:
      if (NCP_Configure_Nak_Check(packet)) NCP_IP_Send_Config_Req();
      break;
    case PppCode::ConfigureReject: IpcpRejected(packet); break;
    case PppCode::TerminateRequest:
      SendTerminateAck(packet);
      ipcp.State = PppState::ReqSent;
      break;
    default: break;
  }
}

void PppLink::IpcpOpened(const PPP_PACKET& packet) {
  if (OpenedStep(Ipcp(), packet)) return;
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureRequest:
      NCP_IP_Send_Config_Req();
      ipcp.State = NCP_Configure_Req_Check(packet) ? PppState::AckSent : PppState::ReqSent;
      break;
    case PppCode::ConfigureNak: NCP_Configure_Nak_Check(packet); [[fallthrough]];
    case PppCode::ConfigureAck:
    case PppCode::TerminateAck:
      NCP_IP_Send_Config_Req();
      ipcp.State = PppState::ReqSent;
      break;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(packet) && !EFI_ERROR(SendTerminateRequest(kPppIpcp))) {
        ipcp.State = PppState::Stopping;
      }
      break;
    default: break;
  }
}

void PppLink::IpcpStopping(const PPP_PACKET& packet) {
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureReject:
      if (!NCP_IP_Configure_Reject_Check(packet)) LcpStopped(PppState::Stopped, PppState::Stopped);
      break;
    case PppCode::TerminateRequest:
      SendTerminateAck(packet);
      LcpStopped(PppState::Starting, PppState::Starting);
      break;
    case PppCode::TerminateAck: LcpStopped(PppState::Stopped, PppState::Stopped); break;
    default: Count(); break;
  }
}

bool PppLink::NCP_Configure_Req_Check(const PPP_PACKET& packet) {
  return AnswerConfigureRequest(packet, &PppLink::CheckIpcpOption, "IPCP options are invalid\n");
}

// IPCP asks for no other value: an option is taken or rejected.
void PppLink::CheckIpcpOption(const PPP_OPTION& option, OptionList&, OptionList& reject) {
  const bool address = option.value.size() == sizeof(Ipv4Address);
  const bool known = option.type == kIpcpAddress || option.type == kIpcpPrimaryDns ||
                     option.type == kIpcpSecondaryDns;
  const bool server = known && option.type != kIpcpAddress;
  if (!known || !address || (server && IsZero(option.value))) {
    reject.Add(option.whole);
  } else if (server) {
    auto& cell = option.type == kIpcpPrimaryDns ? ipcp.PrimaryDns : ipcp.SecondaryDns;
    CopyBytes(cell, option.value);
  } else if (IsZero(option.value)) {
    // The peer's own address: acknowledged, never taken for ours.
    Count();
  }
}

bool PppLink::NCP_Configure_Nak_Check(const PPP_PACKET& packet) {
  const auto options = ParsePppOptions(packet.data);
  if (!options) return false;
  OptionList reject(lcp.MRU - kPppHeaderSize);
  for (const PPP_OPTION& option : *options) {
    const bool address = option.value.size() == sizeof(Ipv4Address);
    if (address && option.type == kIpcpAddress)
      CopyBytes(ipcp.Address, option.value);
    else if (address && option.type == kIpcpPrimaryDns)
      CopyBytes(ipcp.PrimaryDns, option.value);
    else if (address && option.type == kIpcpSecondaryDns)
      CopyBytes(ipcp.SecondaryDns, option.value);
    else
      reject.Add(option.whole);
  }
  if (reject.Empty()) return true;
  SendAnswer(PppCode::ConfigureReject, reject.Bytes());
  return false;
}

bool PppLink::NCP_IP_Configure_Reject_Check(const PPP_PACKET& packet) {
  const auto options = ParsePppOptions(packet.data);
  if (!options) return false;
  bool fatal = false;
  for (const PPP_OPTION& option : *options) {
    if (option.type == kIpcpAddress) fatal = true;
    if (option.type == kIpcpPrimaryDns) ipcp.SendPrimaryDns = 0;
    if (option.type == kIpcpSecondaryDns) ipcp.SendSecondaryDns = 0;
  }
  return fatal;
}

// --- PAP and CHAP ---

void PppLink::PPP_PAP_Interpret(const PPP_PACKET& packet) {
  switch (static_cast<PapCode>(packet.code)) {
    case PapCode::Ack:
      if (papState != PapState::RequestSent) break;
      ipcp.State = PppState::ReqSent;
      port_.Print("IPCP CurrentState set to REQ_SENT\n");
      break;
    case PapCode::Nak:
      if (papState == PapState::RequestSent) papState = PapState::Refused;
      break;
    default: break;
  }
}

void PppLink::HandleChap(const PPP_PACKET& packet) {
  switch (static_cast<ChapCode>(packet.code)) {
    case ChapCode::Challenge: CHAP_SendResponse(packet); break;
    case ChapCode::Success:
      chapSucceeded = true;
      ipcp.State = PppState::AckRcvd;
      break;
    case ChapCode::Failure: chapState = ChapState::Refused; break;
    default: break;
  }
}

EFI_STATUS PppLink::CHAP_SendResponse(const PPP_PACKET& challenge) {
  ByteReader in(challenge.data);
  const uint8_t valueSize = in.U8();
  const ByteView value = in.Bytes(valueSize);
  if (!in.Ok() || valueSize == 0) {
    port_.Print("CHAP challenge is invalid\n");
    return EFI_INVALID_PARAMETER;
  }
  const Md5Digest digest =
      ChapResponseValue(challenge.identifier, BytesOfElements(password_), value);
  ByteWriter data;
  data.U8(kMd5Size).Append(digest).Append(BytesOfElements(name_));
  return SendPacket(kPppChap, static_cast<uint8_t>(ChapCode::Response), challenge.identifier,
                    data.Written());
}

EFI_STATUS PppLink::PAP_Send_Authentication() {
  ByteWriter data;
  data.U8(static_cast<uint8_t>(name_.size())).Append(BytesOfElements(name_));
  data.U8(static_cast<uint8_t>(password_.size())).Append(BytesOfElements(password_));
  const EFI_STATUS status =
      SendPacket(kPppPap, static_cast<uint8_t>(PapCode::Request), ++identifier_, data.Written());
  Wipe(data.Written());
  return status;
}

// --- Requests ---

EFI_STATUS PppLink::CheckPppOutput(PppCode code) {
  port_.Print("Check PPP Output\n");
  const bool opened = lcp.State == PppState::Opened;
  switch (context.Phase) {
    case PppPhase::Lcp:
      if (!context.LinkFlag) break;
      if (code == PppCode::ConfigureRequest) return SendLcpConfigureRequest();
      if (code == PppCode::TerminateRequest) return SendTerminateRequest(kPppLcp);
      break;
    case PppPhase::Pap:
      if (!opened) break;
      papState = PapState::RequestSent;
      return PAP_Send_Authentication();
    case PppPhase::Chap:
      if (opened) return EFI_SUCCESS;
      break;
    case PppPhase::Ipcp:
      if (opened) return NCP_IP_Send_Config_Req();
      break;
    default: break;
  }
  return EFI_INVALID_PARAMETER;
}

void PppLink::CloseLink() {
  if (lcp.State != PppState::Opened) return;
  if (!EFI_ERROR(SendTerminateRequest(kPppLcp))) lcp.State = PppState::Closing;
}

size_t PppLink::RequestLength(uint16_t protocol) const {
  if (protocol == kPppIpcp) {
    return kIpcpBaseRequestLength +
           kIpcpAddressOptionSize * (ipcp.SendPrimaryDns + ipcp.SendSecondaryDns);
  }
  return kLcpRequestLength;
}

EFI_STATUS PppLink::SendLcpConfigureRequest() {
  constexpr uint8_t kMruSize = 4, kAccmSize = 6, kMagicOptionSize = 6, kFlagSize = 2;
  lcp.MagicNumber = NewMagicNumber();
  ByteWriter options;
  if (lcp.SendMru) options.U8(kLcpMru).U8(kMruSize).BigU16(lcp.MRU);
  if (lcp.SendAccm) options.U8(kLcpAccm).U8(kAccmSize).BigU32(lcp.Accm);
  options.U8(kLcpMagic).U8(kMagicOptionSize).BigU32(lcp.MagicNumber);
  if (lcp.SendPfc) options.U8(kLcpPfc).U8(kFlagSize);
  if (lcp.SendAcfc) options.U8(kLcpAcfc).U8(kFlagSize);
  return SendPacket(kPppLcp, static_cast<uint8_t>(PppCode::ConfigureRequest), ++identifier_,
                    options.Written());
}

EFI_STATUS PppLink::NCP_IP_Send_Config_Req() {
  constexpr uint8_t kSize = kIpcpAddressOptionSize;
  ByteWriter options;
  options.U8(kIpcpAddress).U8(kSize).Append(ipcp.Address);
  if (ipcp.SendPrimaryDns) options.U8(kIpcpPrimaryDns).U8(kSize).Append(ipcp.PrimaryDns);
  if (ipcp.SendSecondaryDns) options.U8(kIpcpSecondaryDns).U8(kSize).Append(ipcp.SecondaryDns);
  return SendPacket(kPppIpcp, static_cast<uint8_t>(PppCode::ConfigureRequest), ++identifier_,
                    options.Written());
}

EFI_STATUS PppLink::SendTerminateRequest(uint16_t protocol) {
  // Padded as long as the protocol's own Configure-Request, which some concentrators expect.
  return SendPacket(protocol, static_cast<uint8_t>(PppCode::TerminateRequest), ++identifier_, {},
                    RequestLength(protocol) + kProtocolSize);
}

// --- Answers, with the identifier and protocol of the packet being answered ---

EFI_STATUS PppLink::SendAnswer(PppCode code, ByteView data) {
  return SendPacket(lcp.RxProtocol, static_cast<uint8_t>(code), lcp.RxIdentifier, data);
}

EFI_STATUS PppLink::SendTerminateAck(const PPP_PACKET& request) {
  const EFI_STATUS status = SendAnswer(PppCode::TerminateAck, request.data);
  context.Phase = lcp.RxProtocol == kPppLcp ? PppPhase::Lcp : PppPhase::Ipcp;
  return status;
}

EFI_STATUS PppLink::SendCodeReject(const PPP_PACKET& packet) {
  const size_t room = lcp.MRU - kPppHeaderSize;
  return SendAnswer(PppCode::CodeReject, packet.whole.first(std::min(room, packet.whole.size())));
}

EFI_STATUS PppLink::SendProtocolReject(uint16_t protocol, ByteView packet) {
  const auto parsed = ParsePppPacket(packet);
  const ByteView rejected = parsed ? parsed->whole : packet;
  const uint8_t identifier = rejected.size() > 1 ? rejected[1] : 0;
  const size_t room = lcp.MRU - kPppHeaderSize - kProtocolSize;
  ByteWriter data;
  data.BigU16(protocol).Append(rejected.first(std::min(room, rejected.size())));
  return SendPacket(kPppLcp, static_cast<uint8_t>(PppCode::ProtocolReject), identifier,
                    data.Written());
}

EFI_STATUS PppLink::SendEchoReply(const PPP_PACKET& request) {
  if (request.data.size() < kMagicSize) return EFI_INVALID_PARAMETER;
  std::array<uint8_t, kMagicSize> magic;
  ByteWriter data;
  data.Append(BigEndian(lcp.MagicNumber, magic)).Append(request.data.subspan(kMagicSize));
  return SendAnswer(PppCode::EchoReply, data.Written());
}

EFI_STATUS PppLink::SendPacket(uint16_t protocol, uint8_t code, uint8_t identifier, ByteView data,
                               size_t payloadSize) {
  Bytes packet = BuildPppPacket(code, identifier, data);
  if (packet.size() > lcp.MRU) return EFI_BAD_BUFFER_SIZE;
  Bytes frame = PPPOE_BuildSessionHeader(peer_.ServerMac, peer_.ClientMac, peer_.SessionId,
                                         protocol, packet, payloadSize);
  const EFI_STATUS status = port_.SendFrame(frame);
  if (protocol == kPppPap) {
    Wipe(packet);
    Wipe(frame);
  }
  return status;
}

}  // namespace qx
