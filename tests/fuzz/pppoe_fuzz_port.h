// The port that the PPPoE and PPP fuzzers give the client: it only checks that every frame the
// client answers with stays within an Ethernet frame.
#pragma once

#include <cstdlib>

#include "update/net/pppoe_client.h"

namespace qx {

class FuzzPort final : public PppoePort {
 public:
  EFI_STATUS SendFrame(ByteView frame) override {
    constexpr size_t kLargestFrame = kEthernetHeaderSize + kPppoeHeaderSize + 2 + kPppoeMru;
    if (frame.size() < kPppoeFrameHeaderSize || frame.size() > kLargestFrame) std::abort();
    return EFI_SUCCESS;
  }
  EFI_STATUS ReceiveEtherType(uint16_t) override { return EFI_SUCCESS; }
  uint32_t NewMagicNumber() override { return ++magic_; }
  void Debug(std::string) override {}

 private:
  uint32_t magic_ = 0;
};

}  // namespace qx
