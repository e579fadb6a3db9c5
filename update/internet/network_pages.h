// The pages of the internet road: the update-method popup, and the network page's five parts
// (connection type, PPPoE account, fixed addresses, latest-file notice, status), each a tree of
// its own drawn over the page behind in the popups' look. Only one of them is on the screen at a
// time; it is the current page while it is there, so that the message boxes that it opens come
// back to it. They give INTERNET_VIEW to the flow.
//
// The PPPoE account and password and the sixteen octets of the fixed addresses are edit boxes on
// their pages, tied by their roles to the flow's fields: they show what the flow holds, and each
// commit (Enter, leaving an octet box, or "OK") stores what was typed. The password box shows one
// '*' a character.
#pragma once

#include "frontend/ui_node.h"
#include "resources/string_ids.h"
#include "update/internet/internet_flow.h"

namespace qx {

namespace internet_node {
// The update-method popup.
inline constexpr UiNodeId kMethodRoot = 702501;
inline constexpr UiNodeId kMethodStorage = 702509;
inline constexpr UiNodeId kMethodInternet = 702511;
inline constexpr UiNodeId kMethodNext = 702512;
// The network page's parts and the controls that they focus first.
inline constexpr UiNodeId kConnectionRoot = 702517;
inline constexpr UiNodeId kDhcp = 702522;
inline constexpr UiNodeId kPppoe = 702523;
inline constexpr UiNodeId kFixedIp = 702524;
inline constexpr UiNodeId kConnectionNext = 702525;
inline constexpr UiNodeId kConnectionCancel = 702526;
inline constexpr UiNodeId kPppoeRoot = 702527;
inline constexpr UiNodeId kAccount = 702532;
inline constexpr UiNodeId kPassword = 702534;
inline constexpr UiNodeId kPppoeBack = 702535;
inline constexpr UiNodeId kPppoeOk = 702536;
inline constexpr UiNodeId kFixedRoot = 702537;
// Each address has its label, then four octet boxes with a "." label after each of the first
// three; the first box of the IP address comes first.
inline constexpr UiNodeId kFirstAddress = 702542;
inline constexpr UiNodeId kAddressPitch = 8;
constexpr UiNodeId AddressOctet(size_t address, size_t octet) {
  return kFirstAddress + static_cast<UiNodeId>(kAddressPitch * address + 2 * octet);
}
inline constexpr UiNodeId kFixedBack = 702575;
inline constexpr UiNodeId kFixedOk = 702576;
inline constexpr UiNodeId kLatestRoot = 702577;
inline constexpr UiNodeId kLatestName = 702581;
inline constexpr UiNodeId kDownloading = 702583;
inline constexpr UiNodeId kDownloadOk = 702584;
inline constexpr UiNodeId kLatestCancel = 702585;
inline constexpr UiNodeId kStatusRoot = 702586;
inline constexpr UiNodeId kStatusFirst = 702587;
inline constexpr UiNodeId kStatusSecond = 702588;
inline constexpr UiNodeId kStatusOk = 702589;
}  // namespace internet_node

// Builds the update-method popup anew and shows it over the current page, focused on its first
// button. The flash page opens it only when the board offers the internet road.
void OpenUpdateMethodPopup();

// The flash page's internet button: the flow's ChooseUpdateServer, which builds the network page
// anew.
void RunInternetUpdate();

// A part of the network page as it stands; null before the first build.
UI_NODE* InternetPageRoot(NETWORK_SUB_PAGE page);

// Puts the text of the driver's string `source` under `target` in every language, and shows it
// at once in the node of that id on whichever part of the network page holds it.
void SetUpdatePageText(StringId target, UiNodeId id, StringId source);

// Registers the roles' handlers and gives the flow its view; once, before the first page is shown.
void RegisterInternetPages();

}  // namespace qx
