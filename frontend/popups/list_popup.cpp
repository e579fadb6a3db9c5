#include "frontend/popups/list_popup.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/popups/list_source.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {

std::vector<EFI_STRING_ID> gListPopupItemIds;
EFI_HII_HANDLE gListPopupHandle = nullptr;

namespace {

enum : UiTableId {
  kRootRow = 17,
  kShadeRow = 18,
  kTitleRow = 20,
  kListRow = 21,
  kOkRow = 22,
  kCancelRow = 23,
  kBandRow = 24,
  kBodyRow = 25,
  kDividerRow = 26,
  kLegendRow = 27,
  kButtonsRow = 28,
};
enum : UiNodeId {
  kListNode = 16384,
  kRootNode = 16385,
  kShadeNode = 16386,
  kTitleNode = 16388,
  kOkNode = 16389,
  kCancelNode = 16390,
  kBodyNode = 16392,
  kDividerNode = 16393,
  kLegendNode = 16394,
  kButtonsNode = 16395,
  kBandNode = 24,
};

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::ListPopupRoot,
     .reportsEvents = true},
    {.widget = WIDGET_TYPE::StateImage,
     .parent = kRootRow,
     .own = kShadeRow,
     .node = kShadeNode,
     .reportsEvents = true},
    {.widget = WIDGET_TYPE::FlowContainer,
     .parent = kRootRow,
     .own = kBandRow,
     .node = kBandNode,
     .reportsEvents = true},
    {.text = StringId::SelectFileSystem,
     .valueKind = VALUE_KIND::Text,
     .widget = WIDGET_TYPE::Label,
     .parent = kBandRow,
     .own = kTitleRow,
     .node = kTitleNode,
     .role = UI_ROLE::PopupText,
     .reportsEvents = true},
    {.text = StringId::ListPopupLegend,
     .valueKind = VALUE_KIND::Text,
     .widget = WIDGET_TYPE::Label,
     .parent = kBandRow,
     .own = kLegendRow,
     .node = kLegendNode,
     .role = UI_ROLE::PopupText,
     .reportsEvents = true},
    {.widget = WIDGET_TYPE::DividerLine,
     .parent = kBandRow,
     .own = kDividerRow,
     .node = kDividerNode,
     .reportsEvents = true},
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = kBandRow,
     .own = kBodyRow,
     .node = kBodyNode,
     .reportsEvents = true},
    ChoiceListRow(kBodyRow, kListRow, kListNode, UI_ROLE::PopupList),
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = kBodyRow,
     .own = kButtonsRow,
     .node = kButtonsNode,
     .reportsEvents = true},
    ButtonRow(kButtonsRow, kOkRow, kOkNode, UI_ROLE::PopupText, ListPopupOk, StringId::Ok),
    ButtonRow(kButtonsRow, kCancelRow, kCancelNode, UI_ROLE::PopupText, ListPopupCancel,
              StringId::Cancel),
};

using namespace popup_style;

constexpr int kColumnWidth = 512;
constexpr int kListHeight = 300;
constexpr int kButtonsHeight = 60;
constexpr int kButtonsGap = 12;
constexpr int kButtonsTop = 15;

constexpr auto kBandStyle = ColumnBandAt(kBandY, kBandHeight, kColumnWidth);
constexpr auto kTitleStyle = ColumnTitle(kColumnWidth);
constexpr auto kLegendStyle =
    Join(theme::look::kHelp,
         Style(PROPERTY_RECORD{Width, kColumnWidth}, PROPERTY_RECORD{Height, theme::kRowHeight},
               PROPERTY_RECORD{FitHeight, true}));
constexpr auto kDividerStyle = ColumnDivider(kColumnWidth);
constexpr auto kBodyStyle = Style(PROPERTY_RECORD{Width, kColumnWidth},
                                  PROPERTY_RECORD{Height, kListHeight + kButtonsHeight});
constexpr auto kListStyle = Join(Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0}),
                                 ColumnList(kColumnWidth, kListHeight));
constexpr auto kButtonsStyle =
    Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, kListHeight},
          PROPERTY_RECORD{Width, kColumnWidth}, PROPERTY_RECORD{Height, kButtonsHeight});
constexpr auto kOkStyle = ButtonAt(kColumnWidth - 2 * kButtonWidth - kButtonsGap, kButtonsTop);
constexpr auto kCancelStyle = ButtonAt(kColumnWidth - kButtonWidth, kButtonsTop);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kScreen},      {kShadeNode, kShade},        {kBandNode, kBandStyle},
    {kTitleNode, kTitleStyle}, {kLegendNode, kLegendStyle}, {kDividerNode, kDividerStyle},
    {kBodyNode, kBodyStyle},   {kListNode, kListStyle},     {kButtonsNode, kButtonsStyle},
    {kOkNode, kOkStyle},       {kCancelNode, kCancelStyle},
};

UiNodeBlock gListPopup;
EFI_STRING_ID gOwnTitleId = 0;
EFI_STRING_ID gOwnLegendId = 0;

// The caller's text, copied into the driver's own strings so that the labels can show it.
EFI_STRING_ID OwnCopy(EFI_HII_HANDLE strings, EFI_STRING_ID text, EFI_STRING_ID& kept) {
  const std::u16string copy =
      text == kNoPopupText ? u"" : HiiGetStringCurrentLanguage(strings, text).value_or(u"");
  kept = PutStringAllLanguages(gOwnHiiHandle, kept, copy);
  return kept;
}

bool IsHiddenKind(POPUP_ITEM_KIND kind) {
  return kind == POPUP_ITEM_KIND::Hidden || kind == POPUP_ITEM_KIND::HiddenAbortKey;
}

// Nothing to choose from: the shared box says so, and is answered in the main loop.
void ShowNothingToChoose() {
  const MESSAGE_BOX_RECORD record{.title = IdOf(StringId::Error),
                                  .text = IdOf(StringId::NoValidFile)};
  if (!MessageBoxRoot()) BuildMessageBoxLayout();
  SetMessageBoxContent(record, UI_COMMAND::Redisplay);
  ShowUiPage(MessageBoxRoot(), nullptr);
}

ValueRecord ListSourceRows(UI_NODE_BINDING& binding, LIST_SOURCE_RECORD& source) {
  WidgetValue fill(static_cast<uint64_t>(kFillListRows));
  source.rows.clear();
  source.valueCallback(binding, fill);
  OptionList rows;
  for (const std::u16string& row : source.rows) rows.options.emplace_back(row);
  return rows;
}

ValueRecord ListRows(UI_NODE& node) {
  if (UI_NODE_BINDING* binding = node.Binding()) {
    if (LIST_SOURCE_RECORD* source = ListSourceOf(*binding))
      return ListSourceRows(*binding, *source);
  }
  OptionList rows;
  for (const EFI_STRING_ID text : gListPopupItemIds) {
    rows.options.emplace_back(HiiGetStringCurrentLanguage(gListPopupHandle, text).value_or(u""));
  }
  return rows;
}

// The first row is highlighted when the list opens.
std::optional<WidgetValue> FirstRow(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(0);
}

// A list of the main loop: a chosen row goes to its record, and Esc shows the page again.
bool OnListSourceEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Activate) {
    binding.item->valueCallback(binding, value);
    return true;
  }
  if (event != WIDGET_EVENT::Cancel) return false;
  UI_NODE* node = gShownPage ? FindUiNodeByBinding(&binding, *gShownPage) : nullptr;
  while (node && node->parent) node = node->parent;
  if (node) LeavePopup(*node);
  return true;
}

// Esc on the list or, when no widget takes it, on the popup's root.
bool OnListEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (ListSourceOf(binding)) return OnListSourceEvent(binding, event, value);
  if (event != WIDGET_EVENT::Cancel) return false;
  CloseListPopup();
  return true;
}

constexpr ROLE_HANDLERS kListPopupRoles[] = {
    {UI_ROLE::PopupList, UI_ROLE::PopupList, FirstRow, ListRows, OnListEvent},
    {UI_ROLE::ListPopupRoot, UI_ROLE::ListPopupRoot, nullptr, nullptr, OnListEvent},
};

}  // namespace

void CloseListPopup() {
  gListPopupItemIds.clear();
  gListPopupIndex = 0;
  gListPopupHandle = nullptr;
  if (!gPopupActive) return LeavePopup(gListPopup.Root());
  gListPopupChosen = false;
  CDesktop::GetInstance().ExitModal();
}

UI_NODE* ListPopupRoot() {
  return gListPopup ? &gListPopup.Root() : nullptr;
}

void BuildListPopupLayout() {
  RebuildPopupTree(gListPopup, kRows, kStyles);
}

void SetListPopupTexts(EFI_STRING_ID title, EFI_STRING_ID legend) {
  if (!gListPopup || gListPopup.Root().Role() != UI_ROLE::ListPopupRoot) return;
  UI_NODE* band = ChildOfRow(gListPopup.Root(), kBandRow);
  if (!band) return;
  SetPopupText(ChildOfRow(*band, kTitleRow), title);
  SetPopupText(ChildOfRow(*band, kLegendRow), legend);
}

LIST_POPUP_REQUEST MakeListPopupRequest(EFI_STRING_ID title, EFI_STRING_ID legend,
                                        std::span<POPUP_MENU_ITEM> items) {
  LIST_POPUP_REQUEST request{.title = title, .legend = legend};
  const auto take = [&request](const POPUP_MENU_ITEM& item, size_t position) {
    request.items.push_back(item);
    request.positions.push_back(static_cast<uint16_t>(position));
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].text == kHiddenItemText) items[i].kind = POPUP_ITEM_KIND::Hidden;
    if (!IsHiddenKind(items[i].kind)) take(items[i], i);
  }
  request.unselectable = static_cast<uint16_t>(items.size() - request.items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (IsHiddenKind(items[i].kind)) take(items[i], i);
  }
  return request;
}

EFI_STATUS EFIAPI ShowListPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                                POPUP_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (!selection || !items) return EFI_INVALID_PARAMETER;
  if (!strings) strings = gOwnHiiHandle;
  const LIST_POPUP_REQUEST request = MakeListPopupRequest(title, legend, {items, count});
  const uint16_t index = RunListPopup(strings, request);
  *selection = index;
  if (gListPopupChosen && index < request.positions.size()) *selection = request.positions[index];
  return gListPopupChosen ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

uint16_t RunListPopup(EFI_HII_HANDLE strings, const LIST_POPUP_REQUEST& request) {
  gListPopupItemIds.clear();
  // An earlier choice must not answer for this one.
  gListPopupChosen = false;
  gListPopupIndex = 0;
  const size_t selectable = request.items.size() - request.unselectable;
  if (selectable == 0) {
    ShowNothingToChoose();
    return 0;
  }
  for (size_t i = 0; i < selectable; ++i) gListPopupItemIds.push_back(request.items[i].text);
  gListPopupHandle = strings;

  gPopupActive = true;
  BuildListPopupLayout();
  SetListPopupTexts(OwnCopy(strings, request.title, gOwnTitleId),
                    OwnCopy(strings, request.legend, gOwnLegendId));
  RunPopupLoop(gListPopup.Root());
  LeavePopup(gListPopup.Root());
  return static_cast<uint16_t>(gListPopupIndex);
}

void ListPopupOk(UI_NODE_BINDING& /*binding*/) {
  CloseListPopup();
}

void ListPopupCancel(UI_NODE_BINDING& /*binding*/) {
  CloseListPopup();
}

void RegisterListPopupRoles() {
  RegisterRoleHandlers(kListPopupRoles);
}

}  // namespace qx
