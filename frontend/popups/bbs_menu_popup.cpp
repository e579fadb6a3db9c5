#include "frontend/popups/bbs_menu_popup.h"

#include <algorithm>
#include <deque>

#include "core/boot/boot_popup.h"
#include "core/strings/hii_strings.h"
#include "frontend/bound_events.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/boot_now.h"
#include "frontend/popups/boot_popup_entries.h"
#include "frontend/popups/boot_popup_look.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/save_and_exit_box.h"
#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"

namespace qx {
namespace {

enum : UiTableId {
  kRootRow = 57,
  kShadeRow = 58,
  kCloseRow = 59,
  kTitleRow = 60,
  kListRow = 61,
  kBandRow = 62,
};
enum : UiNodeId {
  kShadeNode = 16,
  kCloseNode = 17,
  kTitleNode = 18,
  kListNode = 19,
  kRootNode = 22,
  kItemNode = 23,
  kBandNode = 24,
};

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::BbsMenuRoot,
     .reportsEvents = true},
    ImageRow(kRootRow, kShadeRow, kShadeNode),
    ImageRow(kRootRow, kBandRow, kBandNode),
    LabelRow(kRootRow, kTitleRow, kTitleNode, UI_ROLE::PopupText, StringId::BbsMenuTitle),
    {.widget = WIDGET_TYPE::VerticalListContainer,
     .parent = kRootRow,
     .own = kListRow,
     .node = kListNode,
     .role = UI_ROLE::BbsMenuList},
    // Last, so that the list has the first focus.
    ButtonRow(kRootRow, kCloseRow, kCloseNode, UI_ROLE::BbsMenuClose, BbsMenuCloseButton,
              StringId::ClosePopup),
};

using namespace boot_popup_look;

constexpr auto kListStyle =
    Style(PROPERTY_RECORD{X, kColumnX}, PROPERTY_RECORD{Y, kBodyY},
          PROPERTY_RECORD{Width, kColumnWidth}, PROPERTY_RECORD{Height, kBodyHeight},
          PROPERTY_RECORD{Gap, theme::kGap}, PROPERTY_RECORD{InputEnabled, true});
constexpr auto kItemStyle = EntryOf(kColumnWidth);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kScreen}, {kShadeNode, kShade},    {kBandNode, kBoxBand},   {kCloseNode, kClose},
    {kTitleNode, kTitle}, {kListNode, kListStyle}, {kItemNode, kItemStyle},
};

constexpr size_t kListIndex = static_cast<size_t>(
    std::ranges::find(kRows, kListRow, &LAYOUT_TABLE_ROW::own) - std::begin(kRows));

// The added nodes outlive the tree, which unlinks them when it is freed.
std::deque<UI_NODE> gItemNodes;
UiNodeBlock gBbsMenu;

void AddItemButton(UI_NODE& list, const BOOT_POPUP_ITEM& item) {
  auto record = std::make_unique<BBS_ITEM_DATA>();
  record->text = AddStringAllLanguages(gOwnHiiHandle, item.name);
  record->menuIndex = static_cast<uint16_t>(item.menuIndex);
  AddBootPopupEntry(gItemNodes, list, kItemNode, UI_ROLE::BbsMenuItem, std::move(record));
}

bool OnItemEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Activate) return false;
  BootMenuItemNow(binding.ItemAs<BBS_ITEM_DATA>()->menuIndex);
  ActivateItem(binding);
  return true;
}

// Esc, which no button takes, asks as the close mark does.
constexpr RoleEventHandler OnRootEvent = CloseOnCancel<BbsMenuCloseButton>;

constexpr ROLE_HANDLERS kBbsMenuRoles[] = {
    {UI_ROLE::BbsMenuItem, UI_ROLE::BbsMenuItem, nullptr, nullptr, OnItemEvent},
    {UI_ROLE::BbsMenuRoot, UI_ROLE::BbsMenuRoot, nullptr, nullptr, OnRootEvent},
};

}  // namespace

void BuildBbsMenuPopup() {
  RegisterRoleHandlers(kBbsMenuRoles);
  if (gBbsMenu) DropBootPopupEntries(gItemNodes, gBbsMenu[kListIndex]);
  RebuildPopupTree(gBbsMenu, kRows, kStyles);
  if (!gBbsMenu) return;
  LoadBootPopupItems();
  UI_NODE& list = gBbsMenu[kListIndex];
  for (const BOOT_POPUP_ITEM& item : gBootPopupItems) AddItemButton(list, item);
  ApplyStyleTable(gBbsMenu.Root(), kStyles);
}

UI_NODE* BbsMenuPopupRoot() {
  return gBbsMenu ? &gBbsMenu.Root() : nullptr;
}

void ShowBbsMenuPopup() {
  if (gBbsMenu) ShowUiPage(&gBbsMenu.Root(), nullptr);
}

void BbsMenuCloseButton(UI_NODE_BINDING& /*binding*/) {
  ShowSaveAndExitBox(UI_COMMAND::ShowStartPage);
}

}  // namespace qx
