// The start page: a title and a panel of five buttons (setup, leave, shell, "Boot Order" and
// "BBS Menu") whose order the user may change by dragging. The order is kept in "FPLayoutOrder",
// which the operating system can write too, so a stored order is used only when it names each
// button exactly once.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "frontend/ui_node.h"
#include "runtime/variable.h"

namespace qx {

inline constexpr VariableId kLayoutOrderVariable{u"FPLayoutOrder",
                                                 "4DB88A62-6721-47A0-9082-280B00323594"_guid};

// The rows of the start page's layout table that form the panel, in table order.
std::span<const uint16_t> StartPanelRows();

// The stored order when it names each panel row exactly once; else the rows in table order.
std::vector<uint16_t> ResolvePanelOrder(std::optional<ByteView> stored,
                                        std::span<const uint16_t> panelRows);

// Reads or makes the panel order and builds the page, which UI command 24 shows.
void BuildStartPage();
UI_NODE* StartPageRoot();

// Brings the start page to the front with its own focus, the button last used there (the first
// at the start), and makes it the current page when `makeCurrent`.
void ShowStartPage(bool makeCurrent);

// Writes "FPLayoutOrder" when there is an order, and forgets it. Run when the settings are saved.
void SaveLayoutOrder();

// The panel's buttons.
void StartPageSetupButton(UI_NODE_BINDING& binding);
void StartPageLeaveButton(UI_NODE_BINDING& binding);
void StartPageShellButton(UI_NODE_BINDING& binding);
void StartPageBootOrderButton(UI_NODE_BINDING& binding);
void StartPageBbsMenuButton(UI_NODE_BINDING& binding);

}  // namespace qx
