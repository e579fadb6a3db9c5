/*
 * Builds the advanced page as a fixed frame from a table of rows, and hangs tabs, monitor rows and
 * page nodes below it. Tabs, submenu rows, back rows and Esc each work out a page key and pass it
 * to SelectAdvancedPage, which builds a missing node, hides the others, marks the tab and lets
 * ShowPageNode bring the node forward. gControlListNode is the node in front, and gPage holds the
 * one before it and the wish to restore a focus. Page nodes are retired first and freed by a later
 * call. BuildAdvancedModePage has to run before a page can be selected.
 */
#include "frontend/pages/advanced_page.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/strings/hii_strings.h"
#include "forms/controls/callbacks.h"
#include "forms/model/setup_data.h"
#include "frontend/binding_value.h"
#include "frontend/board/board_facts.h"
#include "frontend/bound_events.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_buttons.h"
#include "frontend/pages/advanced_favourites.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_monitor.h"
#include "frontend/pages/advanced_roles.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/pages/page_model.h"
#include "frontend/pages/page_templates.h"
#include "frontend/pages/pinboard_page.h"
#include "frontend/popups/date_time_popup.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/containers/page_container.h"
#include "uefi/board/setup_forms.h"

namespace qx {

// Points at a binding inside a page node, so RetireMenuPage clears it when that node is retired.
// The tab callbacks and ShowSettingOnAdvancedPage set it after a page was selected, and
// ShowAdvancedPage hands it back as the focus.
UI_NODE_BINDING* gAdvancedPageFocus = nullptr;
EFI_FORM_ID gAdvancedFormId = 0;
// Written by MarkActiveTab; 0 when the walk up the parents ends at a page that does not exist.
EFI_FORM_ID gActiveTabFormId = 0;
// A node in this list still hangs below the page area, so a search through the page nodes has to
// ask IsRetiredMenuPage before it takes one.
std::vector<UI_NODE*> gGuiObjectsToDelete;
uint8_t gBoardItemControlFlags = 0;

namespace {

using namespace advanced_node;

// Set in "SIBoardItemControl" when the board shows no logo in the frame.
constexpr uint8_t kHideLogoFlag = 0x01;

// Passes the pointer's 0 or 1 on as a value and a click as an empty value, so FanControlEntry can
// tell the two apart.
void OpenAiroControl(UI_NODE_BINDING& binding, const uint64_t* hover) {
  WidgetValue value = hover ? WidgetValue(*hover) : WidgetValue();
  FanControlEntry(binding, value);
}

void OpenLastModified(UI_NODE_BINDING& /*binding*/) {
  OpenLastModifiedPopup();
}

void OpenQxMode(UI_NODE_BINDING& /*binding*/) {
  QxModeButton();
}

// The frame's rows, by their table ids.
namespace frame_row {
// Rows name their parent by these ids. An id need not be unique: two rows share kBottomSeparator.
// kTab has no row in the table; AddTab puts it on the tabs it makes.
enum : UiTableId {
  kRoot = 28672,
  kBackdropHolder = 28673,
  kBackdropImage = 28674,
  kBackdropShade = 28675,
  kLogo = 28676,
  kTitleLine = 28677,
  kVersion = 28678,
  kHeader = 28679,
  kClockHolder = 28680,
  kClock = 28681,
  kHeaderDivider = 28682,
  kHeaderBar = 28683,
  kShortcuts = 28684,
  kHotKeys = 28685,
  kPinboard = 28687,
  kLanguage = 28690,
  kAiroControl = 28691,
  kSetupPage = 28695,
  kTabBar = 28696,
  kTab = 28697,
  kPageArea = 28698,
  kHelpIcon = 28702,
  kHelpLine = 28703,
  kMonitor = 28704,
  kMonitorGroups = 28705,
  kMonitorHeader = 28706,
  kMonitorIcon = 28707,
  kMonitorTitle = 28708,
  kBottomBar = 28712,
  kLastModified = 28715,
  kBottomSeparator = 28716,
  kQxMode = 28717,
  kFaq = 28718,
};
}  // namespace frame_row

constexpr auto kText = VALUE_KIND::Text;
constexpr auto kHover = UI_ROLE::AdvancedHoverButton;

// Keeps a button's hover handler beside its layout row. BuildLayoutTree gets the bare rows only,
// and MakeFrameItem finds the handler again by the row's ids.
struct FRAME_ROW {
  LAYOUT_TABLE_ROW row;
  HoverHandler hover = nullptr;
};

// A parent is given by table id, not by position: the title line names the header, whose own row
// comes further down. Buttons with a hover handler have no `activate`; their one handler takes the
// click as well as the pointer.
constexpr FRAME_ROW kFrameRows[] = {
    {{.widget = WIDGET_TYPE::PageContainer,
      .own = frame_row::kRoot,
      .node = kRoot,
      .role = UI_ROLE::AdvancedRoot,
      .reportsEvents = true}},
    {{.widget = WIDGET_TYPE::PageContainer,
      .parent = frame_row::kRoot,
      .own = frame_row::kBackdropHolder,
      .node = kBackdropHolder}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kRoot,
      .own = frame_row::kBackdropImage,
      .node = kBackdropImage}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kRoot,
      .own = frame_row::kBackdropShade,
      .node = kBackdropShade}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kRoot,
      .own = frame_row::kLogo,
      .node = kLogoImage}},
    {{.text = StringId::TitleLine,
      .valueKind = kText,
      .widget = WIDGET_TYPE::Label,
      .parent = frame_row::kHeader,
      .own = frame_row::kTitleLine,
      .node = kTitleLine,
      .role = UI_ROLE::AdvancedLabel}},
    {{.text = StringId::VersionLine,
      .valueKind = kText,
      .widget = WIDGET_TYPE::Label,
      .parent = frame_row::kRoot,
      .own = frame_row::kVersion,
      .node = kVersion,
      .role = UI_ROLE::AdvancedLabel}},
    {{.widget = WIDGET_TYPE::TelvSetupPageContainer,
      .parent = frame_row::kRoot,
      .own = frame_row::kSetupPage,
      .node = kSetupPage,
      .role = UI_ROLE::PageHolder,
      .reportsEvents = true}},
    {{.widget = WIDGET_TYPE::HorizontalListContainer,
      .parent = frame_row::kSetupPage,
      .own = frame_row::kTabBar,
      .node = kTabBar,
      .role = UI_ROLE::AdvancedTabBar}},
    {{.widget = WIDGET_TYPE::PageContainer,
      .parent = frame_row::kSetupPage,
      .own = frame_row::kPageArea,
      .node = kPageArea,
      .role = UI_ROLE::PageHolder}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kSetupPage,
      .own = frame_row::kHelpIcon,
      .node = kHelpIcon}},
    {{.valueKind = kText,
      .widget = WIDGET_TYPE::Label,
      .parent = frame_row::kSetupPage,
      .own = frame_row::kHelpLine,
      .node = kHelpLine,
      .role = UI_ROLE::AdvancedHelpLine}},
    {{.widget = WIDGET_TYPE::PageContainer,
      .parent = frame_row::kRoot,
      .own = frame_row::kHeader,
      .node = kHeader}},
    {{.widget = WIDGET_TYPE::PageContainer,
      .parent = frame_row::kHeader,
      .own = frame_row::kClockHolder,
      .node = kClockHolder}},
    {{.activate = OpenDateTimePopup,
      .valueKind = VALUE_KIND::Time,
      .widget = WIDGET_TYPE::ClockDisplay,
      .parent = frame_row::kClockHolder,
      .own = frame_row::kClock,
      .node = kClock,
      .role = UI_ROLE::AdvancedButton}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kHeader,
      .own = frame_row::kHeaderDivider,
      .node = kHeaderDivider}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kHeader,
      .own = frame_row::kHeaderBar,
      .node = kHeaderBar}},
    {{.widget = WIDGET_TYPE::HorizontalListContainer,
      .parent = frame_row::kHeader,
      .own = frame_row::kShortcuts,
      .node = kShortcuts}},
    {{.text = StringId::LanguageButton,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kShortcuts,
      .own = frame_row::kLanguage,
      .node = kLanguage,
      .role = kHover,
      .reportsEvents = true},
     LanguageButtonHandler},
    {{.text = StringId::PinboardButton,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kShortcuts,
      .own = frame_row::kPinboard,
      .node = kPinboard,
      .role = kHover,
      .reportsEvents = true},
     PinboardButtonCallback},
    {{.text = StringId::AiroControlButton,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kShortcuts,
      .own = frame_row::kAiroControl,
      .node = kAiroControl,
      .role = kHover,
      .reportsEvents = true},
     OpenAiroControl},
    {{.text = StringId::HotKeysButton,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kShortcuts,
      .own = frame_row::kHotKeys,
      .node = kHotKeys,
      .role = kHover,
      .reportsEvents = true},
     HotKeysButtonHandler},
    {{.widget = WIDGET_TYPE::FlowContainer,
      .parent = frame_row::kRoot,
      .own = frame_row::kBottomBar,
      .node = kBottomBar}},
    {{.activate = OpenLastModified,
      .text = StringId::LastModifiedButton,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kBottomBar,
      .own = frame_row::kLastModified,
      .node = kLastModified,
      .role = UI_ROLE::AdvancedButton}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kBottomBar,
      .own = frame_row::kBottomSeparator,
      .node = kBottomSeparator}},
    {{.activate = OpenQxMode,
      .text = StringId::QxModeButton,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kBottomBar,
      .own = frame_row::kQxMode,
      .node = kQxMode,
      .role = UI_ROLE::AdvancedButton}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kBottomBar,
      .own = frame_row::kBottomSeparator,
      .node = kBottomSeparator}},
    {{.text = StringId::SearchOnFaq,
      .valueKind = kText,
      .widget = WIDGET_TYPE::PushButton,
      .parent = frame_row::kBottomBar,
      .own = frame_row::kFaq,
      .node = kFaq,
      .role = kHover,
      .reportsEvents = true},
     AdvancedFaqButtonCallback},
    {{.widget = WIDGET_TYPE::PageContainer,
      .parent = frame_row::kRoot,
      .own = frame_row::kMonitor,
      .node = kMonitor,
      .role = UI_ROLE::AdvancedMonitor,
      .reportsEvents = true}},
    {{.widget = WIDGET_TYPE::FlowContainer,
      .parent = frame_row::kMonitor,
      .own = frame_row::kMonitorGroups,
      .node = kMonitorGroups}},
    {{.widget = WIDGET_TYPE::FlowContainer,
      .parent = frame_row::kMonitorGroups,
      .own = frame_row::kMonitorHeader,
      .node = kMonitorHeader}},
    {{.widget = WIDGET_TYPE::StateImage,
      .parent = frame_row::kMonitorHeader,
      .own = frame_row::kMonitorIcon,
      .node = kMonitorIcon}},
    {{.text = StringId::HardwareMonitor,
      .valueKind = kText,
      .widget = WIDGET_TYPE::Label,
      .parent = frame_row::kMonitorHeader,
      .own = frame_row::kMonitorTitle,
      .node = kMonitorTitle,
      .role = UI_ROLE::AdvancedLabel}},
};

// The bare layout rows, copied out at compile time. The array's size is taken from kFrameRows, so
// a row added there needs no change here.
constexpr auto kFrameTable = [] {
  std::array<LAYOUT_TABLE_ROW, std::size(kFrameRows)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = kFrameRows[i].row;
  return rows;
}();

// Gives each frame node a HOVER_ITEM, with a null handler for rows that have none. Table id and
// node id must both match; the two separator rows match each other, which does no harm as neither
// has a handler.
std::unique_ptr<UI_ITEM_DATA> MakeFrameItem(const LAYOUT_TABLE_ROW& row) {
  auto item = std::make_unique<HOVER_ITEM>();
  for (const FRAME_ROW& frame : kFrameRows) {
    if (frame.row.own == row.own && frame.row.node == row.node) item->handler = frame.hover;
  }
  return item;
}

// The frame's nodes, and the nodes that hang in it: tabs, monitor items and page nodes.
// The tabs, page nodes and monitor rows hang below the frame's nodes but were made on their own;
// they go when the frame goes, at the program's end too.
struct ADVANCED_PAGE {
  // The declared destructor keeps the compiler from supplying the moves by itself, and
  // FreeAdvancedModePage needs one for `gPage = {}`.
  ADVANCED_PAGE() = default;
  ADVANCED_PAGE(ADVANCED_PAGE&&) = default;
  ADVANCED_PAGE& operator=(ADVANCED_PAGE&&) = default;
  // Does its work when a frame is still there at the program's end. After FreeAdvancedModePage the
  // frame is empty and nothing is left to do.
  ~ADVANCED_PAGE() {
    if (!frame) return;
    // The element tree may be gone by now: the widgets are only forgotten.
    ForEachUiNode(frame.Root(), [](UI_NODE& node) {
      node.widget = nullptr;
      node.element = nullptr;
    });
    FreeLooseNodes();
  }

  // Tells by address whether the node is one of the block's own. Those go with the block and must
  // not be freed one by one.
  bool InFrame(const UI_NODE& node) {
    for (size_t i = 0; i < frame.size(); ++i) {
      if (&frame[i] == &node) return true;
    }
    return false;
  }
  // Looks only at the direct children of frame nodes, since a loose node is freed with the whole
  // tree below it. It needs the frame's links, so it has to run before the frame is given up.
  void FreeLooseNodes() {
    for (size_t i = 0; i < frame.size(); ++i) {
      for (UI_NODE* child = frame[i].firstChild; child;) {
        // Read before the child is freed, because the link is part of the child.
        UI_NODE* next = child->next;
        if (!InFrame(*child)) FreeMenuNodeTree(child);
        child = next;
      }
    }
  }

  // Owns the fixed nodes. The three pointers below point into it and are valid only as long as it
  // is.
  UiNodeBlock frame;
  UI_NODE* tabBar = nullptr;
  UI_NODE* pageArea = nullptr;
  UI_NODE* helpLine = nullptr;
  UI_NODE* previous = nullptr;  // The page node shown before the current one.
  // Goes back to its default with the rest of gPage; BuildAdvancedModePage carries the chosen
  // value over a rebuild.
  EFI_FORM_ID startForm = advanced_form::kStart;
  // Holds for one showing: ShowPageNode reads it and clears it, whether or not the remembered row
  // could take the focus.
  bool restoreFocus = false;
};
ADVANCED_PAGE gPage;

// Only for ids that are sure to be in the frame, since the result of the search is dereferenced
// without a test.
UI_NODE& FrameNode(UiNodeId id) {
  return *FindUiNodeById(gPage.frame.Root(), id);
}

// Sets the frame and the shortcuts into it; the tabs and page nodes need tabBar and pageArea, so
// this comes before them.
void BuildAdvancedFrame() {
  gPage.frame = BuildLayoutTree(kFrameTable, AdvancedStyles(), MakeFrameItem);
  // Only the lowest bit counts: 0x05 hides the logo, 0x04 leaves it.
  if (gBoardItemControlFlags & kHideLogoFlag) {
    for (size_t i = 0; i < gPage.frame.size(); ++i) {
      UI_NODE& node = gPage.frame[i];
      // Takes the logo out of the tree before any widget is made for it. The node itself remains
      // an element of the frame's block.
      if (node.tableId == frame_row::kLogo && node.parent) RemoveUiNodeChild(*node.parent, node);
    }
  }
  gPage.tabBar = &FrameNode(kTabBar);
  gPage.pageArea = &FrameNode(kPageArea);
  gPage.helpLine = &FrameNode(kHelpLine);
  gAdvancedPage = &gPage.frame.Root();
}

// Makes the node, its record and its binding, each owned by the one before: the tab owns the
// binding and the binding owns the record.
void AddTab(const SETUP_PAGE& page) {
  UI_NODE& tab = NewMenuNode(*gPage.tabBar, WIDGET_TYPE::PushButton, kTab);
  tab.valueKind = VALUE_KIND::Text;
  tab.tableId = frame_row::kTab;
  tab.reportsEvents = true;
  auto record = std::make_unique<TAB_ITEM>();
  record->formId = page.formId;
  record->formSet = GetFormSetGuid(page);
  // The favourites need a callback of their own because it turns the favourites mode on, while
  // TabCallback turns it off.
  record->activate =
      page.formId == advanced_form::kFavourites ? FavouritesTabCallback : TabCallback;
  // Starts as the tab's own page; MarkActiveTab moves it to whichever page below the tab is shown.
  record->currentKey = page.key;
  record->pageKey = page.key;
  record->parentKey = page.parentKey;
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = UI_ROLE::AdvancedTab;
  binding->item = std::move(record);
  tab.binding.Own(std::move(binding));
}

TAB_ITEM* TabRecord(UI_NODE& tab) {
  return tab.Binding() ? tab.Binding()->ItemAs<TAB_ITEM>() : nullptr;
}

// Adds the tabs first and sizes them afterwards, because the widths are worked out from all the
// titles together.
void BuildTabBar() {
  for (const SETUP_PAGE& page : SetupPages()) {
    // The root page gets no tab; its key is kept in gMainPageKey instead.
    if (page.formId == advanced_form::kRoot && page.handle) gMainPageKey = page.key;
  }
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle || page.hidden || page.formId == advanced_form::kRoot) continue;
    if (IsTopPage(page) && !IsSkippedPage(page)) AddTab(page);
  }
  // Has to come before the widths: a tab without a style is passed over below, and its width could
  // not be stored.
  ApplyStyleTable(*gPage.tabBar, AdvancedStyles());
  std::vector<UI_NODE*> tabs;
  std::vector<std::u16string> titles;
  for (UI_NODE* tab = gPage.tabBar->firstChild; tab; tab = tab->next) {
    const TAB_ITEM* record = TabRecord(*tab);
    const SETUP_PAGE* page = record ? GetPageById(record->pageKey) : nullptr;
    // Tabs and titles grow together, so index i means the same tab in both lists and in the
    // widths.
    if (!page || !tab->style) continue;
    tabs.push_back(tab);
    titles.push_back(HiiText(page->handle, page->title));
  }
  // The views point into the strings of `titles`, which must not change from here until the widths
  // are known.
  const std::vector<std::u16string_view> views(titles.begin(), titles.end());
  const std::vector<int> widths = AdvancedTabWidths(views);
  for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->style->Set(Property::Width, widths[i]);
}

// Gives the first tab with that form, or null when there is none or the frame is not built.
UI_NODE* FindTabByForm(EFI_FORM_ID formId) {
  if (!gPage.tabBar) return nullptr;
  for (UI_NODE* tab = gPage.tabBar->firstChild; tab; tab = tab->next) {
    if (TAB_ITEM* record = TabRecord(*tab); record && record->formId == formId) return tab;
  }
  return nullptr;
}

// The tab of the page in front stays marked while the focus is in the page, and the arrows step
// on from it. Marking a tab is no change of tab: no page slides for it.
void FocusTab(EFI_FORM_ID formId) {
  const UI_NODE* tab = FindTabByForm(formId);
  CViewElement* bar = gPage.tabBar ? gPage.tabBar->element : nullptr;
  // Before the widgets exist there is nothing to mark, and the call does nothing.
  if (!bar || !tab || !tab->element) return;
  bar->SetRememberedChild(tab->element);
  bar->UpdateHighlight();
}

PAGE_NODE_ITEM* PageRecord(const UI_NODE& node) {
  return node.Binding() ? node.Binding()->ItemAs<PAGE_NODE_ITEM>() : nullptr;
}

// Retired nodes are still among these children and are hidden along with the rest.
void HideAllMenuPages() {
  for (UI_NODE* node = gPage.pageArea->firstChild; node; node = node->next) {
    if (node->element) node->element->SetVisible(false);
  }
}

// The part of a row that takes the focus.
CViewElement* FocusTargetOf(const UI_NODE& row) {
  // A row that is not in its normal state takes no focus at all, even if one of its parts could. A
  // row without a binding is still searched.
  if (row.Binding() && row.Binding()->state != WIDGET_STATE::Normal) return nullptr;
  for (const UI_NODE* child = row.firstChild; child; child = child->next) {
    if (child->widget && child->widget->IsInputEnabled() &&
        child->widget->GetState() == WIDGET_STATE::Normal) {
      return child->element;
    }
  }
  return nullptr;
}

// Finds the row whose page, ordinal and instance all match the record on the control list. With
// page 5, ordinal 3 remembered, a favourites row of page 7, ordinal 3 is passed over. The result
// is null too when the row is found but cannot take the focus, and the caller then falls back on
// the first row.
CViewElement* FindFocusedControlWidget(UI_NODE& pageNode) {
  UI_NODE* list = ControlListOf(pageNode);
  const PAGE_NODE_ITEM* record = list ? PageRecord(*list) : nullptr;
  if (!record || !record->focusKept) return nullptr;
  for (UI_NODE* row = list->firstChild; row; row = row->next) {
    const SETUP_CONTROL* control = row->Binding() ? row->Binding()->Control() : nullptr;
    if (control && control->pageKey == record->focusPage &&
        control->ordinal == record->focusOrdinal && control->instance == record->focusInstance) {
      return FocusTargetOf(*row);
    }
  }
  return nullptr;
}

// Skips rows that cannot take the focus, such as those without an enabled part. If no row can, the
// focus is left where it was.
void FocusFirstRow(UI_NODE& pageNode) {
  UI_NODE* list = ControlListOf(pageNode);
  if (!list) return;
  for (UI_NODE* row = list->firstChild; row; row = row->next) {
    if (CViewElement* target = FocusTargetOf(*row)) {
      CDesktop::GetInstance().SetFocus(target);
      return;
    }
  }
}

// Brings the node forward in a fixed order: globals, templates, widgets, values, visibility,
// focus. SelectAdvancedPage has hidden the other nodes by then.
void ShowPageNode(UI_NODE& node, const SETUP_PAGE& page) {
  gFocusBinding = node.Binding();
  gCurrentPageKey = page.key;
  // Before the page's values are read: some of them are read only for the form in front.
  gAdvancedFormId = page.formId;
  MarkUiNodesDirty(node);
  ExpandPageTemplates(node, page);
  // Stays set while widgets are made and the whole page is brought up to date, and is cleared
  // before the node's own levels are applied.
  gPageRebuilt = true;
  // Widgets are made when the page is first shown, not when its node is built; later showings use
  // them again.
  if (!node.element) {
    CreateUiNodeWidgets(node);
    RunUiNodeTreePass(node, UiPass::Properties);
  }
  ApplyUiNodeDirtyLevel(*gAdvancedPage);
  gPageRebuilt = false;
  // A page rebuilt for its templates leaves its rows' own levels for a later pass; they are
  // applied now, before anything can be typed or chosen, not at the page's first timed refresh.
  ApplyUiNodeDirtyLevel(node);
  // Showing the same node again keeps the earlier one: after A, B and B once more, `previous` is
  // still A.
  if (gControlListNode != &node) gPage.previous = gControlListNode;
  gControlListNode = &node;
  if (node.element) {
    node.element->SetVisible(true);
    node.element->BringToFront();
  }
  // Looked up only now, because a row can give a focus target only once its widgets exist.
  CViewElement* kept = gPage.restoreFocus ? FindFocusedControlWidget(node) : nullptr;
  gPage.restoreFocus = false;
  if (kept) {
    CDesktop::GetInstance().SetFocus(kept);
  } else {
    FocusFirstRow(node);
  }
}

// The engine page of a page node.
const SETUP_PAGE* PageOfNode(const UI_NODE& node) {
  const PAGE_NODE_ITEM* record = PageRecord(node);
  return record ? GetPageById(record->pageKey) : nullptr;
}

// The page node's container, once its widgets exist.
CPageContainer* PageContainerOf(const UI_NODE* node) {
  // The type test is what makes the cast below valid. A node whose widget is not made yet gives
  // null as well.
  if (!node || node->widgetType != WIDGET_TYPE::PageContainer) return nullptr;
  return static_cast<CPageContainer*>(node->widget);
}

// The pages of the last change come to rest before another one is shown.
void StopPageAnimations() {
  for (const UI_NODE* node : {gPage.previous, gControlListNode}) {
    if (CPageContainer* page = PageContainerOf(node)) page->FinishTransition();
  }
}

// The page that was shown fades out while the new one slides in from the right.
void StartPageTransition(const UI_NODE& from, const UI_NODE& to) {
  CPageContainer* old = PageContainerOf(&from);
  CPageContainer* shown = PageContainerOf(&to);
  // Both pages must be containers with widgets, or neither moves.
  if (!old || !shown) return;
  old->FinishTransition();
  old->SetFadeOut(true);
  old->StartTransition();
  shown->StartTransition();
}

// A tab that shows another form slides it in, when the board's setting asks for it.
void SlideToTabPage(const UI_NODE* before) {
  const UI_NODE* after = gControlListNode;
  // Nothing slides for the first page shown, or when the tab led to the node already in front.
  if (!before || !after || before == after || !BoardPageAnimationEnabled()) return;
  const PAGE_NODE_ITEM* was = PageRecord(*before);
  const PAGE_NODE_ITEM* now = PageRecord(*after);
  // Two nodes can stand for one form, for instance a retired node and its replacement; that
  // exchange shows no slide.
  if (!was || !now || was->formId == now->formId) return;
  StartPageTransition(*before, *after);
}

// One step up from a page that was followed from the favourites tab leads back to that tab, by
// the back row and by Esc alike; the tab's own page has no step up to it.
bool ReturnToFavourites() {
  // Only a depth of 1 counts. Deeper down, the caller goes to the engine page's parent as usual.
  if (!InFavouritesMode() || FavouritesDepth() != 1) return false;
  const SETUP_PAGE* favourites = FindPageByFormId(advanced_form::kFavourites);
  const SETUP_PAGE* shown = gControlListNode ? PageOfNode(*gControlListNode) : nullptr;
  // At the favourites page itself it answers false, so Esc goes on to the question whether to
  // leave.
  if (!favourites || shown == favourites) return false;
  ShowEnginePageOfKey(favourites->key);
  return true;
}

}  // namespace

EFI_FORM_ID AdvancedStartForm() {
  return gPage.startForm;
}

void SetAdvancedStartForm(EFI_FORM_ID formId) {
  gPage.startForm = formId;
}

// Goes from the outside in: the page leaves the standing pages, the widgets are let go, then the
// loose nodes are freed, and the frame they hang in goes last. Without a frame it does nothing.
void FreeAdvancedModePage() {
  if (!gPage.frame) return;
  if (gAdvancedPage) RemoveStandingPage(*gAdvancedPage);
  DetachOrForgetWidgets(gPage.frame.Root());
  gPage.FreeLooseNodes();
  // Retired page nodes were still below the page area, so they went with it.
  gGuiObjectsToDelete.clear();
  gPage.frame = {};
  gPage = {};
  // The comparison needs the old gAdvancedPage, so that pointer is cleared after it.
  if (gCurrentPage == gAdvancedPage) gCurrentPage = nullptr;
  gAdvancedPage = nullptr;
  gControlListNode = nullptr;
  gAdvancedPageFocus = nullptr;
}

// Makes the nodes but selects no page. The start form is saved first, because freeing the old page
// resets gPage.
void BuildAdvancedModePage() {
  const EFI_FORM_ID start = gPage.startForm;
  FreeAdvancedModePage();
  gPage.startForm = start;
  RegisterAdvancedRoles();
  gControlListNode = nullptr;
  // Reset so that no key of an earlier build is left if BuildTabBar finds no root page.
  gMainPageKey = kNoPageKey;
  BuildAdvancedFrame();
  BuildTabBar();
  BuildAdvancedFaqBox(gPage.frame.Root());
  BuildMonitorPanel(FrameNode(kMonitorGroups));
  // The 0 stands for the start form: with 10004 chosen, 10004 is looked up second. A start form
  // that is also listed by its number is built once, as built pages are skipped. Pages not listed
  // get their nodes when they are first selected.
  constexpr EFI_FORM_ID kListed[] = {advanced_form::kRoot,
                                     0,
                                     advanced_form::kTuning,
                                     kAdvancedFormId,
                                     advanced_form::kFavourites,
                                     advanced_form::kMonitor,
                                     kBootFormId,
                                     kToolsFormId,
                                     kExitFormId};
  for (EFI_FORM_ID formId : kListed) {
    const SETUP_PAGE* page = FindPageByFormId(formId == 0 ? gPage.startForm : formId);
    // A range of a single page: key 7 gives [7, 8). The sum is cast back to the key's type.
    if (page) BuildSetupMenuTree(page->key, static_cast<PageKey>(page->key + 1));
  }
  ResetFavouritesDepth();
  AddStandingPage(*gAdvancedPage);
}

void BuildSetupMenuTree(PageKey first, PageKey end) {
  if (gPage.pageArea) BuildPageNodes(*gPage.pageArea, first, end);
}

// A page whose only node is retired counts as not built, so SelectAdvancedPage makes a fresh node
// while the old one waits to be freed.
UI_NODE* FindMenuItemByPage(PageKey key) {
  if (!gPage.pageArea) return nullptr;
  for (UI_NODE* node = gPage.pageArea->firstChild; node; node = node->next) {
    if (IsRetiredMenuPage(*node)) continue;
    const PAGE_NODE_ITEM* record = PageRecord(*node);
    if (record && record->pageKey == key) return node;
  }
  return nullptr;
}

// Form numbers are unique only within a form set; if two page nodes have the same one, the first
// is returned.
UI_NODE* FindMenuItemByFormId(EFI_FORM_ID formId) {
  if (!gPage.pageArea) return nullptr;
  for (UI_NODE* node = gPage.pageArea->firstChild; node; node = node->next) {
    if (IsRetiredMenuPage(*node)) continue;
    const PAGE_NODE_ITEM* record = PageRecord(*node);
    if (record && record->formId == formId) return node;
  }
  return nullptr;
}

void RetireMenuPage(PageKey key) {
  // The search skips retired nodes, so a second call for the same page finds nothing. That keeps a
  // node from entering the list twice and being freed twice.
  UI_NODE* node = FindMenuItemByPage(key);
  if (!node) return;
  // The widgets of the node may be running a callback that changed the forms, so the node only
  // leaves the view now; it is freed at the next turn.
  if (node->element) node->element->SetVisible(false);
  // Otherwise StopPageAnimations could still reach the node after it is freed. gControlListNode is
  // left as it is, and SelectAdvancedPageOrFirstTab recognises a retired node there.
  if (gPage.previous == node) gPage.previous = nullptr;
  if (gAdvancedPageFocus && FindUiNodeByBinding(gAdvancedPageFocus, *node)) {
    gAdvancedPageFocus = nullptr;
  }
  gGuiObjectsToDelete.push_back(node);
}

bool IsRetiredMenuPage(const UI_NODE& node) {
  return std::ranges::find(gGuiObjectsToDelete, &node) != gGuiObjectsToDelete.end();
}

void DeleteRetiredMenuPages() {
  // The list is emptied before the first node is freed, so it never holds a pointer to a freed
  // node.
  for (UI_NODE* node : std::exchange(gGuiObjectsToDelete, {})) {
    // The shared pointers into the node are cleared before it is freed; the search by binding
    // needs its tree intact.
    if (gControlListNode == node) gControlListNode = nullptr;
    if (gPage.previous == node) gPage.previous = nullptr;
    if (gFocusBinding && FindUiNodeByBinding(gFocusBinding, *node)) gFocusBinding = nullptr;
    FreeMenuNodeTree(node);
  }
}

void SelectAdvancedPageOrFirstTab(PageKey key) {
  SelectAdvancedPage(key);
  // When the wanted page cannot be shown, the old node remains in front. If that node is alive it
  // simply stays; if it is retired or missing, a tab's page takes its place.
  if (gControlListNode && !IsRetiredMenuPage(*gControlListNode)) return;
  for (UI_NODE* tab = gPage.tabBar ? gPage.tabBar->firstChild : nullptr; tab; tab = tab->next) {
    const TAB_ITEM* record = TabRecord(*tab);
    // Only a tab whose page already has a live node is chosen, and the search ends at the first.
    if (!record || !FindMenuItemByPage(record->pageKey)) continue;
    SelectAdvancedPage(record->pageKey);
    return;
  }
}

const SETUP_PAGE* ShownAdvancedPage() {
  return gControlListNode ? PageOfNode(*gControlListNode) : nullptr;
}

// The one way to another page node. Callers that need the page shown before must read
// gControlListNode first, since it has changed on return.
void SelectAdvancedPage(PageKey key) {
  if (!gAdvancedPage) return;
  // Ends a slide that is still running before nodes are hidden and moved.
  StopPageAnimations();
  UI_NODE* node = FindMenuItemByPage(key);
  if (!node) {
    BuildSetupMenuTree(key, static_cast<PageKey>(key + 1));
    node = FindMenuItemByPage(key);
  }
  const SETUP_PAGE* page = GetPageById(key);
  // Checked before anything is hidden or counted, so a key without a page leaves the current page
  // in view and the favourites depth as it was.
  if (!node || !page) return;
  StepFavouritesDepth();
  HideAllMenuPages();
  MarkActiveTab(key);
  ShowPageNode(*node, *page);
}

// In the favourites mode the favourites tab is marked whatever page is shown; otherwise the
// parents are followed up to a top page. If page 12 has the top page 5 as its parent, one step
// reaches 5, the tab of its form is marked and its currentKey becomes 12, so a later click on that
// tab opens 12 again.
void MarkActiveTab(PageKey key) {
  EFI_FORM_ID formId = advanced_form::kFavourites;
  if (!InFavouritesMode()) {
    const SETUP_PAGE* page = GetPageById(key);
    // A page that links to itself through its parents stops the walk at the page count.
    for (size_t steps = 0; page && !IsTopPage(*page) && steps < SetupPages().size(); ++steps) {
      page = GetPageById(page->parentKey);
    }
    // A missing parent leaves no tab to mark; the highlight is not touched.
    if (!page) {
      gActiveTabFormId = 0;
      return;
    }
    formId = page->formId;
  }
  gActiveTabFormId = formId;
  UI_NODE* tab = FindTabByForm(formId);
  if (TAB_ITEM* record = tab ? TabRecord(*tab) : nullptr) record->currentKey = key;
  FocusTab(formId);
}

void TabCallback(UI_NODE_BINDING& binding) {
  // Has to be off before the selection, because MarkActiveTab chooses the tab by this mode.
  SetFavouritesMode(false);
  const TAB_ITEM* record = binding.ItemAs<TAB_ITEM>();
  if (!record) return;
  gPage.restoreFocus = true;
  PageKey key = record->currentKey;
  // The page shown last may have lost its node since; the tab's own page is opened then.
  if (!FindMenuItemByPage(key)) key = record->pageKey;
  // Taken before the selection, which puts the new node into gControlListNode.
  const UI_NODE* before = gControlListNode;
  SelectAdvancedPage(key);
  SlideToTabPage(before);
  gAdvancedPageFocus = gFocusBinding;
}

void FavouritesTabCallback(UI_NODE_BINDING& binding) {
  const TAB_ITEM* record = binding.ItemAs<TAB_ITEM>();
  if (!record) return;
  SetFavouritesMode(true);
  // Only a node that exists has rows to rebuild; a missing one is built by the selection below.
  if (UI_NODE* node = FindMenuItemByPage(record->pageKey); node && FavouritesChanged()) {
    RebuildFavouriteRows(*node);
  }
  const UI_NODE* before = gControlListNode;
  // Opens the tab's own page, not currentKey, so a click on the favourites tab leads to the list
  // even after a page was followed from it.
  SelectAdvancedPage(record->pageKey);
  SlideToTabPage(before);
  gAdvancedPageFocus = gFocusBinding;
}

void BackRowCallback(UI_NODE_BINDING& binding) {
  const BACK_ROW_ITEM* record = binding.ItemAs<BACK_ROW_ITEM>();
  if (!record) return;
  // Asked first, because for a page followed from the favourites the way back is not its engine
  // parent.
  if (ReturnToFavourites()) return;
  ShowEnginePageOfKey(record->parentKey);
}

// Does two things when a row gets the focus: it remembers the control on the list in front and
// shows its help. When the focus leaves, only the help line changes and the remembered control
// stays.
void ShowControlHelp(UI_NODE_BINDING& binding) {
  if (!binding.IsControl() || !gPage.helpLine) return;
  UI_NODE_BINDING* help = gPage.helpLine->Binding();
  const SETUP_CONTROL* control = binding.Control();
  if (!gControlRowLeft && control && gControlListNode) {
    if (UI_NODE* list = ControlListOf(*gControlListNode)) {
      // The record of the list, not of the page node: FindFocusedControlWidget reads the same one.
      if (PAGE_NODE_ITEM* record = PageRecord(*list)) {
        record->focusPage = control->pageKey;
        record->focusOrdinal = control->ordinal;
        record->focusInstance = control->instance;
        record->focusKept = true;
      }
    }
  }
  if (!help) return;
  // The line reads the control's help whenever it is shown, in the language of the moment.
  help->control = gControlRowLeft ? BoundControl() : binding.control;
  // Only the help line is refreshed, not the whole page, as this runs with each move of the focus.
  RaiseDirtyLevel(*gPage.helpLine, UI_DIRTY_LEVEL::Value);
  ApplyUiNodeDirtyLevel(*gPage.helpLine);
}

// Runs the control's special action, then its driver callback, and only then goes to the target
// page. Each of them can end the way down.
void FollowAdvancedSubmenu(UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.Control();
  if (!control) return;
  // Comes before the test of the target, so a control that leads nowhere still has its special
  // action.
  const bool special =
      gPageServices.activateSpecialControl && gPageServices.activateSpecialControl(binding);
  if (control->targetPageKey == kNoPageKey) return;
  KeepControlOldValue(nullptr);
  if (control->callback) {
    // A driver that refuses the way down (not merely leaves it to us) may have changed its own
    // page instead, which is shown again with the focus on the row: the page in front, which is
    // the favourites' for a row pinned there.
    const EFI_STATUS status = InvokeControlCallback(*control, CallbackSelector::Change);
    // Success and EFI_UNSUPPORTED both go on to the target page. Another error, such as
    // EFI_ACCESS_DENIED, shows the current page again and ends here.
    if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) {
      const SETUP_PAGE* shown = ShownAdvancedPage();
      gPage.restoreFocus = true;
      NotePageShownAgain();
      SelectAdvancedPage(shown ? shown->key : control->pageKey);
      return;
    }
  } else if (special) {
    return;
  }
  // Tested before the entry is noted, so no step down is noted for a page that does not exist.
  if (!GetPageById(control->targetPageKey)) return;
  NoteSubmenuEntry();
  SelectAdvancedPage(control->targetPageKey);
}

// Tries three ways out in turn: the favourites, the parent page, and at a top page the prompt to
// leave. If no prompt is installed, the desktop's run ends at once.
void LeaveAdvancedPageLevel() {
  if (ReturnToFavourites()) return;
  const SETUP_PAGE* page = gControlListNode ? PageOfNode(*gControlListNode) : nullptr;
  if (page && !IsTopPage(*page)) return ShowEnginePageOfKey(page->parentKey);
  if (gGuiPages.exitWithoutSavingPrompt) return gGuiPages.exitWithoutSavingPrompt();
  CDesktop::GetInstance().ExitRun();
}

// Used for steps up, so the focus returns to the row that was left. The entry is noted before
// SelectAdvancedPage, which steps the favourites depth.
void ShowEnginePageOfKey(PageKey key) {
  if (!gAdvancedPage) return;
  gPage.restoreFocus = true;
  NoteBackRowEntry();
  SelectAdvancedPage(key);
}

void ShowAdvancedPage() {
  if (!gAdvancedPage) return;
  gCurrentPage = gAdvancedPage;
  if (gControlListNode) {
    // Another page may have set its own key while it was in front, so the key is taken again from
    // the node that is shown.
    if (const SETUP_PAGE* page = PageOfNode(*gControlListNode)) gCurrentPageKey = page->key;
  }
  gFocusBinding = gAdvancedPageFocus;
  MarkUiNodesDirty(*gAdvancedPage);
  ShowUiPage(gAdvancedPage, gFocusBinding);
}

void ShowSettingOnAdvancedPage(const SETUP_CONTROL& control) {
  if (!gAdvancedPage) return;
  // Turned off so that the tab above the setting's own page is marked, not the favourites tab.
  SetFavouritesMode(false);
  ShowAdvancedPage();
  // Built ahead of the selection because the focus is written into the list's record, which exists
  // only with the node.
  BuildSetupMenuTree(control.pageKey, static_cast<PageKey>(control.pageKey + 1));
  UI_NODE* node = FindMenuItemByPage(control.pageKey);
  UI_NODE* list = node ? ControlListOf(*node) : nullptr;
  if (PAGE_NODE_ITEM* record = list ? PageRecord(*list) : nullptr) {
    // Records the setting as if it had last had the focus there; ShowPageNode then finds its row
    // through the usual restoring of the focus. If the row cannot take it, the first one that can
    // is used.
    record->focusPage = control.pageKey;
    record->focusOrdinal = control.ordinal;
    record->focusInstance = control.instance;
    record->focusKept = true;
    gPage.restoreFocus = true;
  }
  SelectAdvancedPage(control.pageKey);
  // Kept now, so that the page returns to this setting after another page was in front.
  gAdvancedPageFocus = gFocusBinding;
}

}  // namespace qx
