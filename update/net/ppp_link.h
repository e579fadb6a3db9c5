// The PPP link over a PPPoE session, always in the client role: LCP opens it, PAP or CHAP with MD5
// authenticates with the caller's account, and IPCP with the DNS options gets the station address
// and a DNS server. Received packets drive per-protocol state tables; the answers leave through
// the port. The sequence that waits for each step is the session's (pppoe_client.h).
#pragma once

#include <array>
#include <span>
#include <string>

#include "update/net/ppp_packet.h"
#include "update/net/pppoe_config.h"

namespace qx {

// Numbered as in the PPP standard.
enum class PppState : uint8_t {
  Initial = 0,
  Starting = 1,
  Closed = 2,
  Stopped = 3,
  Closing = 4,
  Stopping = 5,
  ReqSent = 6,
  AckRcvd = 7,
  AckSent = 8,
  Opened = 9,
};

enum class PppPhase : uint16_t { None = 0, Lcp = 1, Pap = 2, Chap = 3, Ipcp = 4 };
enum class AuthChoice : uint8_t { None = 0, Chap = 1, Pap = 2 };

using Ipv4Address = std::array<uint8_t, 4>;

struct PPP_CONTEXT {
  PppPhase Phase = PppPhase::None;
  uint16_t LinkFlag = 0;
  uint16_t CurrentProtocol = 0;
};

struct LCP_DATA {
  PppState State = PppState::Initial;
  uint16_t MRU = kPppoeMru;
  uint16_t EchoCounter = 0;
  uint16_t DiscardCounter = 0;
  uint16_t PeerMRU = 0;
  uint16_t RxProtocol = 0;
  uint16_t RxLength = 0;
  uint8_t RxIdentifier = 0;
  uint32_t MagicNumber = 0;  // the one that the last Configure-Request carried
  uint32_t Accm = 0;
  uint16_t AuthProtocol = kPppPap;  // proposed for an authentication protocol that we lack
  uint8_t SendPfc = 0;
  uint8_t SendAcfc = 0;
  uint8_t SendAccm = 0;
  uint8_t SendMru = 1;
};

enum class PapState : uint8_t { Idle = 0, RequestSent = 1, Refused = 3 };
enum class ChapState : uint16_t { Idle = 0, Refused = 4 };

struct IPCP_DATA {
  PppState State = PppState::Initial;
  uint8_t SendPrimaryDns = 1;
  uint8_t SendSecondaryDns = 1;
  Ipv4Address Address{};
  Ipv4Address PrimaryDns{};
  Ipv4Address SecondaryDns{};
};

class PppLink {
 public:
  // PPP_EnvironmentInit. The account is copied; the copy is wiped with the link.
  PppLink(PppoePort& port, const PPPOE_PEER& peer, const PPPOE_CONFIG& config);
  ~PppLink();
  PppLink(const PppLink&) = delete;
  PppLink& operator=(const PppLink&) = delete;

  // A new link on an accepted PADS: LCP in Req-Sent, nothing else negotiated yet.
  void BeginLink();

  // One session payload: the PPP protocol and its packet.
  void PPP_DispatchPacket(ByteView payload);

  // Sends the request of the current phase: for LCP a Configure-Request or, with that code, a
  // Terminate-Request; PAP's Authenticate-Request; IPCP's Configure-Request.
  EFI_STATUS CheckPppOutput(PppCode code);

  // An opened LCP is closed: a Terminate-Request, and Closing from then on.
  void CloseLink();

  PPP_CONTEXT context;
  LCP_DATA lcp;
  PapState papState = PapState::Idle;
  ChapState chapState = ChapState::Idle;
  bool chapSucceeded = false;
  IPCP_DATA ipcp;
  AuthChoice authChoice = AuthChoice::None;  // what the peer asked for in this link

 private:
  using Handler = void (PppLink::*)(const PPP_PACKET&);
  struct StateRow;
  class OptionList;
  using OptionCheck = void (PppLink::*)(const PPP_OPTION&, OptionList& nak, OptionList& reject);

  static Handler HandlerOf(std::span<const StateRow> rows, PppState state);

  struct ControlProtocol;
  ControlProtocol Lcp();
  ControlProtocol Ipcp();
  bool ReqSentStep(const ControlProtocol& protocol, const PPP_PACKET& packet);
  bool AckSentStep(const ControlProtocol& protocol, const PPP_PACKET& packet);
  bool OpenedStep(const ControlProtocol& protocol, const PPP_PACKET& packet);

  void Receive(uint16_t protocol, ByteView bytes);
  void HandleLcp(const PPP_PACKET& packet);
  bool HandleLcpCommon(const PPP_PACKET& packet);
  void LcpReqSent(const PPP_PACKET& packet);
  void LcpAckRcvd(const PPP_PACKET& packet);
  void LcpAckSent(const PPP_PACKET& packet);
  void LcpOpened(const PPP_PACKET& packet);
  void LcpClosingOrStopping(const PPP_PACKET& packet);
  void HandleIpcp(const PPP_PACKET& packet);
  void IpcpReqSent(const PPP_PACKET& packet);
  void IpcpAckRcvd(const PPP_PACKET& packet);
  void IpcpAckSent(const PPP_PACKET& packet);
  void IpcpOpened(const PPP_PACKET& packet);
  void IpcpStopping(const PPP_PACKET& packet);
  void IpcpRejected(const PPP_PACKET& packet);
  void PPP_PAP_Interpret(const PPP_PACKET& packet);
  void HandleChap(const PPP_PACKET& packet);

  bool AnswerConfigureRequest(const PPP_PACKET& packet, OptionCheck check,
                              std::string_view invalid);
  bool LCP_Configure_Req_Check(const PPP_PACKET& packet);
  void CheckLcpOption(const PPP_OPTION& option, OptionList& nak, OptionList& reject);
  void CheckAuthentication(const PPP_OPTION& option, OptionList& nak);
  bool LCP_Configure_Ack_Nak_Check(const PPP_PACKET& packet);
  bool NCP_Configure_Req_Check(const PPP_PACKET& packet);
  void CheckIpcpOption(const PPP_OPTION& option, OptionList& nak, OptionList& reject);
  bool NCP_Configure_Nak_Check(const PPP_PACKET& packet);
  bool NCP_IP_Configure_Reject_Check(const PPP_PACKET& packet);
  void LcpStopped(PppState ipcpState, PppState lcpState);

  EFI_STATUS SendLcpConfigureRequest();
  EFI_STATUS NCP_IP_Send_Config_Req();
  EFI_STATUS PAP_Send_Authentication();
  EFI_STATUS CHAP_SendResponse(const PPP_PACKET& challenge);
  EFI_STATUS SendTerminateRequest(uint16_t protocol);
  EFI_STATUS SendTerminateAck(const PPP_PACKET& request);
  EFI_STATUS SendCodeReject(const PPP_PACKET& packet);
  EFI_STATUS SendProtocolReject(uint16_t protocol, ByteView packet);
  EFI_STATUS SendEchoReply(const PPP_PACKET& request);
  EFI_STATUS SendAnswer(PppCode code, ByteView data);
  EFI_STATUS SendPacket(uint16_t protocol, uint8_t code, uint8_t identifier, ByteView data,
                        size_t payloadSize = 0);
  size_t RequestLength(uint16_t protocol) const;
  uint32_t NewMagicNumber();
  void Count() { ++lcp.DiscardCounter; }

  PppoePort& port_;
  const PPPOE_PEER& peer_;
  std::string name_;
  std::string password_;
  uint8_t identifier_ = 0;  // of the client's last request
};

}  // namespace qx
