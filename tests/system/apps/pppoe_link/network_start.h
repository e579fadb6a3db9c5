// What the network test loaders do first: connect the network cards, and read the PPPoE account
// from the drive that they were started from.
#pragma once

#include "update/net/pppoe_config.h"

namespace qx {

// The boot phase connects no network card by itself, and the platform's network drivers start
// only on the controllers that someone connects.
void ConnectEverything();

// The two lines of "\pppoe-account", a name and a password; false without them or when either is
// too long.
bool ReadAccount(EFI_HANDLE image, PPPOE_CONFIG& config);

}  // namespace qx
