/*
 * Turns the cached "BootOrder" into list tiles and carries a dragged order back into that
 * variable. BuildBootPriorityItems reads the cache, filters it through TileOption and links nodes
 * held in gTiles under the caller's list. A drag lands in KeepDraggedBootOrder, which merges the
 * tile numbers into a copy of the cached order and holds the result in gTiles.edited. The cache
 * itself changes in WriteBootOrderFromPanel, so tiles rebuilt before that call show the order from
 * before the drag.
 */
#include "frontend/pages/qx_boot_tiles.h"

#include <algorithm>
#include <deque>

#include "core/boot/boot_option.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/pages/qx_mode_styles.h"
#include "frontend/ui_passes.h"
#include "runtime/bytes.h"
#include "uefi/legacy_bios.h"

namespace qx {
namespace {

// An order entry that names no option.
constexpr uint16_t kNoOption = 0xFFFF;

// Device-path node kinds that tell the devices apart.
constexpr uint8_t kMessagingPath = 3;
constexpr uint8_t kMediaPath = 4;
constexpr uint8_t kUsbNode = 5;
constexpr uint8_t kMacNode = 11;
constexpr uint8_t kCdRomNode = 2;
constexpr uint8_t kFirmwareFileNode = 6;

enum BootTileClass : size_t {
  kClassFloppy = 1,
  kClassDisk = 2,
  kClassCdRom = 3,
  kClassNetwork = 4,
  kClassUsb = 5,
  kClassShell = 6,
};

bool Contains(std::span<const uint16_t> order, uint16_t number) {
  return std::ranges::find(order, number) != order.end();
}

// The nodes sit in a deque because the list links them by address, and emplace_back on a deque
// leaves earlier elements where they are.
struct BOOT_TILES {
  std::deque<UI_NODE> nodes;
  std::optional<std::vector<uint16_t>> edited;
};
BOOT_TILES gTiles;

const BOOT_OPTION* TileOption(uint16_t number) {
  if (number == kNoOption || number == gUnusedBootNumber) return nullptr;
  const BOOT_OPTION* option = FindBootOption(number);
  return option && option->Active() && !option->Hidden() ? option : nullptr;
}

size_t LegacyClass(const BOOT_OPTION& option) {
  switch (option.BbsDeviceType()) {
    case BBS_FLOPPY: return kClassFloppy;
    case BBS_CDROM: return kClassCdRom;
    case BBS_USB: return kClassUsb;
    default: return kClassDisk;
  }
}

// The first matching node wins, so the order of the tests counts: a path with both a CD-ROM and a
// USB node gives class 3, not 5. A path with none of the four nodes counts as a disk.
size_t DeviceClass(const BOOT_OPTION& option) {
  if (option.IsLegacy()) return LegacyClass(option);
  const DevicePath& path = option.devicePath;
  if (path.FindNode(kMediaPath, kCdRomNode)) return kClassCdRom;
  if (path.FindNode(kMessagingPath, kUsbNode)) return kClassUsb;
  if (path.FindNode(kMessagingPath, kMacNode)) return kClassNetwork;
  if (path.FindNode(kMediaPath, kFirmwareFileNode)) return kClassShell;
  return kClassDisk;
}

std::vector<uint16_t> CachedBootOrder() {
  if (variable_index::kBootOrder >= gVariableCache.size()) return {};
  return ElementsFrom<uint16_t>(GetCachedSetupVariable(variable_index::kBootOrder));
}

UI_NODE& AddTile(UI_NODE& list, const BOOT_OPTION& option) {
  UI_NODE& node = gTiles.nodes.emplace_back();
  node.widgetType = WIDGET_TYPE::PushButton;
  node.valueKind = VALUE_KIND::Text;
  node.id = BootTileNode(option.number);
  node.dirty = UI_DIRTY_LEVEL::Display;
  node.reportsEvents = true;
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = UI_ROLE::QxBootTile;
  auto item = std::make_unique<QX_BOOT_TILE>();
  item->optionNumber = option.number;
  binding->item = std::move(item);
  node.binding.Own(std::move(binding));
  AppendUiNodeChild(list, node);
  return node;
}

}  // namespace

std::vector<uint16_t> BootTileNumbers(std::span<const uint16_t> bootOrder) {
  std::vector<uint16_t> numbers;
  for (const uint16_t number : bootOrder) {
    if (TileOption(number) && !Contains(numbers, number)) numbers.push_back(number);
  }
  return numbers;
}

// Walks the order and, at the first occurrence of a number that has a tile, puts the next tile
// number there. With order {1, 2, 3, 4} and tiles {4, 1}, entry 1 becomes 4, entries 2 and 3 stay,
// and entry 4 becomes 1: {4, 2, 3, 1}.
std::vector<uint16_t> MergeTileOrder(std::span<const uint16_t> bootOrder,
                                     std::span<const uint16_t> tiles) {
  std::vector<uint16_t> moving;
  for (const uint16_t number : tiles) {
    if (Contains(bootOrder, number) && !Contains(moving, number)) moving.push_back(number);
  }
  std::vector<uint16_t> merged(bootOrder.begin(), bootOrder.end());
  std::vector<uint16_t> placed;
  auto next = moving.begin();
  for (uint16_t& entry : merged) {
    if (next == moving.end()) break;
    if (!Contains(moving, entry) || Contains(placed, entry)) continue;
    // The old number is noted before it is overwritten, so a repeat of it further on keeps its
    // place and `next` advances once per distinct number.
    placed.push_back(entry);
    entry = *next++;
  }
  return merged;
}

std::u16string BootTileName(const BOOT_OPTION& option) {
  std::u16string name = GetBootOptionDisplayName(option);
  // The drive's details are in the storage list; the tile keeps to the option's own name.
  if (const size_t details = name.rfind(u" (");
      option.hasDriveDetails && details != 0 && details != std::u16string::npos) {
    name.resize(details);
  }
  return name;
}

UiNodeId BootTileNode(uint16_t optionNumber) {
  const BOOT_OPTION* option = FindBootOption(optionNumber);
  const size_t deviceClass = option ? DeviceClass(*option) : 0;
  return qx_page::kFirstBootTile +
         static_cast<UiNodeId>(std::min(deviceClass, qx_page::kBootTileClasses - 1));
}

// Widgets are detached and children unlinked while the nodes still exist; clearing the deque first
// would leave the list with dangling links.
void FreeBootPriorityItems(UI_NODE& list) {
  DetachUiNodeWidgets(list);
  while (UI_NODE* child = list.firstChild) RemoveUiNodeChild(list, *child);
  gTiles.nodes.clear();
}

void BuildBootPriorityItems(UI_NODE& list) {
  FreeBootPriorityItems(list);
  for (const uint16_t number : BootTileNumbers(CachedBootOrder())) {
    if (const BOOT_OPTION* option = TileOption(number)) AddTile(list, *option);
  }
  ApplyStyleTable(list, QxModeStyles());
  RaiseDirtyLevel(list, UI_DIRTY_LEVEL::Rebuild);
}

// Starts from the cached order each time, so a later drag replaces the earlier edit rather than
// adding to it.
void KeepDraggedBootOrder(std::span<const uint16_t> tiles) {
  const std::vector<uint16_t> order = CachedBootOrder();
  if (order.empty()) return;
  gTiles.edited = MergeTileOrder(order, tiles);
}

const std::optional<std::vector<uint16_t>>& EditedBootOrder() {
  return gTiles.edited;
}

void WriteBootOrderFromPanel() {
  if (!gTiles.edited) return;
  const std::vector<uint16_t> order = CachedBootOrder();
  // If the cached order changed length after the drag, the edit no longer fits it and is dropped
  // unwritten.
  if (order.size() == gTiles.edited->size()) {
    CacheEntry(gVariableCache, variable_index::kBootOrder) =
        CopyOf(BytesOfElements(*gTiles.edited));
  }
  gTiles.edited.reset();
}

void ForgetEditedBootOrder() {
  gTiles.edited.reset();
}

}  // namespace qx
