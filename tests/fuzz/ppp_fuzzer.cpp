// PPP packets of a concentrator, in any state of LCP and IPCP: records of the two states, a
// 16-bit length and the session payload.

#include "runtime/byte_reader.h"
#include "tests/fuzz/pppoe_fuzz_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint8_t kStates = 10;
  qx::FuzzPort port;
  qx::PPPOE_CONFIG config{.MRU = qx::kPppoeMru, .Login_Name = "user", .Login_Password = "pw"};
  qx::PPPOE_PEER peer{};
  qx::PppLink link(port, peer, config);
  link.BeginLink();
  for (qx::ByteReader in({data, size}); in.Ok() && !in.AtEnd();) {
    link.lcp.State = static_cast<qx::PppState>(in.U8() % kStates);
    link.ipcp.State = static_cast<qx::PppState>(in.U8() % kStates);
    link.PPP_DispatchPacket(in.Bytes(in.BigU16()));
    link.CheckPppOutput(qx::PppCode::ConfigureRequest);
  }
  return 0;
}
