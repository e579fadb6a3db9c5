// A loader that brings a PPPoE link up with the network client, reports each step on the debug
// console and ends the link. It then waits for a key, so that the emulator goes on sending what
// the card still holds until the test has seen it. The account is the two lines of
// "\pppoe-account" on the drive it was started from.

#include <cstring>

#include "network_start.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/board/pppoe_session_data.h"
#include "uefi/service_binding.h"
#include "uefi/simple_text_input.h"
#include "update/net/helper_protocols.h"
#include "update/net/pppoe.h"

namespace qx {
namespace {

EFI_STATUS RunLink(EFI_HANDLE controller, PPPOE_CONFIG& config) {
  PPPOE_SERVICE* service = nullptr;
  TELV_PPPOE_PROTOCOL* pppoe = &net::gTelvPppoe;
  EFI_STATUS status = pppoe->PPPOEInit(pppoe, controller, &service, &config);
  DebugPrint("pppoe_link: init %r\n", status);
  if (EFI_ERROR(status)) return status;
  status = pppoe->Discovery(pppoe, service);
  DebugPrint("pppoe_link: discovery %r\n", status);
  if (!EFI_ERROR(status)) {
    EFI_IPv4_ADDRESS local{}, dns{};
    status = pppoe->Session(pppoe, service, &local, &dns);
    DebugPrint("pppoe_link: session %r %d.%d.%d.%d dns %d.%d.%d.%d\n", status, local.Addr[0],
               local.Addr[1], local.Addr[2], local.Addr[3], dns.Addr[0], dns.Addr[1], dns.Addr[2],
               dns.Addr[3]);
    const auto* data = LocateProtocol<TELV_PPPOE_SESSION_DATA>();
    DebugPrint("pppoe_link: published %d\n", data ? data->Active : 0xFF);
  }
  DebugPrint("pppoe_link: stop %r\n", pppoe->Stop(pppoe, service));
  if (const auto* data = LocateProtocol<TELV_PPPOE_SESSION_DATA>()) {
    DebugPrint("pppoe_link: still published %d\n", data->Active);
  }
  return status;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  net::gTelvPppoe.ImageHandle = image;
  PPPOE_CONFIG config{};
  if (!ReadAccount(image, config)) DebugPrint("pppoe_link: no account\n");
  ConnectEverything();
  const auto cards = LocateHandles(EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID);
  DebugPrint("pppoe_link: %d cards\n", cards.size());
  if (!cards.empty()) RunLink(cards.front(), config);
  std::memset(&config, 0, sizeof config);
  DebugPrint("pppoe_link: done\n");
  size_t index = 0;
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
