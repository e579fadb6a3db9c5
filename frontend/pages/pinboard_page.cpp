#include "frontend/pages/pinboard_page.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "forms/model/setup_data.h"
#include "frontend/binding_value.h"
#include "frontend/bound_events.h"
#include "frontend/change_log/event_log.h"
#include "frontend/commands/hot_keys.h"
#include "frontend/drives/drive_table.h"
#include "frontend/hover_tooltip.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/pinboard_form_trees.h"
#include "frontend/pages/pinboard_list.h"
#include "frontend/pages/pinboard_tree.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/role_handlers.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/containers/tree_node_container.h"
#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/controls/option_markup.h"
#include "toolkit/widgets/navigation.h"
#include "toolkit/widgets/widget_event.h"
#include "uefi/board/setup_forms.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

enum : UiTableId {
  kRootRow = 36864,
  kTreeTitleRow = 36868,
  kPinTitleRow = 36869,
  kMenuColumnRow = 36870,
  kMenuListRow = 36871,
  kTreeColumnRow = 36872,
  kTreeToolsRow = 36876,
  kPageUpRow = 36878,
  kPageDownRow = 36879,
  kExpandAllRow = 36880,
  kExpandAllTextRow = 36881,
  kPinColumnRow = 36874,
  kPinListRow = 36875,
  kButtonsRow = 36887,
  kHelpRow = 36888,
  kRecoverRow = 36889,
  kDeleteAllRow = 36890,
  kExitRow = 36891,
};
// Node ids are the rows' own ids moved by this much.
constexpr UiNodeId kNodeOffset = 2048;
constexpr UiNodeId NodeOf(UiTableId row) {
  return static_cast<UiNodeId>(row) + kNodeOffset;
}

void OnRecover(UI_NODE_BINDING& /*binding*/) {
  RecoverDefaultFavourites();
}
void OnDeleteAll(UI_NODE_BINDING& /*binding*/) {
  DeleteAllFavourites();
}
// Back to the page that the Pinboard was opened over, which stays the current page meanwhile.
void LeavePinboard() {
  CancelSaveAndReset();
}
void OnExit(UI_NODE_BINDING& /*binding*/) {
  LeavePinboard();
}
void OnPageUp(UI_NODE_BINDING& /*binding*/) {
  TreeMapPageUp();
}
void OnPageDown(UI_NODE_BINDING& /*binding*/) {
  TreeMapPageDown();
}
void OnExpandAll(UI_NODE_BINDING& /*binding*/) {
  TreeMapExpandCollapse();
}

constexpr LAYOUT_TABLE_ROW Text(UiTableId own, StringId text, UiTableId parent = kRootRow) {
  return LabelRow(parent, own, NodeOf(own), UI_ROLE::PinboardText, text);
}
constexpr LAYOUT_TABLE_ROW Column(UiTableId own) {
  return {
      .widget = WIDGET_TYPE::PageContainer, .parent = kRootRow, .own = own, .node = NodeOf(own)};
}
constexpr LAYOUT_TABLE_ROW List(UiTableId own, UiTableId parent, UI_ROLE role) {
  return ChoiceListRow(parent, own, NodeOf(own), role);
}
constexpr LAYOUT_TABLE_ROW Button(UiTableId own, StringId text, ItemCallback callback,
                                  UiTableId parent = kButtonsRow) {
  return ButtonRow(parent, own, NodeOf(own), UI_ROLE::PinboardButton, callback, text);
}

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = kRootRow,
     .node = NodeOf(kRootRow),
     .role = UI_ROLE::PinboardRoot,
     .reportsEvents = true},
    Text(kTreeTitleRow, StringId::SetupTreeMap),
    Text(kPinTitleRow, StringId::PinboardTitle),
    Column(kMenuColumnRow),
    List(kMenuListRow, kMenuColumnRow, UI_ROLE::PinboardMenuEntry),
    Column(kTreeColumnRow),
    Column(kPinColumnRow),
    List(kPinListRow, kPinColumnRow, UI_ROLE::PinboardFavourite),
    // After the favourites, so that the arrows lead from the tree to the favourites and back.
    Column(kTreeToolsRow),
    Button(kPageUpRow, {}, OnPageUp, kTreeToolsRow),
    Button(kPageDownRow, {}, OnPageDown, kTreeToolsRow),
    Button(kExpandAllRow, {}, OnExpandAll, kTreeToolsRow),
    Text(kExpandAllTextRow, StringId::ExpandAll, kTreeToolsRow),
    LabelRow(kRootRow, kHelpRow, NodeOf(kHelpRow), UI_ROLE::PinboardHelp, StringId::PinboardHelp),
    Column(kButtonsRow),
    Button(kRecoverRow, StringId::RecoverDefault, OnRecover),
    Button(kDeleteAllRow, StringId::DeleteAll, OnDeleteAll),
    Button(kExitRow, StringId::ExitEsc, OnExit),
};

using namespace Property;
using theme::Join;
using theme::Style;

constexpr int kMargin = theme::kMargin;
constexpr int kTitleY = 16;
constexpr int kColumnY = 64;
constexpr int kColumnHeight = 468;
constexpr int kColumnGap = 12;
constexpr int kMenuWidth = 200;
constexpr int kTreeX = kMargin + kMenuWidth + kColumnGap;
constexpr int kTreeWidth = 420;
constexpr int kPinX = kTreeX + kTreeWidth + kColumnGap;
constexpr int kPinWidth = kLayoutWidth - kPinX - kMargin;
constexpr int kHelpY = 544;
constexpr int kHelpHeight = 100;
constexpr int kButtonsY = 704;
// Room for the longest translation of "Recover Default".
constexpr int kButtonWidth = 230;
using theme::kButtonHeight;
// How far a tree item moves in for each submenu above it, in the rows that describe the tree.
constexpr std::u16string_view kTreeIndent = u"    ";
constexpr std::u16string_view kSubmenuMark = u"> ";
// The tree tools share the title's line, at the right of the tree column: the label and the
// button that expand or collapse the whole tree, and the buttons that scroll it by a page.
constexpr int kToolSize = 32;
constexpr int kToolGap = 6;
constexpr int kToolsY = kTitleY + (theme::kTitleHeight - kToolSize) / 2;
constexpr int kPageDownX = kTreeWidth - kToolSize;
constexpr int kPageUpX = kPageDownX - kToolGap - kToolSize;
constexpr int kExpandAllX = kPageUpX - 3 * kToolGap - kToolSize;
constexpr int kExpandAllTextWidth = 150;
constexpr int kExpandAllTextX = kExpandAllX - kToolGap - kExpandAllTextWidth;
constexpr int kTreeTitleWidth = kTreeX + kExpandAllTextX - kMargin - kColumnGap;
// The trees inside their column. A list reaches the column's right edge, where its scroll bar
// stands clear of the rows, and shows a whole number of rows, so that a page of them starts and
// ends on a row's edge.
constexpr int kTreeInset = 6;
constexpr int kTreeListWidth = kTreeWidth - 2 * kTreeInset;
constexpr int kTreeRowGap = 2;
constexpr int kTreeRowPitch = kTreeHeaderHeight + kTreeRowGap;
constexpr int kTreeViewHeight =
    (kColumnHeight - 2 * kTreeInset + kTreeRowGap) / kTreeRowPitch * kTreeRowPitch - kTreeRowGap;

constexpr auto At(int x, int y, int width, int height) {
  return Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
               PROPERTY_RECORD{Height, height});
}
constexpr auto TitleStyle(int x, int width) {
  return Join(Join(theme::look::kTitle, At(x, kTitleY, width, theme::kTitleHeight)),
              Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                    PROPERTY_RECORD{TextColor, theme::kAccent}));
}
// Other drivers' menus and settings may have long names, which go on below at a word.
constexpr auto ListStyle(int width) {
  return Join(Join(theme::look::kPanelList, At(0, 0, width, kColumnHeight)),
              Style(PROPERTY_RECORD{RowWordBreak, true}));
}
// A favourite's mark leads to its setting.
constexpr auto kGoToMarks = Style(PROPERTY_RECORD{RowMark, PictureId::GoToMark},
                                  PROPERTY_RECORD{RowHotMark, PictureId::GoToHotMark});
struct TOOL_PICTURES {
  PictureId normal, focus, hover;
};
constexpr TOOL_PICTURES kExpandAllPictures{PictureId::TreeMapExpandAll,
                                           PictureId::TreeMapExpandAllFocus,
                                           PictureId::TreeMapExpandAllHover};
constexpr TOOL_PICTURES kCollapseAllPictures{PictureId::TreeMapCollapseAll,
                                             PictureId::TreeMapCollapseAllFocus,
                                             PictureId::TreeMapCollapseAllHover};
constexpr auto ToolStyle(int x, TOOL_PICTURES pictures) {
  return Join(
      At(x, 0, kToolSize, kToolSize),
      Style(PROPERTY_RECORD{Image, pictures.normal}, PROPERTY_RECORD{FocusImage, pictures.focus},
            PROPERTY_RECORD{HoverImage, pictures.hover},
            PROPERTY_RECORD{HoverFocusImage, pictures.focus}, PROPERTY_RECORD{InputEnabled, true}));
}
constexpr auto TreeItemStyle(bool expandable) {
  return Style(PROPERTY_RECORD{Width, kTreeListWidth}, PROPERTY_RECORD{FitHeight, true},
               PROPERTY_RECORD{Expandable, expandable},
               PROPERTY_RECORD{CollapsedArrow, PictureId::TreeCollapsed},
               PROPERTY_RECORD{ExpandedArrow, PictureId::TreeExpanded},
               PROPERTY_RECORD{NodeMark, PictureId::HelpMark},
               PROPERTY_RECORD{NodeHotMark, PictureId::HelpHotMark},
               PROPERTY_RECORD{TextSize, theme::kTextSize},
               PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
               PROPERTY_RECORD{VerticalGap, kTreeRowGap}, PROPERTY_RECORD{InputEnabled, true});
}

constexpr auto ButtonAt(int x) {
  return Join(
      theme::look::kControl,
      Join(At(x, 0, kButtonWidth, kButtonHeight),
           Style(PROPERTY_RECORD{TextX, 0}, PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                 PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                 PROPERTY_RECORD{InputEnabled, true})));
}

constexpr auto kRootStyle = Join(theme::look::kPage, At(0, 0, kLayoutWidth, kLayoutHeight));
constexpr auto kTreeTitleStyle = TitleStyle(kMargin, kTreeTitleWidth);
constexpr auto kPinTitleStyle = TitleStyle(kPinX, kPinWidth);
constexpr auto kMenuColumnStyle = At(kMargin, kColumnY, kMenuWidth, kColumnHeight);
constexpr auto kTreeColumnStyle =
    Join(theme::look::kPanel, At(kTreeX, kColumnY, kTreeWidth, kColumnHeight));
constexpr auto kFormTreeStyle =
    Join(At(kTreeInset, kTreeInset, kTreeWidth - kTreeInset, kTreeViewHeight),
         Style(PROPERTY_RECORD{Gap, kTreeRowGap}));
constexpr auto kTreeItemStyle = TreeItemStyle(false);
constexpr auto kSubmenuItemStyle = TreeItemStyle(true);
constexpr auto kTreeToolsStyle = At(kTreeX, kToolsY, kTreeWidth, kToolSize);
constexpr auto kPageUpStyle = ToolStyle(
    kPageUpX,
    {PictureId::TreeMapPageUp, PictureId::TreeMapPageUpFocus, PictureId::TreeMapPageUpHover});
constexpr auto kPageDownStyle = ToolStyle(
    kPageDownX,
    {PictureId::TreeMapPageDown, PictureId::TreeMapPageDownFocus, PictureId::TreeMapPageDownHover});
constexpr auto kExpandAllStyle = ToolStyle(kExpandAllX, kExpandAllPictures);
constexpr auto kExpandAllTextStyle = Join(
    theme::look::kHelp, Join(At(kExpandAllTextX, 0, kExpandAllTextWidth, kToolSize),
                             Style(PROPERTY_RECORD{TextAlignment, Alignment::End},
                                   PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})));
constexpr auto kPinColumnStyle = At(kPinX, kColumnY, kPinWidth, kColumnHeight);
constexpr auto kMenuListStyle = ListStyle(kMenuWidth);
constexpr auto kPinListStyle = Join(ListStyle(kPinWidth), kGoToMarks);
constexpr auto kHelpStyle =
    Join(theme::look::kHelp, At(kMargin, kHelpY, kLayoutWidth - 2 * kMargin, kHelpHeight));
constexpr auto kButtonsStyle = At(kMargin, kButtonsY, kLayoutWidth - 2 * kMargin, kButtonHeight);
constexpr int kButtonsWidth = kLayoutWidth - 2 * kMargin;
constexpr auto kRecoverStyle = ButtonAt(kButtonsWidth - 3 * kButtonWidth - 2 * kColumnGap);
constexpr auto kDeleteAllStyle = ButtonAt(kButtonsWidth - 2 * kButtonWidth - kColumnGap);
constexpr auto kExitStyle = ButtonAt(kButtonsWidth - kButtonWidth);

constexpr STYLE_RUN kStyles[] = {
    {NodeOf(kRootRow), kRootStyle},           {NodeOf(kTreeTitleRow), kTreeTitleStyle},
    {NodeOf(kPinTitleRow), kPinTitleStyle},   {NodeOf(kMenuColumnRow), kMenuColumnStyle},
    {NodeOf(kMenuListRow), kMenuListStyle},   {NodeOf(kTreeColumnRow), kTreeColumnStyle},
    {kFormTreeNode, kFormTreeStyle},          {kTreeItemNode, kTreeItemStyle},
    {kSubmenuItemNode, kSubmenuItemStyle},    {NodeOf(kTreeToolsRow), kTreeToolsStyle},
    {NodeOf(kPageUpRow), kPageUpStyle},       {NodeOf(kPageDownRow), kPageDownStyle},
    {NodeOf(kExpandAllRow), kExpandAllStyle}, {NodeOf(kExpandAllTextRow), kExpandAllTextStyle},
    {NodeOf(kPinColumnRow), kPinColumnStyle}, {NodeOf(kPinListRow), kPinListStyle},
    {NodeOf(kHelpRow), kHelpStyle},           {NodeOf(kButtonsRow), kButtonsStyle},
    {NodeOf(kRecoverRow), kRecoverStyle},     {NodeOf(kDeleteAllRow), kDeleteAllStyle},
    {NodeOf(kExitRow), kExitStyle},
};

// What the three columns show now.
struct PINBOARD_VIEW {
  std::vector<PINBOARD_MENU> menus;
  size_t shownMenu = 0;
  std::vector<PINBOARD_ITEM> tree;
  std::vector<std::u16string> treeRows;
  std::vector<PIN_ENTRY> favourites;  // The shown entries, in the list's order.
  std::vector<SETUP_CONTROL*> favouriteControls;
  std::vector<std::u16string> favouriteRows;
  size_t favouriteRow = 0;  // The favourite that the list selects.
};

UiNodeBlock gPage;
PINBOARD_VIEW gView;

UI_NODE* NodeOfRow(UiTableId row) {
  return gPage ? FindUiNodeById(gPage.Root(), NodeOf(row)) : nullptr;
}

// Shows what changed, when the page is on the screen.
void Refresh(UiTableId list) {
  UI_NODE* node = NodeOfRow(list);
  if (!node) return;
  RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Display);
  if (gPage.Root().element) ApplyUiNodeDirtyLevel(gPage.Root());
}

size_t LastFavouriteRow() {
  return gView.favouriteRows.empty() ? 0 : gView.favouriteRows.size() - 1;
}

void BuildFavouriteItems() {
  gView.favourites.clear();
  gView.favouriteControls.clear();
  gView.favouriteRows.clear();
  for (const PIN_ENTRY& entry : gPinboard.entries) {
    SETUP_CONTROL* control = FindPinnedControl(entry);
    if (!control) continue;
    gView.favourites.push_back(entry);
    gView.favouriteControls.push_back(control);
    gView.favouriteRows.push_back(PinboardItemText(*control));
  }
  gView.favouriteRow = std::min(gView.favouriteRow, LastFavouriteRow());
  Refresh(kPinListRow);
}

std::u16string TreeRowText(const PINBOARD_ITEM& item) {
  std::u16string text;
  for (uint8_t level = 0; level < item.depth; ++level) text += kTreeIndent;
  if (item.control->IsSubmenu()) text += kSubmenuMark;
  return text + PinboardItemText(*item.control);
}

// The tools offer what the shown tree's last use of them did not do.
void ShowTreeTools(bool allExpanded) {
  UI_NODE* text = NodeOfRow(kExpandAllTextRow);
  UI_NODE* button = NodeOfRow(kExpandAllRow);
  if (!text || !button || !text->Binding() || !text->Binding()->item) return;
  text->Binding()->item->text = IdOf(allExpanded ? StringId::CollapseAll : StringId::ExpandAll);
  RaiseDirtyLevel(*text, UI_DIRTY_LEVEL::Value);
  const TOOL_PICTURES pictures = allExpanded ? kCollapseAllPictures : kExpandAllPictures;
  if (button->style) {
    button->style->Set(Image, pictures.normal);
    button->style->Set(FocusImage, pictures.focus);
    button->style->Set(HoverImage, pictures.hover);
    button->style->Set(HoverFocusImage, pictures.focus);
    if (button->widget) button->widget->ApplyProperties(*button->style);
  }
  if (UI_NODE* tools = NodeOfRow(kTreeToolsRow)) RaiseDirtyLevel(*tools, UI_DIRTY_LEVEL::Display);
  if (gPage.Root().element) ApplyUiNodeDirtyLevel(gPage.Root());
}

void ShowTree(const SETUP_PAGE& page) {
  UI_NODE* holder = NodeOfRow(kTreeColumnRow);
  if (!holder) return;
  PINBOARD_FORM_TREE* tree = FindFormTree(page.key);
  if (!tree) tree = &BuildFormTree(*holder, page, kStyles);
  gView.tree = tree->items;
  gView.treeRows.clear();
  for (const PINBOARD_ITEM& item : gView.tree) gView.treeRows.push_back(TreeRowText(item));
  ShowFormTree(*tree);
  ShowTreeTools(tree->allExpanded);
}

// The tree's rows start at the top again.
void ScrollToTop(const PINBOARD_FORM_TREE& tree) {
  if (tree.list->widget) tree.list->widget->GetChildHost()->SetPosition({0, 0});
}

// The key goes to the tree's item that has the focus, or, while the focus is elsewhere, to the
// item in view at that end. Either pages the tree from what it shows and focuses an item in view.
void StepTreePage(KEY_ACTION action) {
  const PINBOARD_FORM_TREE* tree = FindVisibleFormTree();
  if (!tree) return;
  const auto row = FocusedTreeRow();
  UI_NODE* item =
      row ? tree->itemNodes[*row]
          : TreeItemInView(action == KEY_ACTION::PageUp ? Step::Backward : Step::Forward);
  if (!item || !item->widget) return;
  const Ref<CWidget> target(item->widget);
  target->OnKeyAction(action);
}

void FocusList(UiTableId row) {
  UI_NODE* node = NodeOfRow(row);
  if (node && node->element) CDesktop::GetInstance().SetFocus(node->element);
}

CListBox* ListWidget(UiTableId row) {
  UI_NODE* node = NodeOfRow(row);
  return node ? static_cast<CListBox*>(node->widget) : nullptr;
}

// Selects that favourite and scrolls it into view; with `focus`, the list takes the focus.
void ShowFavourite(size_t row, bool focus) {
  gView.favouriteRow = std::min(row, LastFavouriteRow());
  Refresh(kPinListRow);
  CListBox* list = ListWidget(kPinListRow);
  if (!list) return;
  if (!focus) return list->RevealSelected();
  FocusList(kPinListRow);
  list->HighlightSelected();
}

int HighlightedRow(UiTableId row) {
  const CListBox* list = ListWidget(row);
  return list ? list->GetHighlightedIndex() : -1;
}

bool IsKey(uint16_t scanCode) {
  return CDesktop::GetInstance().GetLastKey().scanCode == scanCode;
}

bool IsWithin(const CViewElement* element, const CViewElement* ancestor) {
  for (; element; element = element->GetParent()) {
    if (element == ancestor) return true;
  }
  return false;
}

// The highlighted row of the list, when the list has the focus.
std::optional<size_t> FocusedRow(UiTableId row) {
  const UI_NODE* list = NodeOfRow(row);
  const CViewElement* focused = CFocusList::GetInstance().Query(FocusQuery::Focused);
  const int highlighted = HighlightedRow(row);
  if (!list || !IsWithin(focused, list->element) || highlighted < 0) return std::nullopt;
  return static_cast<size_t>(highlighted);
}

// F4 on a tree item, or a click on its mark: its help in the help area.
void ShowTreeItemHelp(const SETUP_CONTROL& control) {
  PutStringAllLanguages(gOwnHiiHandle, IdOf(StringId::PinboardItemHelp),
                        HiiText(control.handle, control.help));
  UI_NODE* help = NodeOfRow(kHelpRow);
  if (!help || !help->Binding() || !help->Binding()->item) return;
  help->Binding()->item->text = IdOf(StringId::PinboardItemHelp);
  RaiseDirtyLevel(*help, UI_DIRTY_LEVEL::Value);
  ApplyUiNodeDirtyLevel(gPage.Root());
}

// Delete and F4 on the highlighted favourite, and F4 on the highlighted tree item.
bool OnFavouriteKey() {
  const bool remove = IsKey(SCAN_DELETE);
  if (!remove && !IsKey(SCAN_F4)) return false;
  if (const auto favourite = FocusedRow(kPinListRow)) {
    if (remove) {
      RemoveFavouriteItem(*favourite);
    } else {
      GoToFavourite(*favourite);
    }
    return true;
  }
  const auto item = FocusedTreeRow();
  if (remove || !item || *item >= gView.tree.size()) return false;
  ShowTreeItemHelp(*gView.tree[*item].control);
  return true;
}

bool OnPinboardEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Cancel) {
    LeavePinboard();
    return true;
  }
  const size_t row = value.Number();
  switch (binding.role) {
    case UI_ROLE::PinboardMenuEntry:
      if (event != WIDGET_EVENT::Activate || row >= gView.menus.size()) return false;
      ShowPinboardMenu(row);
      return true;
    // The mark at a row's right edge has a meaning of its own; any other activation pins a tree
    // item or removes a favourite.
    case UI_ROLE::PinboardTreeItem:
      if (event != WIDGET_EVENT::Activate || !binding.Control()) return false;
      if (value.Number() == kNodeMarkClicked) {
        ShowTreeItemHelp(*binding.Control());
      } else {
        AddPinboardControl(*binding.Control());
      }
      return true;
    case UI_ROLE::PinboardFavourite:
      if (event != WIDGET_EVENT::Activate) return false;
      if (const CListBox* list = ListWidget(kPinListRow); list && list->IsMarkChosen()) {
        GoToFavourite(row);
      } else {
        RemoveFavouriteItem(row);
      }
      return true;
    // Keys that no list used come to the page, as events of no key action; its other reports
    // (the focus moving after a removal) come while the last key is still the same.
    case UI_ROLE::PinboardRoot: return event == EventOfKey(KEY_ACTION::None) && OnFavouriteKey();
    default: return false;
  }
}

ValueRecord RowsOf(const std::vector<std::u16string>& texts) {
  OptionList rows;
  rows.options.assign(texts.begin(), texts.end());
  return rows;
}
// The menu whose tree is shown is the chosen row.
std::optional<WidgetValue> ShownMenu(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(static_cast<uint64_t>(gView.shownMenu));
}
// The menu whose tree is shown keeps the accent while the focus is elsewhere.
ValueRecord MenuRecord(UI_NODE& /*node*/) {
  std::vector<std::u16string> rows = PinboardMenuRows();
  if (gView.shownMenu < rows.size()) {
    rows[gView.shownMenu] = MakeRowMarkup(rows[gView.shownMenu], theme::kAccent, theme::kPanel);
  }
  return RowsOf(rows);
}
std::optional<WidgetValue> TreeItemText(UI_NODE_BINDING& binding) {
  if (!binding.Control()) return std::nullopt;
  return WidgetValue(PinboardItemText(*binding.Control()));
}
ValueRecord FavouriteRecord(UI_NODE& /*node*/) {
  return RowsOf(gView.favouriteRows);
}
std::optional<WidgetValue> SelectedFavourite(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(static_cast<uint64_t>(gView.favouriteRow));
}

constexpr ROLE_HANDLERS kPinboardRoles[] = {
    {UI_ROLE::PinboardRoot, UI_ROLE::PinboardRoot, nullptr, nullptr, OnPinboardEvent},
    {UI_ROLE::PinboardMenuEntry, UI_ROLE::PinboardMenuEntry, ShownMenu, MenuRecord,
     OnPinboardEvent},
    {UI_ROLE::PinboardTreeItem, UI_ROLE::PinboardTreeItem, TreeItemText, nullptr, OnPinboardEvent},
    {UI_ROLE::PinboardFavourite, UI_ROLE::PinboardFavourite, SelectedFavourite, FavouriteRecord,
     OnPinboardEvent},
};

}  // namespace

void LoadPinboard() {
  LoadPinboardList();
  // Built anew at each entry into setup, whose screen is new.
  RebuildPopupTree(gPage, kRows, kStyles);
  ForgetFormTrees();
  if (!gPage) return;
  gView.menus = ListPinboardMenus();
  ShowPinboardForm(kMainFormId);
  BuildFavouriteItems();
  gPinboard.changed = true;
}

void OpenPinboard() {
  // Built anew on each opening, so that it has the engine's pages as they are now.
  LoadPinboard();
  if (!gPage) return;
  MarkUiNodesDirty(gPage.Root());
  ShowUiPage(&gPage.Root(), nullptr);
  ShowPinboardForm(kMainFormId);
}

void OpenPinboardOverAdvancedPage() {
  if (AdvancedPageShown()) OpenPinboard();
}

void ShowPinboardForm(EFI_FORM_ID formId) {
  const auto menu = std::ranges::find(gView.menus, formId, &PINBOARD_MENU::formId);
  if (menu != gView.menus.end()) ShowPinboardMenu(static_cast<size_t>(menu - gView.menus.begin()));
}

void ShowPinboardMenu(size_t row) {
  const SETUP_PAGE* page = row < gView.menus.size() ? GetPageById(gView.menus[row].page) : nullptr;
  if (!page) return;
  gView.shownMenu = row;
  ShowTree(*page);
  Refresh(kMenuListRow);
}

void TreeMapExpandCollapse() {
  PINBOARD_FORM_TREE* tree = FindVisibleFormTree();
  if (!tree) return;
  tree->allExpanded = !tree->allExpanded;
  tree->list->element->BroadcastNotify(tree->allExpanded ? Notify::Expand : Notify::Collapse);
  ScrollToTop(*tree);
  ShowTreeTools(tree->allExpanded);
}

void TreeMapPageUp() {
  StepTreePage(KEY_ACTION::PageUp);
}

void TreeMapPageDown() {
  StepTreePage(KEY_ACTION::PageDown);
}

UI_NODE* PinboardRoot() {
  return gPage ? &gPage.Root() : nullptr;
}

std::vector<std::u16string> PinboardMenuRows() {
  std::vector<std::u16string> rows;
  for (const PINBOARD_MENU& menu : gView.menus) {
    const SETUP_PAGE* page = GetPageById(menu.page);
    std::u16string text = page ? HiiText(page->handle, page->title) : std::u16string{};
    TrimChar(text, u' ');
    rows.push_back(std::move(text));
  }
  return rows;
}

const std::vector<std::u16string>& PinboardTreeRows() {
  return gView.treeRows;
}

const std::vector<std::u16string>& PinboardFavouriteRows() {
  return gView.favouriteRows;
}

void AddPinboardItem(size_t treeRow) {
  if (treeRow < gView.tree.size()) AddPinboardControl(*gView.tree[treeRow].control);
}

void AddPinboardControl(const SETUP_CONTROL& control) {
  const PIN_ENTRY entry = PinEntryOf(control);
  // An entry names its page by form id alone. Where an earlier page of another formset shares
  // the id and has a setting in the same place, the entry would name that setting instead, so
  // this one is not pinned rather than shown and reached as another.
  if (FindPinnedControl(entry) != &control) return;
  if (!AddPinEntry(gPinboard, entry)) return;
  WriteFavouritesDeletedFlag(false);
  BuildFavouriteItems();
  // The new favourite is the list's last row; the focus stays in the tree.
  ShowFavourite(LastFavouriteRow(), false);
}

void RemoveFavouriteItem(size_t favouriteRow) {
  if (favouriteRow >= gView.favourites.size()) return;
  if (!DeletePinEntry(gPinboard, gView.favourites[favouriteRow])) return;
  BuildFavouriteItems();
  // The favourite after it takes its place, or the one before when it was the last.
  if (!gView.favourites.empty()) ShowFavourite(favouriteRow, true);
}

void GoToFavourite(size_t favouriteRow) {
  if (favouriteRow >= gView.favouriteControls.size()) return;
  if (gPageServices.showSetting)
    return gPageServices.showSetting(*gView.favouriteControls[favouriteRow]);
  LeavePinboard();
}

void DeleteAllFavourites() {
  WriteFavouritesDeletedFlag(true);
  // Entries whose setting is not there stay, as they are not shown.
  for (const PIN_ENTRY& entry : gView.favourites) DeletePinEntry(gPinboard, entry);
  BuildFavouriteItems();
}

void RecoverDefaultFavourites() {
  DeleteAllFavourites();
  if (gPageServices.recoverDefaultFavourites) gPageServices.recoverDefaultFavourites();
  gPinboard.changed = true;
  BuildFavouriteItems();
  WriteFavouritesDeletedFlag(false);
}

void PinboardButtonCallback(UI_NODE_BINDING& /*binding*/, const uint64_t* hover) {
  // Below the pointer, while it rests on the button.
  constexpr Size kTooltipSize{115, 25};
  if (!hover) return OpenPinboardOverAdvancedPage();
  HoverTooltip(*hover, StringId::EditPinboard, kTooltipSize);
}

void RegisterPinboardPage() {
  RegisterRoleHandlers(kPinboardRoles);
  gPageServices.loadPinboard = LoadPinboard;
  gPageServices.openPinboard = OpenPinboardOverAdvancedPage;
  gPageServices.pinboardPageRoot = PinboardRoot;
}

}  // namespace qx
