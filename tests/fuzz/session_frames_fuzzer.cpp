// Frames that reach the board's PPPoE carrier from the wire, and ARP requests from the stack. An
// unwrapped packet must lie inside its frame, and wrapping it again must give the frame back.

#include <cstring>

#include "board/network/session_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TELV_PPPOE_SESSION_DATA session{.Active = 1,
                                  .ClientMac = {0x52, 0x54, 0, 0x12, 0x34, 0x56},
                                  .ServerMac = {2, 0, 0, 0, 0x0A, 0xC0},
                                  .EtherType = qx::kEtherTypePppoeSession,
                                  .VersionType = 0x11,
                                  .SessionId = {0, 0x42},
                                  .PppProtocol = 0x0021};
  const qx::ByteView frame(data, size);
  if (const auto packet = qx::UnwrapIpv4(session, frame)) {
    if (packet->data() < data || packet->data() + packet->size() > data + size) __builtin_trap();
    if (const auto again = qx::WrapIpv4(session, *packet)) {
      const size_t whole = again->size();
      if (whole > size || std::memcmp(again->data() + 12, data + 12, whole - 12) != 0) {
        __builtin_trap();
      }
    }
  }
  if (size > qx::kEthernetHeaderSize)
    qx::AnswerArp(session, frame.subspan(qx::kEthernetHeaderSize));
  return 0;
}
