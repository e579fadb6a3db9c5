#include "update/net/cable.h"

#include <gtest/gtest.h>

#include "fake_network.h"
#include "runtime/services.h"
#include "tests/host/support/firmware.h"

namespace qx::net {
namespace {

constexpr uint64_t kSecond = 1'000'000;

TEST(Cable, ReportsALeaseOnlyWhenBound) {
  const struct {
    const char* what;
    fake::DhcpPeer peer;
    EFI_STATUS status;
    int configured;
  } cases[] = {
      {"already bound", {.initialState = Dhcp4Bound}, EFI_SUCCESS, 0},
      {"bound after two seconds", {.answerAfter = 2 * kSecond}, EFI_SUCCESS, 1},
      {"ended without a lease",
       {.answerAfter = kSecond, .stateAfterAnswer = Dhcp4Init},
       EFI_NO_MAPPING,
       1},
      {"silent server", {}, EFI_TIMEOUT, 1},
  };
  for (const auto& c : cases) {
    fake::NetworkCard& card = fake::AddNetworkCard();
    card.dhcp = c.peer;
    TELV_CABLE_PROTOCOL cable = gTelvCable;
    cable.ImageHandle = gImageHandle;
    const EFI_IP4_ROUTE_TABLE untouched{};
    EFI_IP4_IPCONFIG_DATA config{{9, 9, 9, 9}, {}, 0, nullptr};
    const uint64_t start = fake::MicrosecondsSincePowerOn();
    const size_t events = fake::OpenEventCount();

    EXPECT_EQ(cable.Start(&cable, card.controller, &config), c.status) << c.what;
    const uint64_t took = fake::MicrosecondsSincePowerOn() - start;
    EXPECT_EQ(card.dhcp.configured, c.configured) << c.what;
    EXPECT_EQ(card.liveChildren, 0) << c.what;
    EXPECT_EQ(fake::OpenEventCount(), events) << c.what;
    if (c.status == EFI_SUCCESS) {
      ASSERT_EQ(config.RouteTableSize, 1u) << c.what;
      EXPECT_EQ(config.StationAddress.Addr[3], 20) << c.what;
      EXPECT_EQ(config.SubnetMask.Addr[2], 255) << c.what;
      EXPECT_EQ(config.RouteTable->GatewayAddress.Addr[3], 1) << c.what;
      EXPECT_EQ(CompareMemory(&config.RouteTable->SubnetAddress, &untouched, 8), 0) << c.what;
      gBS->FreePool(config.RouteTable);
    } else {
      EXPECT_EQ(config.StationAddress.Addr[0], 9) << c.what << ": left as it was";
      EXPECT_EQ(config.RouteTable, nullptr) << c.what;
    }
    if (c.configured) {
      EXPECT_EQ(card.dhcp.requestedOptions, (Bytes{1, 3, 6})) << c.what;
    }
    if (c.status == EFI_TIMEOUT) {
      EXPECT_GE(took, 10 * kSecond) << c.what;
      EXPECT_LE(took, 12 * kSecond) << c.what;
    }
  }
}

}  // namespace
}  // namespace qx::net
