// The Pinboard: the stored list of favourites with damaged and edited contents, and the page over
// the menus of the board's formset and of other drivers', whose trees stop at forms that link back
// and at forms that are never entered.
#include "core/strings/hii_strings.h"
#include "forms/model/setup_data.h"
#include "frontend/bound_events.h"
#include "frontend/hover_tooltip.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/pinboard_form_trees.h"
#include "frontend/pages/pinboard_list.h"
#include "frontend/pages/pinboard_page.h"
#include "frontend/pages/pinboard_tree.h"
#include "frontend/theme.h"
#include "pinboard_forms.h"
#include "runtime/variable.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/containers/tree_node_container.h"
#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/navigation.h"
#include "toolkit/widgets/scroll_view.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

Bytes EntryBytes(std::initializer_list<PIN_ENTRY> entries) {
  return SerializePinList(std::vector<PIN_ENTRY>(entries));
}

TEST(PinboardList, AStoredListGivesItsWholeEntriesAndEditsKeepTheOrder) {
  const PIN_ENTRY a{1, 0, 10004}, b{2, 0, 10004}, c{1, 3, 10009};
  const Bytes three = EntryBytes({a, b, c});
  ASSERT_EQ(three.size(), 18u);
  EXPECT_EQ(three[4], 0x14);  // The form id 10004, little-endian, after ordinal and instance.
  EXPECT_EQ(three[5], 0x27);
  const struct {
    const char* what;
    Bytes bytes;
    std::vector<PIN_ENTRY> entries;
  } cases[] = {
      {"empty", {}, {}},
      {"three", three, {a, b, c}},
      {"cut off in the third", Bytes(three.begin(), three.end() - 1), {a, b}},
      {"less than one", Bytes(three.begin(), three.begin() + 5), {}},
  };
  for (const auto& test : cases) EXPECT_EQ(ParsePinList(test.bytes), test.entries) << test.what;

  PINBOARD_LIST list{.entries = {a, b, c}};
  EXPECT_FALSE(AddPinEntry(list, b));
  EXPECT_FALSE(list.changed);
  EXPECT_TRUE(DeletePinEntry(list, b));
  EXPECT_FALSE(DeletePinEntry(list, b));
  EXPECT_EQ(list.entries, (std::vector<PIN_ENTRY>{a, c}));
  EXPECT_EQ(SerializePinList(list.entries).size(), 12u);
  // Past the room that a list read from the store first has.
  for (uint16_t ordinal = 100; ordinal < 250; ++ordinal) {
    EXPECT_TRUE(AddPinEntry(list, {ordinal, 0, 10004}));
  }
  EXPECT_EQ(list.entries.size(), 152u);
  EXPECT_TRUE(list.changed);
}

// The items of the shown tree that are on the screen, after checking that each lies below the one
// before it.
std::vector<std::u16string> ShownTreeItems() {
  const PINBOARD_FORM_TREE* tree = FindVisibleFormTree();
  if (!tree) return {};
  std::vector<std::u16string> shown;
  int below = INT32_MIN;
  for (size_t i = 0; i < tree->itemNodes.size(); ++i) {
    bool visible = true;
    for (const CViewElement* element = tree->itemNodes[i]->element;
         element && element != tree->list->element; element = element->GetParent()) {
      visible = visible && element->IsVisible();
    }
    if (!visible) continue;
    const CViewElement* element = tree->itemNodes[i]->element;
    EXPECT_GE(element->GetAbsoluteY(), below) << i;
    below = element->GetAbsoluteY() + ScaleY(23);
    shown.push_back(PinboardItemText(*tree->items[i].control));
  }
  return shown;
}

// The tree tools' label and their expand-all button, whose pictures tell what it does next.
constexpr UiNodeId kExpandAllButton = 38928;
constexpr UiNodeId kExpandAllText = 38929;
constexpr UiNodeId kPageUpButton = 38926;
constexpr UiNodeId kPageDownButton = 38927;
constexpr UiNodeId kMenuListNode = 38919;

struct TOOLS_LOOK {
  StringId text;
  PictureId picture;
  friend bool operator==(const TOOLS_LOOK&, const TOOLS_LOOK&) = default;
};

TOOLS_LOOK ToolsLook() {
  UI_NODE* text = FindUiNodeById(*PinboardRoot(), kExpandAllText);
  UI_NODE* button = FindUiNodeById(*PinboardRoot(), kExpandAllButton);
  return {static_cast<StringId>(text->Binding()->item->text),
          button->style->Get(Property::Image).value_or(PictureId{})};
}
constexpr TOOLS_LOOK kOffersExpand{StringId::ExpandAll, PictureId::TreeMapExpandAll};
constexpr TOOLS_LOOK kOffersCollapse{StringId::CollapseAll, PictureId::TreeMapCollapseAll};

constexpr LAYOUT_TABLE_ROW kAdvancedRows[] = {
    {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = 1},
};

class PinboardPageTest : public FrontEndTest {
 protected:
  void SetUp() override {
    fake::StartDriverWith(pinboard_forms::kForms);
    fake::OpenSettings();
    gPinboard = {};
    RegisterPinboardPage();
    // The advanced page, over which the Pinboard opens.
    advanced_ = BuildLayoutTree(kAdvancedRows, {});
    gAdvancedPage = gCurrentPage = &advanced_.Root();
    ShowUiPage(gCurrentPage, nullptr);
  }
  void TearDown() override { gAdvancedPage = gCurrentPage = nullptr; }

  static Bytes Stored(const VariableId& id) { return ReadVariableAllocated(id).ValueOr({}); }

  UiNodeBlock advanced_;
  static constexpr Point kFirstFavourite{834, 79};
  static constexpr UiNodeId kMenuList = 38919;
  static constexpr UiNodeId kFavouriteList = 38923;
};

TEST_F(PinboardPageTest, TheTreesStopAtFormsThatLinkBackAndAtFormsNeverEntered) {
  LoadPinboard();
  EXPECT_EQ(PinboardMenuRows(), (std::vector<std::u16string>{u"Main", u"Tuning"}));
  EXPECT_EQ(PinboardTreeRows(),
            (std::vector<std::u16string>{u"Wake on LAN", u"Ratio", u"> Left", u"    Left Switch",
                                         u"    > Right", u"        Right Switch",
                                         u"        > Back to Left"}));
  ShowPinboardForm(10009);
  EXPECT_EQ(PinboardTreeRows(), (std::vector<std::u16string>{u"Fast Boot", u"> Lists"}));
  ShowPinboardForm(kPinboardFormId);  // No menu: the tree stays.
  EXPECT_EQ(PinboardTreeRows().size(), 2u);

  // A submenu whose target names no page is listed without children.
  SETUP_PAGE& main = *FindPinboardPage(10004);
  SETUP_CONTROL& left = **std::ranges::find_if(
      main.controls, [](const SETUP_CONTROL* control) { return control->IsSubmenu(); });
  left.targetPageKey = static_cast<PageKey>(SetupPages().size() + 100);
  const std::vector<PINBOARD_ITEM> items = BuildPinboardTree(main);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.back().control, &left);
  EXPECT_FALSE(items.back().expanded);
}

TEST_F(PinboardPageTest, EnterPinsAnItemOnceAndTheListIsStoredWhole) {
  // A damaged list: one good entry, one whose setting is gone, and a cut-off tail.
  const PIN_ENTRY gone{77, 0, 10004};
  Bytes stored = EntryBytes({gone});
  stored.push_back(0x01);
  ASSERT_EQ(WriteVariable(kPinListVariable, kPinListAttributes, stored), EFI_SUCCESS);

  OpenPinboard();
  Settle();
  EXPECT_TRUE(PinboardFavouriteRows().empty());
  Press(KEY_ACTION::Enter);  // "Wake on LAN", the tree's first item.
  Press(KEY_ACTION::Enter);
  // F4 on it shows its help.
  fake::Keyboard().waiting.push_back({{SCAN_F4, 0}, {}});
  Settle();
  EXPECT_EQ(OwnText(StringId::PinboardItemHelp), u"Starts the machine from the network");
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Right);  // "Left" opens.
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Enter);  // "Left Switch", in the submenu.
  CCompositor::GetInstance().Flush();
  std::printf("The Pinboard: %s\n", fake::SaveScreen("frontend_pinboard").c_str());
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Wake on LAN", u"Left Switch"}));
  ASSERT_EQ(gPinboard.entries.size(), 3u);
  EXPECT_EQ(gPinboard.entries[0], gone);
  EXPECT_EQ(gPinboard.entries[1].formId, 10004);
  EXPECT_EQ(gPinboard.entries[2].formId, 20001);
  EXPECT_EQ(Stored(kCheckFavDelAllVariable), Bytes{0});

  // A click on the first favourite removes it, and Delete the one that is left.
  Click(kFirstFavourite);
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Left Switch"}));
  // As "Save & reset" stores the pages' choices.
  ASSERT_TRUE(gPageServices.storePageChoices);
  gPageServices.storePageChoices();
  EXPECT_EQ(Stored(kPinListVariable).size(), 12u);
  fake::Keyboard().waiting.push_back({{SCAN_DELETE, 0}, {}});
  Settle();
  EXPECT_TRUE(PinboardFavouriteRows().empty());
  AddPinboardItem(1);

  // F4 goes to the setting, through the advanced page.
  static const SETUP_CONTROL* shown = nullptr;
  gPageServices.showSetting = [](const SETUP_CONTROL& control) { shown = &control; };
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Ratio"}));
  fake::Keyboard().waiting.push_back({{SCAN_F4, 0}, {}});
  Settle();
  gPageServices.showSetting = nullptr;
  ASSERT_TRUE(shown);
  EXPECT_EQ(PinboardItemText(*shown), u"Ratio");

  // "Delete All" leaves the entry that is not shown, and says so in "CheckFavDelAll".
  DeleteAllFavourites();
  EXPECT_TRUE(PinboardFavouriteRows().empty());
  EXPECT_EQ(gPinboard.entries, (std::vector<PIN_ENTRY>{gone}));
  EXPECT_EQ(Stored(kCheckFavDelAllVariable), Bytes{1});
  DeletePinEntry(gPinboard, gone);
  ASSERT_EQ(StorePinboardList(), EFI_SUCCESS);
  EXPECT_FALSE(ReadVariableAllocated(kPinListVariable));

  // "Recover Default" takes the advanced page's defaults.
  gPageServices.recoverDefaultFavourites = [] {
    for (const PINBOARD_ITEM& item : BuildPinboardTree(*FindPinboardPage(10009))) {
      AddPinEntry(gPinboard, PinEntryOf(*item.control));
    }
  };
  RecoverDefaultFavourites();
  gPageServices.recoverDefaultFavourites = nullptr;
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Fast Boot", u"Lists"}));
  EXPECT_EQ(Stored(kCheckFavDelAllVariable), Bytes{0});

  Press(KEY_ACTION::Escape);
  EXPECT_EQ(gShownPage, gCurrentPage);
}

// From the tree, Right leads to the favourites, past the tree's tools; F4 there goes to the
// highlighted favourite's setting and Delete removes only that one.
TEST_F(PinboardPageTest, RightLeadsFromTheTreeToTheFavouritesWhereF4AndDeleteTakeTheHighlighted) {
  static const SETUP_CONTROL* shown = nullptr;
  gPageServices.showSetting = [](const SETUP_CONTROL& control) { shown = &control; };
  const struct {
    uint16_t scanCode;
    const char16_t* shown;
    std::vector<std::u16string> left;
  } keys[] = {{SCAN_F4, u"Ratio", {u"Wake on LAN", u"Ratio"}},
              {SCAN_DELETE, u"", {u"Wake on LAN"}}};
  for (const auto& key : keys) {
    shown = nullptr;
    OpenPinboard();
    Settle();
    AddPinboardItem(0);
    AddPinboardItem(1);
    Press(KEY_ACTION::Right);
    Press(KEY_ACTION::End);
    fake::Keyboard().waiting.push_back({{key.scanCode, 0}, {}});
    Settle();
    EXPECT_EQ(shown ? PinboardItemText(*shown) : u"", key.shown) << key.scanCode;
    EXPECT_EQ(PinboardFavouriteRows(), key.left) << key.scanCode;
    gPinboard = {};
  }
  gPageServices.showSetting = nullptr;
}

TEST_F(PinboardPageTest, TheListsShowTheShownMenuAndKeepTheChangedFavouriteInView) {
  // More favourites than the list shows at once, from a form that the tree never enters.
  for (const SETUP_CONTROL* control : FindPinboardPage(10039)->controls) {
    if (control) AddPinEntry(gPinboard, PinEntryOf(*control));
  }
  OpenPinboard();
  Settle();
  const auto list = [](UiNodeId node) {
    return static_cast<CListBox*>(FindUiNodeById(*PinboardRoot(), node)->widget);
  };
  CListBox* menus = list(kMenuList);
  CListBox* favourites = list(kFavouriteList);
  ASSERT_TRUE(menus && favourites);
  // After the list's glide.
  const auto inView = [&](int row) {
    Wait(150);
    const Rect view = favourites->GetScrollView()->GetElement()->GetBounds();
    return view.Contains(favourites->GetRow(row)->GetChildHost()->GetBounds());
  };
  const auto menuColour = [&](int row) { return menus->GetRow(row)->Style().text.normal; };
  EXPECT_EQ(menuColour(0), theme::kAccent);
  EXPECT_NE(menuColour(1), theme::kAccent);
  ShowPinboardForm(10009);
  Settle();
  EXPECT_NE(menuColour(0), theme::kAccent);
  EXPECT_EQ(menuColour(1), theme::kAccent);
  ShowPinboardForm(kMainFormId);
  Settle();

  // A new favourite is scrolled into view, and the focus stays in the tree for the next one.
  const size_t stored = PinboardFavouriteRows().size();
  ASSERT_FALSE(inView(static_cast<int>(stored) - 1));
  Press(KEY_ACTION::Enter);
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Enter);
  ASSERT_EQ(PinboardFavouriteRows().size(), stored + 2);
  EXPECT_EQ(PinboardFavouriteRows().back(), u"Ratio");
  EXPECT_TRUE(inView(static_cast<int>(stored) + 1));
  CCompositor::GetInstance().Flush();
  std::printf("Many favourites: %s\n", fake::SaveScreen("frontend_pinboard_many").c_str());

  // A removed favourite's place goes to the one after it, or to the one before at the end.
  const struct {
    size_t removed;
    int highlighted;
  } removals[] = {{1, 1}, {stored, static_cast<int>(stored) - 1}, {0, 0}};
  for (const auto& removal : removals) {
    std::vector<std::u16string> expected = PinboardFavouriteRows();
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(removal.removed));
    RemoveFavouriteItem(removal.removed);
    EXPECT_EQ(PinboardFavouriteRows(), expected) << removal.removed;
    EXPECT_EQ(favourites->GetHighlightedIndex(), removal.highlighted) << removal.removed;
    EXPECT_TRUE(inView(removal.highlighted)) << removal.removed;
  }
}

TEST_F(PinboardPageTest, SubmenusOpenOneByOneOrAllAndTheToolsOfferWhatTheyDoNext) {
  OpenPinboard();
  Settle();
  const std::vector<std::u16string> top{u"Wake on LAN", u"Ratio", u"Left"};
  EXPECT_EQ(ShownTreeItems(), top);
  EXPECT_EQ(ToolsLook(), kOffersExpand);

  // Right opens the focused submenu and Left closes it; an item without rows passes Right on.
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Right);
  EXPECT_EQ(ShownTreeItems(), (std::vector<std::u16string>{u"Wake on LAN", u"Ratio", u"Left",
                                                           u"Left Switch", u"Right"}));
  Press(KEY_ACTION::Left);
  EXPECT_EQ(ShownTreeItems(), top);

  // The expand-all button, by the mouse, opens every submenu; the link back to "Left" has none.
  Click(FindUiNodeById(*PinboardRoot(), kExpandAllButton)->element);
  Settle();
  EXPECT_EQ(ShownTreeItems(),
            (std::vector<std::u16string>{u"Wake on LAN", u"Ratio", u"Left", u"Left Switch",
                                         u"Right", u"Right Switch", u"Back to Left"}));
  EXPECT_EQ(ToolsLook(), kOffersCollapse);
  CCompositor::GetInstance().Flush();
  std::printf("The whole tree: %s\n", fake::SaveScreen("frontend_pinboard_expanded").c_str());

  // Each menu's tree keeps what the tools did to it.
  ShowPinboardForm(10009);
  Settle();
  EXPECT_EQ(ShownTreeItems(), (std::vector<std::u16string>{u"Fast Boot", u"Lists"}));
  EXPECT_EQ(ToolsLook(), kOffersExpand);
  ShowPinboardForm(kMainFormId);
  Settle();
  EXPECT_EQ(ToolsLook(), kOffersCollapse);
  TreeMapExpandCollapse();
  Settle();
  EXPECT_EQ(ShownTreeItems(), top);
  EXPECT_EQ(ToolsLook(), kOffersExpand);

  // A short tree does not scroll by a page.
  const CViewElement* rows = FindVisibleFormTree()->list->widget->GetChildHost();
  TreeMapPageDown();
  Settle();
  EXPECT_EQ(rows->GetY(), 0);
}

// With the mouse: a tree item's title pins it and the mark at its right edge shows its help; a
// favourite's mark goes to its setting and a click elsewhere on it removes it.
TEST_F(PinboardPageTest, TheMarksAtTheRightEdgeShowTheHelpOrLeadToTheSetting) {
  static const SETUP_CONTROL* shown = nullptr;
  gPageServices.showSetting = [](const SETUP_CONTROL& control) { shown = &control; };
  OpenPinboard();
  Settle();
  const PINBOARD_FORM_TREE& tree = *FindVisibleFormTree();
  const auto markOf = [](const CViewElement* row, int width) {
    return Point{row->GetAbsoluteX() + width - 10, row->GetAbsoluteY() + 11};
  };
  const UI_NODE* wake = tree.itemNodes[0];
  const int nodeWidth =
      static_cast<const CTreeNodeContainer*>(wake->widget)->GetContentElement()->GetWidth();
  Click(markOf(wake->element, nodeWidth));
  Settle();
  EXPECT_EQ(OwnText(StringId::PinboardItemHelp), u"Starts the machine from the network");
  EXPECT_TRUE(PinboardFavouriteRows().empty()) << "the mark pins nothing";
  for (const UI_NODE* item : {tree.itemNodes[0], tree.itemNodes[1]}) {
    Click({CentreOf(item->element).x, item->element->GetAbsoluteY() + 11});
    Settle();
  }
  ASSERT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Wake on LAN", u"Ratio"}));

  // The favourite's mark shows while the pointer is on its row, and leads to its setting.
  CListBox* favourites =
      static_cast<CListBox*>(FindUiNodeById(*PinboardRoot(), kFavouriteList)->widget);
  const CViewElement* ratio = favourites->GetRow(1)->GetElement();
  Pointer(markOf(ratio, ratio->GetWidth()));
  Settle();
  CCompositor::GetInstance().Flush();
  std::printf("A favourite's mark: %s\n", fake::SaveScreen("frontend_pinboard_marks").c_str());
  Click(markOf(ratio, ratio->GetWidth()));
  Settle();
  ASSERT_TRUE(shown);
  EXPECT_EQ(PinboardItemText(*shown), u"Ratio");
  EXPECT_EQ(PinboardFavouriteRows().size(), 2u) << "the mark removes nothing";
  shown = nullptr;
  Click(CentreOf(ratio));
  Settle();
  EXPECT_EQ(shown, nullptr);
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Wake on LAN"}));
  gPageServices.showSetting = nullptr;
}

// Another driver's formset offers its top page beside the board's menus, and its settings are
// pinned and found again as the board's are.
TEST_F(PinboardPageTest, AnotherDriversTopPageIsAMenuBesideTheBoards) {
  using namespace ifr;
  const TestDriver driver(FormSet()(EfiVarStore(4, "Fresh"), Form(1)(Checkbox({1, 0}))));
  fake::OpenSettings();
  OpenPinboard();
  Settle();
  const std::vector<std::u16string> menus = PinboardMenuRows();
  ASSERT_EQ(menus, (std::vector<std::u16string>{u"Main", u"Tuning", u"Title"}));
  ShowPinboardMenu(2);
  EXPECT_EQ(PinboardTreeRows(), (std::vector<std::u16string>{u"Prompt"}));
  AddPinboardItem(0);
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Prompt"}));
  ASSERT_EQ(gPinboard.entries.size(), 1u);
  EXPECT_EQ(gPinboard.entries[0].formId, 1);
  // Built again, as at the next opening, the entry still names the driver's setting.
  OpenPinboard();
  EXPECT_EQ(PinboardFavouriteRows(), (std::vector<std::u16string>{u"Prompt"}));
}

// Two drivers' top pages share form 1, and their settings sit in the same place: an entry, which
// names its page by form id alone, would name the first driver's. The second's is not pinned.
TEST_F(PinboardPageTest, ASettingThatItsEntryWouldNotNameIsNotPinned) {
  using namespace ifr;
  const TestDriver first(FormSet()(EfiVarStore(4, "Fresh"), Form(1)(Checkbox({1, 0}))));
  const TestDriver second(FormSet(kOtherGuid)(EfiVarStore(4, "Other"), Form(1)(Checkbox({1, 0}))));
  fake::OpenSettings();
  OpenPinboard();
  Settle();
  ASSERT_EQ(PinboardMenuRows(),
            (std::vector<std::u16string>{u"Main", u"Tuning", u"Title", u"Title"}));
  static const SETUP_CONTROL* shown = nullptr;
  gPageServices.showSetting = [](const SETUP_CONTROL& control) { shown = &control; };
  ShowPinboardMenu(3);
  AddPinboardItem(0);
  EXPECT_TRUE(PinboardFavouriteRows().empty());
  EXPECT_TRUE(gPinboard.entries.empty());
  ShowPinboardMenu(2);
  AddPinboardItem(0);
  ASSERT_EQ(PinboardFavouriteRows().size(), 1u);
  GoToFavourite(0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->handle, first.Handle());
  gPageServices.showSetting = nullptr;
}

TEST_F(PinboardPageTest, TheFrameButtonOpensThePageOnlyFromTheAdvancedPageAndShowsItsTooltip) {
  LoadPinboard();
  UI_NODE_BINDING button;
  Pointer({500, 300});
  const uint64_t entered = kPointerEntered;
  PinboardButtonCallback(button, &entered);
  const CViewElement* tooltip = CCompositor::GetInstance().GetTooltipElement();
  ASSERT_TRUE(tooltip);
  EXPECT_TRUE(tooltip->IsVisible());
  EXPECT_EQ(tooltip->GetBounds().top, 332);
  CCompositor::GetInstance().Flush();
  std::printf("The tooltip: %s\n", fake::SaveScreen("frontend_pinboard_tooltip").c_str());
  const uint64_t left = 1;
  PinboardButtonCallback(button, &left);
  EXPECT_FALSE(tooltip->IsVisible());

  PinboardButtonCallback(button, nullptr);
  EXPECT_EQ(gShownPage, PinboardRoot());
  // Not over any other page.
  PinboardButtonCallback(button, nullptr);
  UiNodeBlock other = BuildLayoutTree(kAdvancedRows, {});
  ShowUiPage(&other.Root(), nullptr);
  PinboardButtonCallback(button, nullptr);
  EXPECT_EQ(gShownPage, &other.Root());
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

class BoardPinboardTest : public FrontEndTest {
 protected:
  void SetUp() override {
    fake::StartDriverOnBoard();
    fake::OpenSettings();
    gPinboard = {};
    RegisterPinboardPage();
  }
};

TEST_F(BoardPinboardTest, TheBoardsMenusAreOfferedWithoutThePinboardsOwnForm) {
  OpenPinboard();
  Settle();
  CCompositor::GetInstance().Flush();
  std::printf("The Pinboard: %s\n", fake::SaveScreen("frontend_pinboard_board").c_str());
  ShowPinboardForm(kAdvancedFormId);
  Settle();
  CCompositor::GetInstance().Flush();
  std::printf("Advanced: %s\n", fake::SaveScreen("frontend_pinboard_advanced").c_str());
  const std::vector<std::u16string> menus = PinboardMenuRows();
  ASSERT_GE(menus.size(), 5u);
  EXPECT_FALSE(PinboardTreeRows().empty());
  for (const SETUP_PAGE& page : SetupPages()) {
    if (page.handle && page.formId == kPinboardFormId) {
      EXPECT_EQ(std::ranges::count(menus, HiiText(page.handle, page.title)), 0);
    }
  }
}

TEST_F(BoardPinboardTest, ThePageButtonsMoveTheFocusThroughALongTreeByAViewport) {
  OpenPinboard();
  // The hardware monitor's items make a tree of several pages.
  ShowPinboardForm(kMonitorFormId);
  TreeMapExpandCollapse();
  Settle();
  const PINBOARD_FORM_TREE& tree = *FindVisibleFormTree();
  const CViewElement* rows = tree.list->widget->GetChildHost();
  const CViewElement* viewport = rows->GetParent();
  ASSERT_EQ(rows->GetY(), 0);
  ASSERT_GT(rows->GetHeight(), 2 * viewport->GetHeight());
  const auto focusedInView = [&] {
    const CViewElement* focused = CFocusList::GetInstance().Query(FocusQuery::Focused);
    if (!focused || !IsDescendant(focused, tree.list->element)) return false;
    const int top = focused->GetAbsoluteY();
    return top >= viewport->GetAbsoluteY() &&
           top + ScaleY(23) <= viewport->GetAbsoluteY() + viewport->GetHeight();
  };

  Click(FindUiNodeById(*PinboardRoot(), kPageDownButton)->element);
  Settle();
  const int down = -rows->GetY();
  EXPECT_GT(down, viewport->GetHeight() / 2);
  EXPECT_LE(down, viewport->GetHeight() + ScaleY(23));
  EXPECT_TRUE(focusedInView());
  CCompositor::GetInstance().Flush();
  std::printf("A page down: %s\n", fake::SaveScreen("frontend_pinboard_page_down").c_str());
  TreeMapPageDown();
  Settle();
  EXPECT_GT(-rows->GetY(), down);
  EXPECT_TRUE(focusedInView());
  TreeMapPageUp();
  Settle();
  EXPECT_TRUE(focusedInView());
  Click(FindUiNodeById(*PinboardRoot(), kPageUpButton)->element);
  Settle();
  EXPECT_EQ(rows->GetY(), 0);
  EXPECT_TRUE(focusedInView());

  // Collapsing the whole tree starts it at its top again.
  TreeMapPageDown();
  TreeMapExpandCollapse();
  Settle();
  EXPECT_EQ(rows->GetY(), 0);
  EXPECT_EQ(ShownTreeItems().size(),
            static_cast<size_t>(std::ranges::count(tree.items, 0, &PINBOARD_ITEM::depth)));
}

// A page starts from what the tree shows, also when the focused item was scrolled away or the
// focus is outside the tree, and every row it shows is whole.
TEST_F(BoardPinboardTest, ThePageButtonsShowWholeRowsFromWhereverTheFocusIs) {
  OpenPinboard();
  ShowPinboardForm(kMonitorFormId);
  TreeMapExpandCollapse();
  Settle();
  const PINBOARD_FORM_TREE& tree = *FindVisibleFormTree();
  CViewElement* rows = tree.list->widget->GetChildHost();
  const CViewElement* viewport = rows->GetParent();
  const int header = ScaleY(kTreeHeaderHeight);
  const auto rowsAreWhole = [&] {
    for (const UI_NODE* item : tree.itemNodes) {
      const int top = item->element->GetAbsoluteY() - viewport->GetAbsoluteY();
      if (item->element->GetHeight() == 0 || top + header <= 0 || top >= viewport->GetHeight())
        continue;
      if (top < 0 || top + header > viewport->GetHeight()) return false;
    }
    return true;
  };

  // The first item keeps the focus while the pointer scrolls the tree two pages on.
  const int page = viewport->GetHeight();
  rows->SetY(-2 * page - header / 2);
  Settle();
  TreeMapPageDown();
  Settle();
  EXPECT_GT(-rows->GetY(), 2 * page);
  EXPECT_TRUE(rowsAreWhole());

  // With the focus on the menus, the buttons page the tree and keep whole rows both ways.
  CDesktop::GetInstance().SetFocus(FindUiNodeById(*PinboardRoot(), kMenuListNode)->element);
  for (const bool down : {true, true, false, false, false, false, true}) {
    const int before = -rows->GetY();
    down ? TreeMapPageDown() : TreeMapPageUp();
    Settle();
    EXPECT_TRUE(rowsAreWhole()) << before;
    const bool canMove = down ? before < rows->GetHeight() - page : before > 0;
    if (canMove) {
      EXPECT_NE(-rows->GetY(), before);
    }
  }
}

}  // namespace
}  // namespace qx
