// PPPoE frames from anyone on the wire: records of a 16-bit length and a frame, with a timer tick
// after each, so that discovery can reach the session and PPP.

#include "runtime/byte_reader.h"
#include "tests/fuzz/pppoe_fuzz_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::FuzzPort port;
  qx::PPPOE_CONFIG config{.Login_Name = "user", .Login_Password = "password"};
  qx::PppoeClient client(port, config, {0x02, 0, 0, 0, 0, 0x01});
  client.StartDiscovery();
  if (client.StartSession() != EFI_NOT_READY) std::abort();
  for (qx::ByteReader in({data, size}); in.Ok() && !in.AtEnd();) {
    client.ReceiveFrame(in.Bytes(in.BigU16()));
    if (client.state == qx::PppoeState::Session && !client.SessionResult()) client.StartSession();
    client.PPPOE_DiscoveryTimer();
  }
  return 0;
}
