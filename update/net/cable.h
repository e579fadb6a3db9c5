// The cable helper: an address for the link from the firmware's DHCP4 driver. Each Start makes,
// uses and ends its own DHCP4 child; only the address data that it hands back remains.
#pragma once

#include "update/net/helper_protocols.h"

namespace qx::net {

EFI_STATUS EFIAPI Cable_DeviceHandle(TELV_CABLE_PROTOCOL* self, size_t* count,
                                     EFI_HANDLE** handles);

// Fills `ipConfig` with the lease: station address, mask and one default route through the
// router, in a new pool entry. Succeeds only when the exchange has reached Bound; EFI_TIMEOUT
// when it has not ended after about ten seconds.
EFI_STATUS EFIAPI Cable_Init(TELV_CABLE_PROTOCOL* self, EFI_HANDLE controller,
                             EFI_IP4_IPCONFIG_DATA* ipConfig);

EFI_STATUS EFIAPI Cable_Reserved(TELV_CABLE_PROTOCOL* self);

}  // namespace qx::net
