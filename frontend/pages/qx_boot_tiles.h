// The boot-priority tiles of the QX Mode page: one tile for each boot option of the cached
// "BootOrder" that is neither hidden nor disabled, each carrying its own option number. The user
// drags them into a new order; that order is merged into "BootOrder" so that the entries without
// a tile keep their places, and it is kept as the edited order until it reaches the cache (on
// leaving the page or saving) or the changes are discarded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/boot/boot_option.h"
#include "frontend/ui_node.h"

namespace qx {

// The record of a tile: its text is the option's name.
struct QX_BOOT_TILE : UI_ITEM_DATA {
  uint16_t optionNumber = 0;
};

// The order's entries that get a tile, in their order.
std::vector<uint16_t> BootTileNumbers(std::span<const uint16_t> bootOrder);

// The name on the option's tile.
std::u16string BootTileName(const BOOT_OPTION& option);

// `tiles` in the places of `bootOrder` that hold a tile's number; every other entry stays where it
// is. Numbers of `tiles` that the order lacks, and repeats, are left out.
std::vector<uint16_t> MergeTileOrder(std::span<const uint16_t> bootOrder,
                                     std::span<const uint16_t> tiles);

// The tiles' device classes, which choose their node ids and icons.
UiNodeId BootTileNode(uint16_t optionNumber);

// Adds a tile for every option of the cached "BootOrder" under `list`, freeing the previous ones.
void BuildBootPriorityItems(UI_NODE& list);
void FreeBootPriorityItems(UI_NODE& list);

// The list reported a dragged order: it is merged into a copy of the cached "BootOrder".
void KeepDraggedBootOrder(std::span<const uint16_t> tiles);
// The edited order, if there is one.
const std::optional<std::vector<uint16_t>>& EditedBootOrder();
// Copies the edited order into the cached "BootOrder" when their sizes agree, and drops it.
void WriteBootOrderFromPanel();
// Drops the edited order: the changes were discarded or the defaults loaded.
void ForgetEditedBootOrder();

}  // namespace qx
