// The PPPoE client without its firmware calls: discovery (PADI, PADO, PADR, PADS, PADT) with its
// half-second retry timer, the session frames, and the sequence that takes the PPP link from LCP
// through authentication to IPCP. Received frames and timer ticks go in; frames leave through the
// port. The firmware side (pppoe.h) calls it at TPL_CALLBACK and polls its results.
#pragma once

#include <optional>

#include "uefi/board/pppoe_session_data.h"
#include "update/net/ppp_link.h"

namespace qx {

enum class PppoeState : uint16_t {
  Idle = 0,
  PadiSent = 1,
  PadrSent = 2,
  Session = 3,
  PadtReceived = 4
};
enum class FailureReason : uint16_t {
  None = 0,
  Discovery = 1,
  Lcp = 2,
  Pap = 3,
  Chap = 4,
  Ipcp = 5
};

inline constexpr uint32_t kDiscoveryRetries = 5;
// Ticks of the half-second timer that each step of the session may take.
inline constexpr uint32_t kSessionStepTicks = 20;

class PppoeClient {
 public:
  // The environment part of PPPOEInit: the service name "BIOS", the MRU and the LCP defaults.
  PppoeClient(PppoePort& port, PPPOE_CONFIG& config, const MacAddress& clientMac);

  // Discovery's first step: sends PADI. The caller then waits for DiscoveryEnded.
  void StartDiscovery();
  bool DiscoveryEnded() const {
    return state == PppoeState::Session || failure == FailureReason::Discovery;
  }

  // A whole Ethernet frame of either PPPoE ethertype.
  void ReceiveFrame(ByteView frame);

  // PPPOE_DiscoveryTimer, every half second.
  void PPPOE_DiscoveryTimer();

  // Session's first step; EFI_NOT_READY without a session. The caller then waits for a result.
  EFI_STATUS StartSession();
  std::optional<EFI_STATUS> SessionResult() const { return sessionResult_; }
  const Ipv4Address& LocalAddress() const { return link.ipcp.Address; }
  const Ipv4Address& DnsAddress() const { return link.ipcp.PrimaryDns; }

  // Ends the session at the concentrator when there is one, with an LCP Terminate-Request when the
  // link is open and then PADT, and forgets the concentrator.
  void PPPOETerminate();

  TELV_PPPOE_SESSION_DATA SessionData() const;

  PppoeState state = PppoeState::Idle;
  FailureReason failure = FailureReason::None;
  uint32_t hostUniq = 0;
  uint32_t sessionPackets = 0;
  PPPOE_PEER peer{};
  PppLink link;

 private:
  enum class Step : uint8_t {
    None,
    LcpOpening,
    ChapSuccess,
    ChapPeerIpcp,
    PapPeerIpcp,
    Ipcp,
    Done
  };

  void PPPOE_ReceiveDiscovery(const PPPOE_FRAME& frame);
  void PPPOE_ReceivePADO(const PPPOE_FRAME& frame, const DISCOVERY_TAGS& tags);
  void PPPOE_ReceivePADS(const PPPOE_FRAME& frame, const DISCOVERY_TAGS& tags);
  void PPPOE_ReceivePADT(const PPPOE_FRAME& frame);
  void PPPOE_ReceiveSession(const PPPOE_FRAME& frame);
  bool HostUniqMatches(ByteView value) const;
  bool ServiceNameMatches(ByteView name) const;
  void SendPadi();
  void SendPadr();
  void SendPadt(uint16_t sessionId);

  void AdvanceSession();
  bool AdvanceStep();
  void StepLcpOpening();
  void StepChapSuccess();
  void StepPeerIpcp();
  void StepIpcp();
  bool LinkLost(FailureReason reason, const char* line);
  void Enter(Step step);
  void BeginIpcp();
  void Finish(EFI_STATUS status, FailureReason reason, const char* line);

  PppoePort& port_;
  PPPOE_CONFIG& config_;
  Bytes serviceName_;
  std::optional<Bytes> acName_;
  std::optional<Bytes> acCookie_;
  Step step_ = Step::None;
  uint32_t stepTicks_ = 0;
  std::optional<EFI_STATUS> sessionResult_;
};

}  // namespace qx
