#include "frontend/popups/change_list_popup.h"

#include "forms/builder/builder.h"
#include "frontend/change_log/event_log.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/screen.h"
#include "frontend/theme.h"

namespace qx {
namespace {

using namespace Property;
using theme::Join;
using theme::Style;

enum : UiTableId {
  kRootRow = 40960,
  kShadeRow,
  kBandRow,
  kBodyRow,
  kTitleRow,
  kDividerRow,
  kPromptRow,
  kListRow,
  kFirstButtonRow,
  kSecondButtonRow,
};
enum : UiNodeId {
  kRootNode = 40970,
  kShadeNode,
  kBandNode,
  kBodyNode,
  kTitleNode,
  kDividerNode,
  kPromptNode,
  kListNode,
  kFirstButtonNode,
  kSecondButtonNode,
};

void OnSave(UI_NODE_BINDING& /*binding*/) {
  SaveStateOnExit();
}

void OnCancel(UI_NODE_BINDING& /*binding*/) {
  CancelSaveAndReset();
}

struct POPUP_TEXTS {
  StringId title;
  StringId prompt;
  UI_ROLE list;
};

// The rows that both popups have.
constexpr auto Rows(const POPUP_TEXTS& texts) {
  return std::array{
      LAYOUT_TABLE_ROW{.widget = WIDGET_TYPE::AnimatedPageContainer,
                       .own = kRootRow,
                       .node = kRootNode,
                       .role = UI_ROLE::ChangeListRoot,
                       .reportsEvents = true},
      LAYOUT_TABLE_ROW{.widget = WIDGET_TYPE::StateImage,
                       .parent = kRootRow,
                       .own = kShadeRow,
                       .node = kShadeNode},
      LAYOUT_TABLE_ROW{.widget = WIDGET_TYPE::StateImage,
                       .parent = kRootRow,
                       .own = kBandRow,
                       .node = kBandNode},
      LAYOUT_TABLE_ROW{.widget = WIDGET_TYPE::FlowContainer,
                       .parent = kRootRow,
                       .own = kBodyRow,
                       .node = kBodyNode},
      LAYOUT_TABLE_ROW{.text = texts.title,
                       .valueKind = VALUE_KIND::Text,
                       .widget = WIDGET_TYPE::Label,
                       .parent = kBodyRow,
                       .own = kTitleRow,
                       .node = kTitleNode},
      LAYOUT_TABLE_ROW{.text = texts.prompt,
                       .valueKind = VALUE_KIND::Text,
                       .widget = WIDGET_TYPE::Label,
                       .parent = kBodyRow,
                       .own = kPromptRow,
                       .node = kPromptNode},
      LAYOUT_TABLE_ROW{.widget = WIDGET_TYPE::DividerLine,
                       .parent = kBodyRow,
                       .own = kDividerRow,
                       .node = kDividerNode},
      LAYOUT_TABLE_ROW{.valueKind = VALUE_KIND::Choice,
                       .widget = WIDGET_TYPE::ListBox,
                       .parent = kBodyRow,
                       .own = kListRow,
                       .node = kListNode,
                       .role = texts.list,
                       .record = VALUE_RECORD_KIND::Options,
                       .reportsEvents = true},
  };
}

constexpr LAYOUT_TABLE_ROW Button(ItemCallback activate, StringId text, UiTableId row,
                                  UiNodeId node) {
  return ButtonRow(kRootRow, row, node, UI_ROLE::None, activate, text);
}

constexpr auto SaveRows(StringId title, StringId prompt) {
  const auto shared = Rows({title, prompt, UI_ROLE::PendingChangeList});
  std::array<LAYOUT_TABLE_ROW, shared.size() + 2> rows{};
  std::ranges::copy(shared, rows.begin());
  rows[shared.size()] = Button(OnSave, StringId::Ok, kFirstButtonRow, kFirstButtonNode);
  rows[shared.size() + 1] = Button(OnCancel, StringId::Cancel, kSecondButtonRow, kSecondButtonNode);
  return rows;
}

constexpr auto kSaveRows = SaveRows(StringId::SaveAndResetTitle, StringId::SaveAndResetPrompt);
// Under SendForm the save ends setup without a reset: the driver that called decides.
constexpr auto kSaveAndExitRows = SaveRows(StringId::SaveAndExitTitle, StringId::SaveAndExitText);

constexpr auto kLastModifiedRows = [] {
  const auto shared =
      Rows({StringId::LastModifiedTitle, StringId::LastModifiedPrompt, UI_ROLE::SavedChangeList});
  std::array<LAYOUT_TABLE_ROW, shared.size() + 1> rows{};
  std::ranges::copy(shared, rows.begin());
  rows[shared.size()] = Button(OnCancel, StringId::Cancel, kSecondButtonRow, kSecondButtonNode);
  return rows;
}();

// A band across the screen, wide enough for a change line of the longest kind.
constexpr int kBandY = 124;
constexpr int kBandHeight = 520;
constexpr int kBodyX = 40;
constexpr int kBodyY = kBandY + 16;
constexpr int kBodyWidth = kLayoutWidth - 2 * kBodyX;
constexpr int kListHeight = 310;
using theme::kButtonHeight;
constexpr int kButtonY = kBandY + kBandHeight - kButtonHeight - 20;
constexpr int kButtonGap = 12;
constexpr int kSecondButtonX = kLayoutWidth - kBodyX - theme::kButtonWidth;
constexpr int kFirstButtonX = kSecondButtonX - kButtonGap - theme::kButtonWidth;

constexpr auto kRootStyle = popup_style::kScreen;
constexpr auto kShadeStyle = popup_style::kShade;
constexpr auto kBandStyle = popup_style::BandAt(kBandY, kBandHeight);
constexpr auto kBodyStyle = Style(
    PROPERTY_RECORD{X, kBodyX}, PROPERTY_RECORD{Y, kBodyY}, PROPERTY_RECORD{Width, kBodyWidth},
    PROPERTY_RECORD{Height, kButtonY - kBodyY}, PROPERTY_RECORD{VerticalGap, theme::kGap});
constexpr auto kTitleStyle =
    Join(theme::look::kTitle,
         Style(PROPERTY_RECORD{Width, kBodyWidth}, PROPERTY_RECORD{Height, theme::kTitleHeight},
               PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
constexpr auto kPromptStyle =
    Join(theme::look::kHelp,
         Style(PROPERTY_RECORD{Width, kBodyWidth}, PROPERTY_RECORD{Height, theme::kRowHeight},
               PROPERTY_RECORD{FitHeight, true}));
constexpr auto kDividerStyle = popup_style::ColumnDivider(kBodyWidth);
constexpr auto kListStyle = Join(
    Join(theme::look::kControl, theme::look::kList),
    Style(PROPERTY_RECORD{Width, kBodyWidth}, PROPERTY_RECORD{Height, kListHeight},
          PROPERTY_RECORD{FitRows, false}, PROPERTY_RECORD{RowTextColor, theme::kText},
          PROPERTY_RECORD{RowFocusTextColor, theme::kOnAccent},
          PROPERTY_RECORD{RowHoverTextColor, theme::kBrightText},
          // The rows carry the focus; the list itself keeps the panel's colour.
          PROPERTY_RECORD{FillColor, theme::kPanel}, PROPERTY_RECORD{FocusFillColor, theme::kPanel},
          PROPERTY_RECORD{HoverFillColor, theme::kPanel},
          PROPERTY_RECORD{HoverFocusFillColor, theme::kPanel}, PROPERTY_RECORD{BoxFrame, false},
          PROPERTY_RECORD{InputEnabled, true}));
constexpr auto ButtonAt(int x) {
  return Join(
      theme::look::kControl,
      Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, kButtonY},
            PROPERTY_RECORD{Width, theme::kButtonWidth}, PROPERTY_RECORD{Height, kButtonHeight},
            PROPERTY_RECORD{TextX, 0}, PROPERTY_RECORD{TextAlignment, Alignment::Centre},
            PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
            PROPERTY_RECORD{InputEnabled, true}));
}
constexpr auto kFirstButtonStyle = ButtonAt(kFirstButtonX);
constexpr auto kSecondButtonStyle = ButtonAt(kSecondButtonX);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kRootStyle},
    {kShadeNode, kShadeStyle},
    {kBandNode, kBandStyle},
    {kBodyNode, kBodyStyle},
    {kTitleNode, kTitleStyle},
    {kPromptNode, kPromptStyle},
    {kDividerNode, kDividerStyle},
    {kListNode, kListStyle},
    {kFirstButtonNode, kFirstButtonStyle},
    {kSecondButtonNode, kSecondButtonStyle},
};

ValueRecord RowsOf(std::vector<std::u16string> items) {
  OptionList rows;
  for (std::u16string& item : items) rows.options.emplace_back(std::move(item));
  return rows;
}

ValueRecord PendingRows(UI_NODE& /*node*/) {
  return RowsOf(PendingChangeItems());
}

ValueRecord SavedRows(UI_NODE& /*node*/) {
  return RowsOf(BiosEventLogItems());
}

std::optional<WidgetValue> FirstRow(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(0);
}

// Esc, on the list or on the popup, is Cancel.
constexpr RoleEventHandler OnPopupEvent = CloseOnCancel<CancelSaveAndReset>;

constexpr ROLE_HANDLERS kChangeListRoles[] = {
    {UI_ROLE::ChangeListRoot, UI_ROLE::ChangeListRoot, nullptr, nullptr, OnPopupEvent},
    {UI_ROLE::PendingChangeList, UI_ROLE::PendingChangeList, FirstRow, PendingRows, OnPopupEvent},
    {UI_ROLE::SavedChangeList, UI_ROLE::SavedChangeList, FirstRow, SavedRows, OnPopupEvent},
};

UiNodeBlock gSaveAndResetPopup;
UiNodeBlock gSaveAndExitPopup;
UiNodeBlock gLastModifiedPopup;

// The nodes are kept from one showing to the next; each showing styles them afresh, and the list
// reads its rows again.
UI_NODE& Build(UiNodeBlock& block, std::span<const LAYOUT_TABLE_ROW> rows) {
  RegisterRoleHandlers(kChangeListRoles);
  if (!block)
    block = BuildLayoutTree(rows, kStyles);
  else
    ApplyStyleTable(block.Root(), kStyles);
  return block.Root();
}

}  // namespace

UI_NODE& BuildSaveAndResetPopup() {
  if (gSendFormRequest) return Build(gSaveAndExitPopup, kSaveAndExitRows);
  return Build(gSaveAndResetPopup, kSaveRows);
}

UI_NODE& BuildLastModifiedPopup() {
  return Build(gLastModifiedPopup, kLastModifiedRows);
}

const UI_NODE_BINDING* ChangeListPopupFocus(UI_NODE& root) {
  for (const UiNodeId id : {kFirstButtonNode, kSecondButtonNode}) {
    if (const UI_NODE* button = FindUiNodeById(root, id)) return button->Binding();
  }
  return nullptr;
}

}  // namespace qx
