#include "frontend/popups/boot_order_popup.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "core/boot/boot_option.h"
#include "frontend/bound_events.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/boot_option_class.h"
#include "frontend/popups/boot_popup_entries.h"
#include "frontend/popups/boot_popup_look.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/save_and_exit_box.h"
#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"
#include "runtime/load_option.h"

namespace qx {

std::optional<std::vector<uint16_t>> gBootOrderPopupOrder;

namespace {

enum : UiTableId {
  kRootRow = 50,
  kShadeRow = 51,
  kCloseRow = 52,
  kTitleRow = 53,
  kTabsRow = 54,
  kTabRow = 55,
  kListRow = 56,
  kBandRow = 57,
};
enum : UiNodeId {
  kRootNode = 65536,
  kShadeNode = 65537,
  kCloseNode = 65538,
  kTitleNode = 65539,
  kTabsNode = 65540,
  kTabNode = 65541,
  kListNode = 65542,
  kDiskNode = 65543,
  kUsbNode = 65544,
  kBandNode = 65545,
  kCdRomNode = 65546,
  kFloppyNode = 65547,
};

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::BootOrderRoot,
     .reportsEvents = true},
    ImageRow(kRootRow, kShadeRow, kShadeNode),
    ImageRow(kRootRow, kBandRow, kBandNode),
    LabelRow(kRootRow, kTitleRow, kTitleNode, UI_ROLE::PopupText, StringId::BootPopupTitle),
    {.widget = WIDGET_TYPE::VerticalListContainer,
     .parent = kRootRow,
     .own = kTabsRow,
     .node = kTabsNode,
     .role = UI_ROLE::BootOrderTabs},
    LabelRow(kTabsRow, kTabRow, kTabNode, UI_ROLE::PopupText, StringId::BootOrderTitle),
    {.valueKind = VALUE_KIND::Tiles,
     .widget = WIDGET_TYPE::StackContainer,
     .parent = kRootRow,
     .own = kListRow,
     .node = kListNode,
     .role = UI_ROLE::BootOrderList,
     .reportsEvents = true},
    // Last, so that the list has the first focus.
    ButtonRow(kRootRow, kCloseRow, kCloseNode, UI_ROLE::BootOrderClose, BootOrderCloseButton,
              StringId::ClosePopup),
};

constexpr size_t kListIndex = static_cast<size_t>(
    std::ranges::find(kRows, kListRow, &LAYOUT_TABLE_ROW::own) - std::begin(kRows));

using namespace boot_popup_look;

constexpr int kTabWidth = 150;
constexpr int kClassIconSize = 20;
constexpr int kListX = kColumnX + kTabWidth + 16;
constexpr int kListWidth = kColumnX + kColumnWidth - kListX;

constexpr auto kTabsStyle =
    Style(PROPERTY_RECORD{X, kColumnX}, PROPERTY_RECORD{Y, kBodyY},
          PROPERTY_RECORD{Width, kTabWidth}, PROPERTY_RECORD{Height, kEntryHeight});
// The one tab, marked as chosen.
constexpr auto kTabStyle = Join(
    theme::look::kLabel,
    Style(PROPERTY_RECORD{Width, kTabWidth}, PROPERTY_RECORD{Height, kEntryHeight},
          PROPERTY_RECORD{TextColor, theme::kAccent},
          PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
          PROPERTY_RECORD{Background, theme::kFill}, PROPERTY_RECORD{InsetX, theme::kTextInset}));
constexpr auto kListStyle = Style(
    PROPERTY_RECORD{X, kListX}, PROPERTY_RECORD{Y, kBodyY}, PROPERTY_RECORD{Width, kListWidth},
    PROPERTY_RECORD{Height, kBodyHeight}, PROPERTY_RECORD{Direction, Orientation::Vertical},
    PROPERTY_RECORD{Gap, theme::kGap}, PROPERTY_RECORD{InputEnabled, true});

constexpr auto TileWith(PictureId icon) {
  return Join(
      EntryOf(kListWidth),
      Style(PROPERTY_RECORD{Icon, icon}, PROPERTY_RECORD{FocusIcon, icon},
            PROPERTY_RECORD{HoverIcon, icon}, PROPERTY_RECORD{HoverFocusIcon, icon},
            PROPERTY_RECORD{IconPosition, IconPlace::Left},
            PROPERTY_RECORD{IconSize, kClassIconSize}, PROPERTY_RECORD{InsetX, theme::kGap}));
}
constexpr auto kDiskStyle = TileWith(PictureId::BootClassDisk);
constexpr auto kUsbStyle = TileWith(PictureId::BootClassUsb);
constexpr auto kCdRomStyle = TileWith(PictureId::BootClassCdRom);
constexpr auto kFloppyStyle = TileWith(PictureId::BootClassFloppy);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kScreen},  {kShadeNode, kShade},      {kBandNode, kBoxBand},
    {kCloseNode, kClose},  {kTitleNode, kTitle},      {kTabsNode, kTabsStyle},
    {kTabNode, kTabStyle}, {kListNode, kListStyle},   {kDiskNode, kDiskStyle},
    {kUsbNode, kUsbStyle}, {kCdRomNode, kCdRomStyle}, {kFloppyNode, kFloppyStyle},
};

// The added nodes outlive the tree, which unlinks them when it is freed.
std::deque<UI_NODE> gTiles;
UiNodeBlock gBootOrderPopup;
// The option numbers of the tiles, as "BootOrder" gave them.
std::vector<uint16_t> gShownOrder;

void DropTiles(UI_NODE& list) {
  DropBootPopupEntries(gTiles, list);
  gShownOrder.clear();
}

void AddTile(UI_NODE& list, uint16_t optionNumber) {
  auto record = std::make_unique<BOOT_ORDER_ITEM_DATA>();
  record->optionNumber = optionNumber;
  AddBootPopupEntry(gTiles, list, BootOrderItemNodeId(optionNumber), UI_ROLE::BootOrderItem,
                    std::move(record));
  gShownOrder.push_back(optionNumber);
}

// An entry without a record shows an empty name.
std::optional<WidgetValue> TileName(UI_NODE_BINDING& binding) {
  const BOOT_OPTION* option = FindBootOption(binding.ItemAs<BOOT_ORDER_ITEM_DATA>()->optionNumber);
  return WidgetValue(option ? GetBootOptionDisplayName(*option) : std::u16string());
}

std::optional<WidgetValue> ListValue(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(TileOrder(gShownOrder));
}

// The report holds the tiles' option numbers; it counts only when it names each of them once.
bool OnListEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::Activate) return false;
  const std::span<const uint16_t> order = value.Order();
  if (order.size() == gShownOrder.size() && std::ranges::is_permutation(order, gShownOrder)) {
    gBootOrderPopupOrder.emplace(order.begin(), order.end());
  }
  ActivateItem(binding);
  return true;
}

// Esc, which no tile takes, asks as the close mark does.
constexpr RoleEventHandler OnRootEvent = CloseOnCancel<BootOrderCloseButton>;

constexpr ROLE_HANDLERS kBootOrderRoles[] = {
    {UI_ROLE::BootOrderItem, UI_ROLE::BootOrderItem, TileName},
    {UI_ROLE::BootOrderList, UI_ROLE::BootOrderList, ListValue, nullptr, OnListEvent},
    {UI_ROLE::BootOrderRoot, UI_ROLE::BootOrderRoot, nullptr, nullptr, OnRootEvent},
};

}  // namespace

UiNodeId BootOrderItemNodeId(uint16_t optionNumber) {
  switch (ClassifyBootOption(optionNumber)) {
    case BOOT_OPTION_CLASS::Floppy: return kFloppyNode;
    case BOOT_OPTION_CLASS::CdRom: return kCdRomNode;
    case BOOT_OPTION_CLASS::Usb: return kUsbNode;
    case BOOT_OPTION_CLASS::HardDisk: return kDiskNode;
  }
  return kDiskNode;
}

void BuildBootOrderPopup() {
  RegisterRoleHandlers(kBootOrderRoles);
  if (gBootOrderPopup) DropTiles(gBootOrderPopup[kListIndex]);
  RebuildPopupTree(gBootOrderPopup, kRows, kStyles);
  if (!gBootOrderPopup) return;
  BuildBootOrderItems();
  ApplyStyleTable(gBootOrderPopup.Root(), kStyles);
}

EFI_STATUS BuildBootOrderItems() {
  if (!gBootOrderPopup) return EFI_NOT_READY;
  UI_NODE& list = gBootOrderPopup[kListIndex];
  DropTiles(list);
  gBootOrderPopupOrder.reset();
  const bool stored = static_cast<bool>(ReadVariableAllocated(kBootOrderVariable));
  if (stored) {
    for (const uint16_t number : ReadOptionOrder(kBootOrderVariable)) AddTile(list, number);
  }
  // Tiles of a popup that has been shown are made at its next showing.
  ApplyStyleTable(list, kStyles);
  if (list.widget) RaiseDirtyLevel(list, UI_DIRTY_LEVEL::Rebuild);
  return stored ? EFI_SUCCESS : EFI_NOT_FOUND;
}

std::optional<std::vector<uint16_t>> TakeEditedBootOrder() {
  return std::exchange(gBootOrderPopupOrder, std::nullopt);
}

UI_NODE* BootOrderPopupRoot() {
  return gBootOrderPopup ? &gBootOrderPopup.Root() : nullptr;
}

void ShowBootOrderPopup() {
  if (gBootOrderPopup) ShowUiPage(&gBootOrderPopup.Root(), nullptr);
}

void BootOrderCloseButton(UI_NODE_BINDING& /*binding*/) {
  ShowSaveAndExitBox(UI_COMMAND::SaveBootOrder);
}

}  // namespace qx
