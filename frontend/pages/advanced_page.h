// The advanced page: the setup engine's own pages inside a fixed frame. A header with the clock
// and shortcut buttons, a bar of tabs (one per top-level engine page), the page area with one
// scrolling list of control rows per engine page, a help line for the focused control, the
// hardware monitor (advanced_monitor.h) and a bottom bar.
//
// Each engine page becomes a page node under the page area, built when it is first selected and
// kept; selecting a tab, a submenu row or a back row brings another page node to the front. The
// frame lives for the rest of setup; the page nodes belong to it and are freed with it.
#pragma once

#include <vector>

#include "forms/model/setup_page.h"
#include "frontend/ui_node.h"

namespace qx {

namespace advanced_node {
inline constexpr UiNodeId kRoot = 30720;
inline constexpr UiNodeId kBackdropHolder = 30721;
inline constexpr UiNodeId kBackdropImage = 30722;
inline constexpr UiNodeId kBackdropShade = 30723;
inline constexpr UiNodeId kLogoImage = 30724;
inline constexpr UiNodeId kTitleLine = 30725;
inline constexpr UiNodeId kVersion = 30726;
inline constexpr UiNodeId kHeader = 30727;
inline constexpr UiNodeId kClockHolder = 30728;
inline constexpr UiNodeId kClock = 30729;
inline constexpr UiNodeId kHeaderDivider = 30730;
inline constexpr UiNodeId kHeaderBar = 30731;
inline constexpr UiNodeId kShortcuts = 30732;
inline constexpr UiNodeId kHotKeys = 30733;
inline constexpr UiNodeId kPinboard = 30735;
inline constexpr UiNodeId kLanguage = 30738;
inline constexpr UiNodeId kAiroControl = 30739;
inline constexpr UiNodeId kSetupPage = 30743;
inline constexpr UiNodeId kTabBar = 30744;
inline constexpr UiNodeId kTab = 30745;
inline constexpr UiNodeId kBackButton = 30746;
inline constexpr UiNodeId kPageArea = 30747;
inline constexpr UiNodeId kPage = 30748;
inline constexpr UiNodeId kPageBackdrop = 30749;
inline constexpr UiNodeId kControlList = 30750;
inline constexpr UiNodeId kHelpIcon = 30752;
inline constexpr UiNodeId kHelpLine = 30753;
inline constexpr UiNodeId kMonitor = 30754;
inline constexpr UiNodeId kMonitorGroups = 30755;
inline constexpr UiNodeId kMonitorHeader = 30756;
inline constexpr UiNodeId kMonitorIcon = 30757;
inline constexpr UiNodeId kMonitorTitle = 30758;
inline constexpr UiNodeId kMonitorGroupTitle = 30759;
inline constexpr UiNodeId kMonitorPair = 30760;
inline constexpr UiNodeId kMonitorWhole = 30761;
inline constexpr UiNodeId kMonitorName = 30762;
inline constexpr UiNodeId kMonitorWholeName = 30763;
inline constexpr UiNodeId kMonitorValue = 30764;
inline constexpr UiNodeId kMonitorWholeValue = 30765;
inline constexpr UiNodeId kMonitorDivider = 30766;
inline constexpr UiNodeId kBottomBar = 30767;
inline constexpr UiNodeId kLastModified = 30770;
inline constexpr UiNodeId kBottomSeparator = 30771;
inline constexpr UiNodeId kQxMode = 30772;
inline constexpr UiNodeId kFaq = 30773;
inline constexpr UiNodeId kFirstItemMark = 30783;
inline constexpr UiNodeId kWideItemMark = 30787;
inline constexpr UiNodeId kVoltageItemMark = 30788;
inline constexpr UiNodeId kDivider = 30789;
inline constexpr UiNodeId kSubmenuArrow = 30790;
inline constexpr UiNodeId kBackArrow = 30791;
// A subtitle that leaves room for the headings of the readout columns below it, and the headings.
inline constexpr UiNodeId kMarkHeadingSubtitle = 30792;
inline constexpr UiNodeId kFirstMarkHeading = 30793;
inline constexpr UiNodeId kFaqBox = 30800;
inline constexpr UiNodeId kFaqText = 30801;
inline constexpr UiNodeId kFaqSign = 30802;
}  // namespace advanced_node

// The record of a tab.
struct TAB_ITEM : UI_ITEM_DATA {
  EFI_FORM_ID formId = 0;
  EFI_GUID formSet{};
  PageKey currentKey = kRootPageKey;  // The page of the tab that was shown last.
  PageKey pageKey = kRootPageKey;
  PageKey parentKey = kRootPageKey;
};

// The record of a page node and of its control list: the engine page, and the control that last
// had the focus there.
struct PAGE_NODE_ITEM : UI_ITEM_DATA {
  PageKey pageKey = kRootPageKey;
  EFI_FORM_ID formId = 0;
  // The favourites' list holds controls of many pages, whose ordinals count within their own.
  PageKey focusPage = kNoPageKey;
  uint16_t focusOrdinal = 0;
  uint16_t focusInstance = 0;
  bool focusKept = false;
};

// The record of a back row.
struct BACK_ROW_ITEM : UI_ITEM_DATA {
  PageKey pageKey = kRootPageKey;
  PageKey parentKey = kRootPageKey;
  EFI_FORM_ID formId = 0;
};

// What a shortcut button does: `hover` is 0 when the pointer entered, 1 when it left, and null
// for a click.
using HoverHandler = void (*)(UI_NODE_BINDING& binding, const uint64_t* hover);
struct HOVER_ITEM : UI_ITEM_DATA {
  HoverHandler handler = nullptr;
  uint32_t itemCode = 0;  // Of a monitor label.
};

// The forms of the board that the advanced page knows by number.
namespace advanced_form {
inline constexpr EFI_FORM_ID kRoot = 10001;
inline constexpr EFI_FORM_ID kFavourites = 10003;
inline constexpr EFI_FORM_ID kStart = 10004;
inline constexpr EFI_FORM_ID kInternal = 10005;
inline constexpr EFI_FORM_ID kTuning = 10009;
inline constexpr EFI_FORM_ID kMonitor = 10013;
inline constexpr EFI_FORM_ID kInformation = 10083;
inline constexpr EFI_FORM_ID kMemoryTiming = 10412;
}  // namespace advanced_form

// Builds the frame, the tabs, the FAQ box, the monitor and the listed pages anew; an earlier
// advanced page is freed first. Sets gAdvancedPage.
void BuildAdvancedModePage();
// Frees the advanced page, its page nodes and its widgets.
void FreeAdvancedModePage();

// Page nodes for the engine pages with keys in [first, end) that are not built yet.
void BuildSetupMenuTree(PageKey first, PageKey end);
// The page node of the engine page, or null.
UI_NODE* FindMenuItemByPage(PageKey key);
UI_NODE* FindMenuItemByFormId(EFI_FORM_ID formId);

// The page nodes of pages whose forms went away or were parsed again: hidden at once, skipped by
// the searches, and freed by DeleteRetiredMenuPages when no widget of theirs can be running.
extern std::vector<UI_NODE*> gGuiObjectsToDelete;
void RetireMenuPage(PageKey key);
bool IsRetiredMenuPage(const UI_NODE& node);
void DeleteRetiredMenuPages();
// SelectAdvancedPage, or the first tab's page when that page has no node.
void SelectAdvancedPageOrFirstTab(PageKey key);
// The engine page whose node is in front, or null.
const SETUP_PAGE* ShownAdvancedPage();

// Brings the engine page's node to the front of the page area, and the focus into it.
void SelectAdvancedPage(PageKey key);
// Shows the advanced page with its kept focus (PAGE_SERVICES::showAdvancedPage).
void ShowAdvancedPage();
// Shows the page of the setting with the setting focused (PAGE_SERVICES::showSetting).
void ShowSettingOnAdvancedPage(const SETUP_CONTROL& control);
// The form whose tab is selected at the start; the boot flow may choose another.
EFI_FORM_ID AdvancedStartForm();
void SetAdvancedStartForm(EFI_FORM_ID formId);

void TabCallback(UI_NODE_BINDING& binding);
void FavouritesTabCallback(UI_NODE_BINDING& binding);
void BackRowCallback(UI_NODE_BINDING& binding);
// The row callback: shows the control's help, or an empty line when the focus leaves.
void ShowControlHelp(UI_NODE_BINDING& binding);
void MarkActiveTab(PageKey key);
// Follows a submenu row that was used (PAGE_SERVICES::followSubmenu).
void FollowAdvancedSubmenu(UI_NODE_BINDING& binding);
// The engine page of that key in place of the one in front, with its kept focus, as its back row
// leads to it (PAGE_SERVICES::showEnginePage).
void ShowEnginePageOfKey(PageKey key);
// Esc that no widget took: where the back row leads (the parent page, or the favourites for a
// page followed from them), or at the top the question whether to leave.
void LeaveAdvancedPageLevel();

// The focus of the advanced page, kept while another page is in front.
extern UI_NODE_BINDING* gAdvancedPageFocus;
// The engine page shown in the page area, and its form.
extern EFI_FORM_ID gAdvancedFormId;
// The form of the tab in front: the top page above the page shown, or the favourites.
extern EFI_FORM_ID gActiveTabFormId;
// The byte of "SIBoardItemControl" that the frame and the QX Mode page read; 0 when unread.
extern uint8_t gBoardItemControlFlags;

}  // namespace qx
