#include "frontend/pages/start_page.h"

#include <algorithm>
#include <array>

#include "frontend/bound_events.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/bbs_menu_popup.h"
#include "frontend/popups/boot_order_popup.h"
#include "frontend/role_handlers.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "runtime/byte_reader.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

enum : UiTableId {
  kRootRow = 40,
  kLineRow = 41,
  kPanelRow = 42,
  kVendorRow = 43,
  kTitleRow = 44,
  kSetupRow = 45,
  kLeaveRow = 46,
  kShellRow = 47,
  kBootOrderRow = 48,
  kBbsMenuRow = 49,
};
enum : UiNodeId {
  kRootNode = 256,
  kLineNode = 257,
  kPanelNode = 258,
  kVendorNode = 259,
  kTitleNode = 260,
  kSetupNode = 261,
  kLeaveNode = 262,
  kShellNode = 263,
  kBootOrderNode = 264,
  kBbsMenuNode = 265,
};

constexpr auto kText = VALUE_KIND::Text;

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::StartPageRoot,
     .reportsEvents = true},
    ImageRow(kRootRow, kLineRow, kLineNode),
    {.valueKind = VALUE_KIND::Tiles,
     .widget = WIDGET_TYPE::StackContainer,
     .parent = kRootRow,
     .own = kPanelRow,
     .node = kPanelNode,
     .role = UI_ROLE::StartPagePanel,
     .reportsEvents = true},
    {.text = StringId::StartPageVendorLine,
     .valueKind = kText,
     .widget = WIDGET_TYPE::Label,
     .parent = kRootRow,
     .own = kVendorRow,
     .node = kVendorNode,
     .role = UI_ROLE::PopupText},
    {.text = StringId::StartPageTitle,
     .valueKind = kText,
     .widget = WIDGET_TYPE::Label,
     .parent = kRootRow,
     .own = kTitleRow,
     .node = kTitleNode,
     .role = UI_ROLE::PopupText},
    {.activate = StartPageSetupButton,
     .text = StringId::EnterSetup,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kPanelRow,
     .own = kSetupRow,
     .node = kSetupNode,
     .role = UI_ROLE::StartPageSetup},
    {.activate = StartPageLeaveButton,
     .text = StringId::StartPageLeave,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kPanelRow,
     .own = kLeaveRow,
     .node = kLeaveNode,
     .role = UI_ROLE::StartPageLeave},
    {.activate = StartPageShellButton,
     .text = StringId::StartPageShell,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kPanelRow,
     .own = kShellRow,
     .node = kShellNode,
     .role = UI_ROLE::StartPageShell},
    {.activate = StartPageBootOrderButton,
     .text = StringId::BootOrderTitle,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kPanelRow,
     .own = kBootOrderRow,
     .node = kBootOrderNode,
     .role = UI_ROLE::StartPageBootOrder},
    {.activate = StartPageBbsMenuButton,
     .text = StringId::BbsMenuTitle,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kPanelRow,
     .own = kBbsMenuRow,
     .node = kBbsMenuNode,
     .role = UI_ROLE::StartPageBbsMenu},
};

// The panel rows, found once from the table.
constexpr auto kPanelRows = [] {
  std::array<uint16_t, std::ranges::count(kRows, kPanelRow, &LAYOUT_TABLE_ROW::parent)> rows{};
  size_t next = 0;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].parent == kPanelRow) rows[next++] = static_cast<uint16_t>(i);
  }
  return rows;
}();

using namespace Property;
using theme::Join;
using theme::Style;

constexpr int kTileWidth = 150;
constexpr int kTileHeight = 120;
constexpr int kTileGap = 16;
constexpr int kIconSize = 40;
constexpr int kPanelWidth =
    static_cast<int>(kPanelRows.size()) * (kTileWidth + kTileGap) - kTileGap;
constexpr int kPanelX = (kLayoutWidth - kPanelWidth) / 2;
constexpr int kPanelY = 300;
constexpr int kVendorY = 28;
constexpr int kTitleY = 52;
constexpr int kLineY = kTitleY + theme::kTitleHeight + theme::kGap;
constexpr int kLineHeight = 2;
constexpr int kTextWidth = kLayoutWidth - 2 * theme::kMargin;

constexpr auto kRootStyle =
    Join(theme::look::kPage,
         Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0}, PROPERTY_RECORD{Width, kLayoutWidth},
               PROPERTY_RECORD{Height, kLayoutHeight}));
constexpr auto kLineStyle =
    Style(PROPERTY_RECORD{X, theme::kMargin}, PROPERTY_RECORD{Y, kLineY},
          PROPERTY_RECORD{Width, kTextWidth}, PROPERTY_RECORD{Height, kLineHeight},
          PROPERTY_RECORD{Background, theme::kAccent});
constexpr auto kVendorStyle =
    Join(theme::look::kHelp, Style(PROPERTY_RECORD{X, theme::kMargin}, PROPERTY_RECORD{Y, kVendorY},
                                   PROPERTY_RECORD{Width, kTextWidth},
                                   PROPERTY_RECORD{Height, theme::kRowHeight - 10}));
constexpr auto kTitleStyle =
    Join(theme::look::kTitle,
         Style(PROPERTY_RECORD{X, theme::kMargin}, PROPERTY_RECORD{Y, kTitleY},
               PROPERTY_RECORD{Width, kTextWidth}, PROPERTY_RECORD{Height, theme::kTitleHeight}));
constexpr auto kPanelStyle = Style(
    PROPERTY_RECORD{X, kPanelX}, PROPERTY_RECORD{Y, kPanelY}, PROPERTY_RECORD{Width, kPanelWidth},
    PROPERTY_RECORD{Height, kTileHeight}, PROPERTY_RECORD{Direction, Orientation::Horizontal},
    PROPERTY_RECORD{Gap, kTileGap}, PROPERTY_RECORD{InputEnabled, true});

constexpr auto TileWith(PictureId icon) {
  return Join(
      theme::look::kControl,
      Style(PROPERTY_RECORD{Width, kTileWidth}, PROPERTY_RECORD{Height, kTileHeight},
            PROPERTY_RECORD{TextX, 0}, PROPERTY_RECORD{TextAlignment, Alignment::Centre},
            PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}, PROPERTY_RECORD{Icon, icon},
            PROPERTY_RECORD{FocusIcon, icon}, PROPERTY_RECORD{HoverIcon, icon},
            PROPERTY_RECORD{HoverFocusIcon, icon}, PROPERTY_RECORD{IconPosition, IconPlace::Above},
            PROPERTY_RECORD{IconSize, kIconSize}, PROPERTY_RECORD{TitleWidth, kTileWidth},
            PROPERTY_RECORD{InputEnabled, true}));
}
constexpr auto kSetupStyle = TileWith(PictureId::StartSetup);
constexpr auto kLeaveStyle = TileWith(PictureId::StartLeave);
constexpr auto kShellStyle = TileWith(PictureId::StartShell);
constexpr auto kBootOrderStyle = TileWith(PictureId::StartBootOrder);
constexpr auto kBbsMenuStyle = TileWith(PictureId::StartBbsMenu);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kRootStyle},       {kLineNode, kLineStyle},   {kVendorNode, kVendorStyle},
    {kTitleNode, kTitleStyle},     {kPanelNode, kPanelStyle}, {kSetupNode, kSetupStyle},
    {kLeaveNode, kLeaveStyle},     {kShellNode, kShellStyle}, {kBootOrderNode, kBootOrderStyle},
    {kBbsMenuNode, kBbsMenuStyle},
};

constexpr size_t kPanelIndex = static_cast<size_t>(
    std::ranges::find(kRows, kPanelRow, &LAYOUT_TABLE_ROW::own) - std::begin(kRows));

UiNodeBlock gStartPage;
// The button that had the focus when one was last used.
UI_NODE_BINDING* gStartPageFocus = nullptr;
// The panel's order, as layout-row indices; none once it has been saved.
std::optional<std::vector<uint16_t>> gPanelOrder;

std::vector<uint16_t> ReadPanelOrder() {
  const Result<Bytes> stored = ReadVariableAllocated(kLayoutOrderVariable);
  return ResolvePanelOrder(stored ? std::optional<ByteView>(*stored) : std::nullopt, kPanelRows);
}

// The panel's children, in the order given.
void LinkPanel(UI_NODE& panel, std::span<const uint16_t> order) {
  while (panel.firstChild) RemoveUiNodeChild(panel, *panel.firstChild);
  for (const uint16_t row : order) AppendUiNodeChild(panel, gStartPage[row]);
}

bool IsPanelOrder(std::span<const uint16_t> order) {
  return order.size() == kPanelRows.size() &&
         std::ranges::is_permutation(order, std::span<const uint16_t>(kPanelRows));
}

// The panel's tiles carry their layout rows as ids, so the report is the new order itself.
std::optional<WidgetValue> PanelValue(UI_NODE_BINDING& /*binding*/) {
  if (!gPanelOrder) return std::nullopt;
  return WidgetValue(TileOrder(*gPanelOrder));
}

bool OnPanelEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::Activate) return false;
  if (IsPanelOrder(value.Order())) gPanelOrder.emplace(value.Order().begin(), value.Order().end());
  ActivateItem(binding);
  return true;
}

// The button used last keeps the focus, also when the page comes back as the current page after a
// popup or a boot.
void KeepFocus(UI_NODE_BINDING& binding) {
  gStartPageFocus = &binding;
  if (gStartPage && gCurrentPage == &gStartPage.Root()) gFocusBinding = &binding;
}

constexpr ROLE_HANDLERS kStartPageRoles[] = {
    {UI_ROLE::StartPagePanel, UI_ROLE::StartPagePanel, PanelValue, nullptr, OnPanelEvent},
};

}  // namespace

std::span<const uint16_t> StartPanelRows() {
  return kPanelRows;
}

std::vector<uint16_t> ResolvePanelOrder(std::optional<ByteView> stored,
                                        std::span<const uint16_t> panelRows) {
  std::vector<uint16_t> defaults(panelRows.begin(), panelRows.end());
  if (!stored || stored->size() != panelRows.size() * sizeof(uint16_t)) return defaults;
  ByteReader in(*stored);
  std::vector<uint16_t> order;
  while (in.Remaining() >= sizeof(uint16_t)) order.push_back(in.U16());
  return in.Ok() && std::ranges::is_permutation(order, panelRows) ? order : defaults;
}

void BuildStartPage() {
  RegisterRoleHandlers(kStartPageRoles);
  gPanelOrder = ReadPanelOrder();
  // Setup may be entered again in the same boot; the old page's widgets leave with it.
  if (gStartPage) {
    DetachUiNodeWidgets(gStartPage.Root());
    RemoveStandingPage(gStartPage.Root());
  }
  gStartPageFocus = nullptr;
  gStartPage = BuildLayoutTree(kRows, kStyles);
  if (!gStartPage) return;
  LinkPanel(gStartPage[kPanelIndex], *gPanelOrder);
  AddStandingPage(gStartPage.Root());
}

UI_NODE* StartPageRoot() {
  return gStartPage ? &gStartPage.Root() : nullptr;
}

void ShowStartPage(bool makeCurrent) {
  if (!gStartPage) return;
  UI_NODE& root = gStartPage.Root();
  if (!gStartPageFocus) gStartPageFocus = gStartPage[kPanelIndex].firstChild->Binding();
  if (makeCurrent) {
    gCurrentPage = &root;
    gFocusBinding = gStartPageFocus;
  }
  ShowUiPage(&root, gStartPageFocus);
}

void SaveLayoutOrder() {
  if (!gPanelOrder) return;
  WriteVariable(kLayoutOrderVariable, kStoredRuntimeVariable, BytesOfElements(*gPanelOrder));
  gPanelOrder.reset();
}

void StartPageSetupButton(UI_NODE_BINDING& binding) {
  KeepFocus(binding);
  if (gGuiPages.enterAdvancedGui) gGuiPages.enterAdvancedGui();
}

void StartPageLeaveButton(UI_NODE_BINDING& binding) {
  KeepFocus(binding);
  CDesktop::GetInstance().ExitRun();
}

// A shell that cannot be started, or that returns, leaves the page as it was.
void StartPageShellButton(UI_NODE_BINDING& binding) {
  KeepFocus(binding);
  LaunchShell(kShellFileName);
  ShowUiPage(gCurrentPage, gFocusBinding);
}

void StartPageBootOrderButton(UI_NODE_BINDING& binding) {
  KeepFocus(binding);
  ShowBootOrderPopup();
}

void StartPageBbsMenuButton(UI_NODE_BINDING& binding) {
  KeepFocus(binding);
  ShowBbsMenuPopup();
}

}  // namespace qx
