// The older IP4 Config protocol on each card that the board offers, which the updater's
// fixed-address road counts. The platform's IPv4 driver speaks only its successor, IP4 Config2,
// so the stand-in answers from the Config2 protocol on the same handle.
#pragma once

#include "uefi/ip4_config.h"

namespace qx {

struct IP4_CONFIG_STAND_IN {
  EFI_IP4_CONFIG_PROTOCOL protocol;  // first, so that a call finds its record
  EFI_HANDLE handle;                 // the card's, where Config2 appears once IPv4 is bound
  EFI_EVENT reconfigure;
  bool started;
};

// A stand-in for the card on `handle`, not yet started.
IP4_CONFIG_STAND_IN NewIp4ConfigStandIn(EFI_HANDLE handle);

// Stops a started stand-in before its handle goes.
void StopIp4ConfigStandIn(IP4_CONFIG_STAND_IN& standIn);

}  // namespace qx
