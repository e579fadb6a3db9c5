#include "frontend/popups/boot_menu_list.h"

#include <algorithm>

#include "core/boot/boot_menu.h"
#include "core/strings/hii_strings.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/boot_now.h"
#include "frontend/popups/list_source.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/ui_passes.h"

namespace qx {
namespace {

enum : UiTableId {
  kRootRow = 40960,
  kShadeRow = 40961,
  kBandRow = 40962,
  kColumnRow = 40963,
  kTitleRow = 40964,
  kDividerRow = 40965,
  kListRow = 40967,
  kCancelRow = 40968,
};
enum : UiNodeId {
  kRootNode = 40969,
  kShadeNode = 40970,
  kBandNode = 40971,
  kColumnNode = 40972,
  kTitleNode = 40973,
  kDividerNode = 40974,
  kListNode = 40976,
  kCancelNode = 40977,
};

void CancelBootMenu(UI_NODE_BINDING& binding);

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::BootMenuRoot},
    ImageRow(kRootRow, kShadeRow, kShadeNode),
    ImageRow(kRootRow, kBandRow, kBandNode),
    {.widget = WIDGET_TYPE::FlowContainer,
     .parent = kRootRow,
     .own = kColumnRow,
     .node = kColumnNode},
    LabelRow(kColumnRow, kTitleRow, kTitleNode, UI_ROLE::PopupText, StringId::BootMenuTitle),
    {.widget = WIDGET_TYPE::DividerLine,
     .parent = kColumnRow,
     .own = kDividerRow,
     .node = kDividerNode},
    ChoiceListRow(kColumnRow, kListRow, kListNode, UI_ROLE::PopupList),
    ButtonRow(kRootRow, kCancelRow, kCancelNode, UI_ROLE::PopupText, CancelBootMenu,
              StringId::Cancel),
};

using namespace popup_style;

constexpr int kColumnWidth = 512;
constexpr int kColumnX = (kLayoutWidth - kColumnWidth) / 2;
constexpr int kMenuBandY = 164;
constexpr int kMenuBandHeight = 440;
constexpr int kPadding = kColumnPadding;
constexpr int kListHeight = 300;
constexpr int kCancelY = kMenuBandY + kMenuBandHeight - kButtonHeight - kPadding;

constexpr auto kColumnStyle =
    Style(PROPERTY_RECORD{X, kColumnX}, PROPERTY_RECORD{Y, kMenuBandY + kPadding},
          PROPERTY_RECORD{Width, kColumnWidth},
          PROPERTY_RECORD{Height, kCancelY - kMenuBandY - 2 * kPadding},
          PROPERTY_RECORD{VerticalGap, theme::kGap});
constexpr auto kTitleStyle = ColumnTitle(kColumnWidth);
constexpr auto kDividerStyle = ColumnDivider(kColumnWidth);
constexpr auto kListStyle = ColumnList(kColumnWidth, kListHeight);
constexpr auto kBandStyle = BandAt(kMenuBandY, kMenuBandHeight);
constexpr auto kCancelStyle = ButtonAt(kColumnX + kColumnWidth - kButtonWidth, kCancelY);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kScreen},        {kShadeNode, kShade},        {kBandNode, kBandStyle},
    {kColumnNode, kColumnStyle}, {kTitleNode, kTitleStyle},   {kDividerNode, kDividerStyle},
    {kListNode, kListStyle},     {kCancelNode, kCancelStyle},
};

UiNodeBlock gBootMenu;
BootMenuSkipMap gSkipped{};

std::unique_ptr<UI_ITEM_DATA> MakeRecord(const LAYOUT_TABLE_ROW& row) {
  if (row.own != kListRow) return std::make_unique<UI_ITEM_DATA>();
  auto record = std::make_unique<LIST_SOURCE_RECORD>();
  record->valueCallback = BootMenuLaunchCallback;
  return record;
}

void FillRows(LIST_SOURCE_RECORD& record) {
  gSkipped.fill(0);
  const size_t count = std::min<size_t>(CountBootMenuItems(), kMostBootMenuItems);
  for (size_t item = 0; item < count; ++item) {
    if (IsBootMenuItemDisabled(item)) {
      gSkipped[item] = 1;
    } else {
      record.rows.push_back(GetBootMenuItemName(item).value_or(u""));
    }
  }
}

void CancelBootMenu(UI_NODE_BINDING& /*binding*/) {
  if (gBootMenu) LeavePopup(gBootMenu.Root());
}

}  // namespace

size_t BootMenuItemOfRow(const BootMenuSkipMap& skipped, size_t row) {
  size_t item = row;
  for (size_t i = 0; i < skipped.size() && i <= item; ++i) {
    if (skipped[i]) ++item;
  }
  return item;
}

void BootMenuLaunchCallback(UI_NODE_BINDING& binding, WidgetValue& index) {
  if (static_cast<int64_t>(index.Number()) == kFillListRows) {
    if (LIST_SOURCE_RECORD* record = ListSourceOf(binding)) FillRows(*record);
    return;
  }
  BootMenuItemNow(BootMenuItemOfRow(gSkipped, index.Number()));
}

void BuildBootMenuPopup() {
  RebuildPopupTree(gBootMenu, kRows, kStyles, MakeRecord);
}

UI_NODE* BootMenuPopupRoot() {
  return gBootMenu ? &gBootMenu.Root() : nullptr;
}

void OpenBootMenu() {
  if (CountBootMenuItems() == 0) {
    ShowMessageBoxIds(IdOf(StringId::BootMenuTitle), IdOf(StringId::NoBootableDevices),
                      static_cast<uint8_t>(MESSAGE_BOX_KIND::Ok), nullptr);
    return;
  }
  BuildBootMenuPopup();
  if (gBootMenu) ShowUiPage(&gBootMenu.Root(), nullptr);
}

}  // namespace qx
