// What the PPPoE client and its PPP link are given: the caller's account record, the addresses
// of the session, and the port through which they reach the network card, the clock and the
// debug output. Host tests and fuzzers give their own port, so they run the code that ships.
#pragma once

#include <string>

#include "runtime/bytes.h"
#include "runtime/format.h"
#include "update/net/pppoe_frame.h"

namespace qx {

inline constexpr size_t kLoginTextSize = 41;
// Name and password are at most this long; the PAP request keeps no more of either.
inline constexpr size_t kLoginTextLimit = 32;
inline constexpr uint16_t kPppoeMru = 1492;
inline constexpr uint16_t kLcpRequestLength = 14;

// Built zeroed by the updater, which fills the two texts; PPPOEInit fills the rest. It lives as
// long as the service that points to it.
struct PPPOE_CONFIG {
  uint32_t RetryCount;
  uint16_t Protocol;  // PPP protocol of the current negotiation step
  uint16_t RequestLength;
  uint16_t MRU;
  uint8_t SendAccm;
  uint8_t SendMru;
  uint8_t LoginNameLength;
  uint8_t PasswordLength;
  char Login_Name[kLoginTextSize];
  char Login_Password[kLoginTextSize];
  uint8_t RequestedAddress[4];
  uint8_t RequestedPrimaryDns[4];
  uint8_t RequestedSecondaryDns[4];
};

// The two ends of the session.
struct PPPOE_PEER {
  MacAddress ServerMac;
  MacAddress ClientMac;
  uint16_t SessionId;
};

class PppoePort {
 public:
  // One whole Ethernet frame, header included.
  virtual EFI_STATUS SendFrame(ByteView frame) = 0;
  // From now on only frames of this ethertype arrive.
  virtual EFI_STATUS ReceiveEtherType(uint16_t etherType) = 0;
  virtual uint32_t NewMagicNumber() = 0;
  // One line of diagnostics. Never a secret.
  virtual void Debug(std::string line) = 0;

  template <typename... Arguments>
  void Print(std::string_view format, const Arguments&... arguments) {
    Debug(FormatAscii(format, arguments...));
  }

 protected:
  ~PppoePort() = default;
};

}  // namespace qx
