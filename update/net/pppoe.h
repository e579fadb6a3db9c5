// PPPoE and the PPP link over the firmware's Managed Network protocol: the members PPPOEInit,
// Discovery, Session and Stop of TELV_PPPOE_PROTOCOL. Once the link is up its addresses are
// published as TELV_PPPOE_SESSION_DATA for the board's module that carries IP over the session.
//
// What they open is opened for the image in the table's ImageHandle. Discovery and Session wait
// for frames and timers, so they are called below TPL_CALLBACK; above it they fail at once.
#pragma once

#include "uefi/base.h"
#include "update/net/pppoe_config.h"

struct TELV_PPPOE_PROTOCOL;

namespace qx {

// Owned by the caller once PPPOEInit has made it; it points to the caller's PPPOE_CONFIG.
struct PPPOE_SERVICE;

EFI_STATUS EFIAPI PPPOEInit(TELV_PPPOE_PROTOCOL* self, EFI_HANDLE controller,
                            PPPOE_SERVICE** service, PPPOE_CONFIG* config);
EFI_STATUS EFIAPI PPPOE_Discovery(TELV_PPPOE_PROTOCOL* self, PPPOE_SERVICE* service);
EFI_STATUS EFIAPI PPPOE_Session(TELV_PPPOE_PROTOCOL* self, PPPOE_SERVICE* service,
                                EFI_IPv4_ADDRESS* localAddress, EFI_IPv4_ADDRESS* dnsAddress);
// Ends the session (LCP's Terminate-Request and PADT), its timer and its receive, and lets the
// service's MNP and IP4 children go. The record stays published with its active byte 0.
EFI_STATUS EFIAPI PPPOE_Stop(TELV_PPPOE_PROTOCOL* self, PPPOE_SERVICE* service);

}  // namespace qx
