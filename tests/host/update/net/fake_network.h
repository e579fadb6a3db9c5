// A network card's DHCP4, UDP4 and TCP4 services on the in-memory firmware, with peers that a
// test scripts. Time passes in each child's Poll, as it would while frames come and go.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "runtime/bytes.h"
#include "uefi/dhcp4.h"
#include "uefi/service_binding.h"
#include "uefi/tcp4.h"
#include "uefi/udp4.h"

namespace qx::fake {

inline constexpr uint64_t kPollMicroseconds = 1000;

// A DHCP server as the child sees it.
struct DhcpPeer {
  EFI_DHCP4_STATE initialState = Dhcp4Init;
  std::optional<uint64_t> answerAfter;  // Microseconds after Start; none for a silent server.
  EFI_DHCP4_STATE stateAfterAnswer = Dhcp4Bound;
  EFI_IPv4_ADDRESS client{192, 168, 77, 20}, mask{255, 255, 255, 0}, router{192, 168, 77, 1};

  int configured = 0, started = 0, stopped = 0;
  Bytes requestedOptions;  // Those of the Parameter Request List that Configure was given.
};

// A TCP server: for each request that arrives, the segments of its response. An empty response
// leaves the server silent; `closeAfter` has it close the connection once that one is sent. A
// transmission completes in the next Poll, as it does once the peer has acknowledged it.
struct HttpPeer {
  std::deque<std::vector<Bytes>> responses;
  bool closeAfter = false;
  std::vector<std::string> requests;
};

// A resolver: answers a query, or stays silent when the function gives nothing.
struct DnsPeer {
  std::function<std::optional<Bytes>(ByteView query)> answer;
  std::vector<Bytes> queries;
  EFI_UDP4_CONFIG_DATA config{};
};

// A controller with the three service bindings; the peers live as long as the firmware.
struct NetworkCard {
  EFI_HANDLE controller = nullptr;
  DhcpPeer dhcp;
  HttpPeer http;
  DnsPeer dns;
  int liveChildren = 0;
};

NetworkCard& AddNetworkCard();

}  // namespace qx::fake
