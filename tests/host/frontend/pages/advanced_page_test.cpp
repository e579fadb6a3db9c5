// The advanced page on the reference board's forms: the tabs, the start page, submenus and back
// rows, template rows, the kept focus, the help line, the monitor and the language list.
#include "frontend/pages/advanced_page.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/strings/version_strings.h"
#include "core/variables/defaults.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/controls/options.h"
#include "forms/controls/values.h"
#include "forms/editing/changes.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/binding_value.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/memory_readouts.h"
#include "frontend/bound_events.h"
#include "frontend/bring_up/forms_front_end.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/bring_up/setup_desktop_host.h"
#include "frontend/change_log/change_list.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/hii_formatted_string.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_favourites.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_monitor.h"
#include "frontend/pages/advanced_roles.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/forms_refresh.h"
#include "frontend/pages/language_popup.h"
#include "frontend/pages/page_model.h"
#include "frontend/pages/pinboard_list.h"
#include "frontend/pages/pinboard_tree.h"
#include "frontend/pages/readout_marks.h"
#include "frontend/pages/special_controls.h"
#include "frontend/pages/timed_refresh.h"
#include "frontend/popups/date_time_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "runtime/event.h"
#include "runtime/format.h"
#include "runtime/pool.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/setup_questions.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/imaging/image_manager.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_control.h"
#include "toolkit/text/text_style.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/containers/page_container.h"
#include "toolkit/widgets/controls/clock_display.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/controls/labelled_image.h"
#include "toolkit/widgets/controls/layered_image.h"
#include "toolkit/widgets/controls/toggle_switch.h"
#include "toolkit/widgets/toolkit_words.h"
#include "toolkit/widgets/widget.h"
#include "uefi/board/setup_forms.h"
#include "uefi/board/setup_prompts.h"
#include "uefi/board/setup_variables.h"
#include "uefi/driver_health.h"

// The sanitizer's count of the bytes in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace qx {
namespace {

using Texts = std::vector<std::u16string>;
using namespace advanced_node;

class AdvancedPageTest : public FrontEndTest {
 protected:
  void SetUp() override {
    fake::StartDriverOnBoard();
    // The board starts in QX Mode; these tests stay on the advanced page that it leads to.
    gPageServices.enterQxModePage = nullptr;
    LoadLanguageList();
    // As the power-on flow does before setup, so that the frame's lines read as they will.
    FillVersionStrings();
    // The board slides the pages at a change of tab; the tests that do not look at the slide see
    // each page in its place at once.
    StorePageSlides(false);
    Enter();
  }
  void TearDown() override { Leave(); }

  // The board's "Page Animation", as stored before setup opens.
  static void StorePageSlides(bool on) {
    const VariableId setup{SETUP_DATA::kName, SETUP_DATA::kGuid};
    Bytes stored = fake::Stored(setup);
    ASSERT_GE(stored.size(), sizeof(SETUP_DATA));
    stored[offsetof(SETUP_DATA, pageAnimationOff)] = on ? 0 : 1;
    fake::Plant(setup, stored);
  }
  // The same setting changed while setup runs, as its row on the Boot tab changes it.
  static void SetPageSlides(bool on) {
    auto* setup = reinterpret_cast<SETUP_DATA*>(
        FindBoardVariable(SETUP_DATA::kName, SETUP_DATA::kGuid, sizeof(SETUP_DATA)));
    ASSERT_NE(setup, nullptr);
    setup->pageAnimationOff = on ? 0 : 1;
  }

  void Enter() {
    EnterAdvancedGui();
    Settle();
  }
  static void Leave() {
    FreeAdvancedModePage();
    gSetupDataBuilt = false;
    gKeptVariableCache.clear();
    gKeptLanguageCode.clear();
    gPinboard = {};
    gFavouritesState = FAVOURITES_STATE::NotLoaded;
    SetAdvancedStartForm(kMainFormId);
  }

  static std::u16string TextOf(const UI_NODE& node) {
    const auto value = GetBindingValue(node.Binding());
    return value ? TrimLeadingBlanks(std::u16string(value->Text())) : u"";
  }
  static UI_NODE& Frame(UiNodeId id) { return *FindUiNodeById(*gAdvancedPage, id); }

  static Texts TabTitles() {
    Texts titles;
    for (UI_NODE* tab = Frame(kTabBar).firstChild; tab; tab = tab->next) {
      titles.push_back(TextOf(*tab));
    }
    return titles;
  }
  static UI_NODE& Tab(EFI_FORM_ID formId) {
    for (UI_NODE* tab = Frame(kTabBar).firstChild; tab; tab = tab->next) {
      if (tab->Binding()->ItemAs<TAB_ITEM>()->formId == formId) return *tab;
    }
    ADD_FAILURE() << "no tab of form " << formId;
    return Frame(kTabBar);
  }
  void ChooseTab(EFI_FORM_ID formId) {
    Click(Tab(formId).element);
    Settle();
  }
  static EFI_FORM_ID ShownForm() {
    return gControlListNode->Binding()->ItemAs<PAGE_NODE_ITEM>()->formId;
  }
  static UI_NODE& List() { return *ControlListOf(*gControlListNode); }
  // The prompts of the rows shown, back row and hidden rows apart.
  static Texts Prompts() {
    Texts prompts;
    for (UI_NODE* row = List().firstChild; row; row = row->next) {
      if (row->id == row_id::kBackRow || !row->Binding()->Control()) continue;
      if (row->Binding()->state == WIDGET_STATE::Hidden || !row->firstChild) continue;
      prompts.push_back(TextOf(*row->firstChild));
    }
    return prompts;
  }
  static UI_NODE* RowOf(std::u16string_view prompt) {
    for (UI_NODE* row = List().firstChild; row; row = row->next) {
      if (row->firstChild && TextOf(*row->firstChild) == prompt) return row;
    }
    ADD_FAILURE() << "no row " << UnicodeToAscii(prompt);
    return nullptr;
  }
  static std::u16string HelpLine() { return TextOf(Frame(kHelpLine)); }
  static bool FocusIsIn(const UI_NODE& row) {
    for (const UI_NODE* child = row.firstChild; child; child = child->next) {
      if (child->widget && child->widget->IsFocused()) return true;
    }
    return false;
  }
};

TEST_F(AdvancedPageTest, OpensOnTheMainTabWithATabForEachTopPage) {
  EXPECT_EQ(TabTitles(), (Texts{u"Pinboard", u"Main", u"Tuning", u"Advanced", u"Monitor", u"Boot",
                                u"Tools", u"Exit"}));
  EXPECT_EQ(gShownPage, gAdvancedPage);
  EXPECT_EQ(ShownForm(), kMainFormId);
  const Texts main{u"System Information", u"Motherboard",     u"Firmware Version",
                   u"Release Date",       u"Processor",       u"Total Memory",
                   u"Language and Clock", u"System Language", u"System Date",
                   u"System Time",        u"Security"};
  EXPECT_EQ(Prompts(), main) << "the language template makes exactly one row";
  EXPECT_TRUE(FocusIsIn(*RowOf(u"System Language")));
  EXPECT_EQ(HelpLine(), u"The language of these menus. A change applies at once.");
  std::printf("The advanced page: %s\n", fake::SaveScreen("frontend_advanced_page").c_str());
}

// The board's own titles share one width that fills the bar; titles that outgrow it, as
// translations do, share the same bar out instead of running past its end.
TEST_F(AdvancedPageTest, TranslatedTabTitlesShareTheBarInsteadOfRunningPastIt) {
  const std::u16string_view board[] = {u"Pinboard", u"Main", u"Tuning", u"Advanced",
                                       u"Monitor",  u"Boot", u"Tools",  u"Exit"};
  const std::u16string_view russian[] = {u"Pinboard",   u"Главная",  u"Разгон", u"Дополнит.",
                                         u"Мониторинг", u"Загрузка", u"Сервис", u"Выход"};
  const std::vector<int> shared = AdvancedTabWidths(board);
  const std::vector<int> translated = AdvancedTabWidths(russian);
  ASSERT_EQ(translated.size(), std::size(russian));
  EXPECT_EQ(std::ranges::count(shared, shared.front()), std::ssize(board));
  EXPECT_GT(std::ranges::max(translated), shared.front()) << "a title outgrows the shared width";
  EXPECT_LE(std::accumulate(translated.begin(), translated.end(), 0),
            std::accumulate(shared.begin(), shared.end(), 0));
  for (size_t i = 0; i < translated.size(); ++i) {
    EXPECT_GT(translated[i], TextMeasureWidth(russian[i], {.size = theme::kSmallTextSize}))
        << UnicodeToAscii(russian[i]);
  }
}

// The FAQ box shows its sign beside its text while the pointer rests on its button, in a corner
// where it covers none of the page's parts.
TEST_F(AdvancedPageTest, TheFaqBoxStandsClearOfThePage) {
  const CViewElement& box = *Frame(kFaqBox).element;
  EXPECT_FALSE(box.IsVisible());
  Pointer(CentreOf(Frame(kFaq).element));
  Settle();
  ASSERT_TRUE(box.IsVisible());
  const Rect bounds = box.GetBounds();
  EXPECT_TRUE(Rect::At({}, {gScreenWidth, gScreenHeight}).Contains(bounds));
  const Rect sign = Frame(kFaqSign).element->GetBounds();
  const Rect text = Frame(kFaqText).element->GetBounds();
  EXPECT_TRUE(bounds.Contains(sign));
  EXPECT_TRUE(bounds.Contains(text));
  EXPECT_FALSE(sign.Intersects(text));
  EXPECT_EQ(static_cast<CLayeredImage*>(Frame(kFaqSign).widget)->LowerLayer()->GetImage(),
            GetImage(PictureId::FaqSign).Get());
  for (const UiNodeId part : {kFaq, kQxMode, kLastModified, kHelpLine, kMonitor, kPageArea}) {
    EXPECT_FALSE(bounds.Intersects(Frame(part).element->GetBounds())) << part;
  }
  fake::SaveScreen("advanced_faq_box");
  Pointer({1, 1});
  Settle();
  EXPECT_FALSE(box.IsVisible());

  // A click shows the box too, over the page shown again with the button focused.
  Click(Frame(kFaq).element);
  Settle();
  EXPECT_TRUE(box.IsVisible());
  EXPECT_EQ(gFocusBinding, Frame(kFaq).Binding());
}

// The frame's Pinboard button says what it opens while the pointer rests on it.
TEST_F(AdvancedPageTest, ThePinboardButtonShowsItsHintUnderThePointer) {
  const CTextControl& tooltip = *CRootController::GetInstance().GetTooltip();
  const Point button = CentreOf(Frame(kPinboard).element);
  Pointer(button);
  Settle();
  ASSERT_TRUE(tooltip.GetElement()->IsVisible());
  EXPECT_EQ(tooltip.GetTextView()->GetText(), u"Edit the Pinboard list");
  EXPECT_EQ(tooltip.GetElement()->GetAbsoluteY(), button.y + 32);
  fake::SaveScreen("advanced_pinboard_hint");
  Pointer({1, 1});
  Settle();
  EXPECT_FALSE(tooltip.GetElement()->IsVisible());
}

TEST_F(AdvancedPageTest, TheHelpLineFollowsTheFocusAndTheTabsTheArrows) {
  Press(KEY_ACTION::Down);
  Settle();
  EXPECT_TRUE(FocusIsIn(*RowOf(u"Security"))) << "the date and time are only shown";
  EXPECT_EQ(HelpLine(), u"Passwords for this setup, for starting the computer and for its drives.");
  Press(KEY_ACTION::Right);
  Settle();
  EXPECT_EQ(ShownForm(), kTuningFormId);
  Press(KEY_ACTION::Left);
  Press(KEY_ACTION::Left);
  Settle();
  EXPECT_EQ(ShownForm(), kPinboardFormId);
}

// The row that had the focus gets it back, and the arrows go on from there.
TEST_F(AdvancedPageTest, TheArrowsStepTheTabsAgainOnceAPopupHasClosed) {
  Press(KEY_ACTION::Down);
  Settle();
  ShowSaveAndResetPopup();
  Settle();
  Press(KEY_ACTION::Escape);
  Settle();
  EXPECT_EQ(gShownPage, gAdvancedPage);
  EXPECT_TRUE(FocusIsIn(*RowOf(u"Security")));
  Press(KEY_ACTION::Right);
  Settle();
  EXPECT_EQ(ShownForm(), kTuningFormId);
}

// It rises from the row through the page to the frame, and each of them offers it.
TEST_F(AdvancedPageTest, AFunctionKeyOnARowReachesTheHotKeysOnce) {
  static std::vector<uint16_t> handed;
  handed.clear();
  gPageServices.dispatchHotKey = [](const KEY_RECORD& key) { handed.push_back(key.scanCode); };
  EXPECT_TRUE(FocusIsIn(*RowOf(u"System Language")));
  for (const uint16_t key : {SCAN_F7, SCAN_F7, SCAN_F11}) {
    fake::Keyboard().Press(key);
    Settle();
  }
  gPageServices.dispatchHotKey = nullptr;
  EXPECT_EQ(handed, (std::vector<uint16_t>{SCAN_F7, SCAN_F7, SCAN_F11}));
}

TEST_F(AdvancedPageTest, ASubmenuLeadsDownAndItsBackRowUp) {
  ChooseTab(kAdvancedFormId);
  EXPECT_NE(List().firstChild->id, row_id::kBackRow) << "a top page has no back row";
  // No driver added a page of its own, so the template of "Other Drivers" makes no row; no
  // security device answers here either.
  EXPECT_EQ(Prompts(), (Texts{u"Onboard Devices", u"Storage", u"Network", u"Power Management",
                              u"Driver Health"}));
  Click(RowOf(u"Storage")->firstChild->element);
  Settle();
  EXPECT_EQ(HiiText(GetPageById(gCurrentPageKey)->handle, GetPageById(gCurrentPageKey)->title),
            u"Storage");
  UI_NODE& back = *List().firstChild;
  ASSERT_EQ(back.id, row_id::kBackRow);
  EXPECT_EQ(TextOf(*FindUiNodeById(back, kBackButton)), u"Advanced\\Storage");
  const Texts storage{u"SATA",        u"SATA Controller", u"SATA Port 1", u"SATA Port 2",
                      u"SATA Port 3", u"SATA Port 4",     u"USB",         u"USB Drive Support"};
  EXPECT_EQ(Prompts(), storage);
  std::printf("A submenu: %s\n", fake::SaveScreen("frontend_advanced_submenu").c_str());
  Click(FindUiNodeById(back, kBackButton)->element);
  Settle();
  EXPECT_EQ(ShownForm(), kAdvancedFormId);
  EXPECT_TRUE(FocusIsIn(*RowOf(u"Storage"))) << "the focus comes back to the row that led down";

  Click(RowOf(u"Storage")->firstChild->element);
  Settle();
  Press(KEY_ACTION::Escape);
  Settle();
  EXPECT_EQ(ShownForm(), kAdvancedFormId) << "Esc goes up a page too";
}

// Followed from the favourites, the way down starts at their page and goes as deep as it was
// followed; the root page has no way at all.
TEST_F(AdvancedPageTest, ABackRowFromTheFavouritesNamesTheWayFromThem) {
  ChooseTab(kAdvancedFormId);
  Click(RowOf(u"Storage")->firstChild->element);
  Settle();
  const PageKey storage = gCurrentPageKey;
  SetFavouritesMode(true);
  NoteSubmenuEntry();
  StepFavouritesDepth();
  EXPECT_EQ(BuildPagePathText(storage), u"Pinboard\\Storage");
  ResetFavouritesDepth();
  EXPECT_EQ(BuildPagePathText(storage), u"Advanced\\Storage");
  EXPECT_EQ(BuildPagePathText(kRootPageKey), u"");
}

// A page followed from a favourite leads back to the favourites, by its back row and by Esc alike.
TEST_F(AdvancedPageTest, EscAndTheBackRowOfAPageFollowedFromAFavouriteBothLeadToTheFavourites) {
  ChooseTab(kAdvancedFormId);
  const SETUP_CONTROL* storage = RowOf(u"Storage")->Binding()->Control();
  ASSERT_TRUE(storage && storage->IsSubmenu());
  AddPinEntry(gPinboard, PinEntryOf(*storage));
  for (const bool escape : {false, true}) {
    ChooseTab(kPinboardFormId);
    Click(RowOf(u"Storage")->firstChild->element);
    Settle();
    ASSERT_EQ(gCurrentPageKey, storage->targetPageKey);
    if (escape) {
      Press(KEY_ACTION::Escape);
    } else {
      Click(FindUiNodeById(*List().firstChild, kBackButton)->element);
    }
    Settle();
    EXPECT_EQ(ShownForm(), kPinboardFormId) << escape;
    EXPECT_EQ(gShownPage, gAdvancedPage) << escape;
    // Among rows of many pages, whose places on their own pages may be the same.
    EXPECT_TRUE(FocusIsIn(*RowOf(u"Storage"))) << escape;
  }
}

// A way too wide for its row gives up titles from the top, whole ones while the page's own title
// fits, so that the row still names the page it is on.
TEST_F(AdvancedPageTest, ABackRowTooNarrowForItsWayKeepsTheWaysEnd) {
  ChooseTab(kAdvancedFormId);
  Click(RowOf(u"Storage")->firstChild->element);
  Settle();
  const CViewElement& button = *FindUiNodeById(*List().firstChild, kBackButton)->element;
  const int room = button.GetWidth() - 2 * theme::kTextInset;
  const std::u16string deep =
      u"Erweitert\\Secure Boot Configuration\\Custom Secure Boot Options\\DB Options\\"
      u"Enroll Signature\\Enroll Signature Using File";
  const std::u16string wide(200, u'W');
  const struct {
    std::u16string path;
    std::u16string starts;
    std::u16string ends;
  } cases[] = {
      {u"Advanced\\Storage", u"Advanced\\Storage", u"Advanced\\Storage"},
      {deep, u"...\\", u"\\Enroll Signature\\Enroll Signature Using File"},
      {u"Advanced\\" + wide, u"...W", u"WWW"},
  };
  const TextStyle style{.size = theme::kTextSize};
  for (const auto& [path, starts, ends] : cases) {
    const std::u16string fitted = FitBackRowPath(path);
    EXPECT_TRUE(fitted.starts_with(starts) && fitted.ends_with(ends)) << UnicodeToAscii(fitted);
    EXPECT_LE(TextMeasureWidth(fitted, style), room) << UnicodeToAscii(fitted);
  }
  // As many titles stay as fit: one more would run past the row.
  const std::u16string kept = FitBackRowPath(deep).substr(3);
  const size_t before = deep.rfind(u'\\', deep.size() - kept.size() - 1);
  EXPECT_GT(TextMeasureWidth(u"..." + deep.substr(before), style), room);
}

// The board's "Page Animation": a tab that shows another form slides its page in from the right
// while the page that was shown fades out; a submenu, or the setting off, shows the page in place.
TEST_F(AdvancedPageTest, ATabChangeSlidesThePagesWhenTheBoardAnimatesThem) {
  SetPageSlides(true);
  UI_NODE& main = *gControlListNode;
  const CViewElement* security = RowOf(u"Security")->firstChild->element;
  ChooseTab(kAdvancedFormId);
  UI_NODE& advanced = *gControlListNode;
  EXPECT_GT(advanced.element->GetX(), 0) << "the new page starts to the right of its place";
  EXPECT_TRUE(main.element->IsVisible()) << "the old page fades out";
  EXPECT_FALSE(gTimedRefreshEnabled) << "no timed refresh while the pages move";
  // The old page is still seen where the new one has not come yet, but it is no longer the page
  // shown: a click on one of its rows opens nothing.
  ASSERT_LT(CentreOf(security).x, advanced.element->GetX());
  Click(security);
  Settle();
  EXPECT_EQ(gControlListNode, &advanced);
  EXPECT_EQ(gCurrentPage, gAdvancedPage);
  Wait(200);
  std::printf("Sliding: %s\n", fake::SaveScreen("frontend_advanced_slide").c_str());
  Wait(300);
  EXPECT_EQ(advanced.element->GetX(), 0);
  EXPECT_FALSE(main.element->IsVisible());
  EXPECT_EQ(main.element->GetAlpha(), kOpaque);
  EXPECT_TRUE(gTimedRefreshEnabled);

  Click(RowOf(u"Storage")->firstChild->element);
  Settle();
  EXPECT_EQ(gControlListNode->element->GetX(), 0) << "a submenu is no change of tab";

  // A page still sliding in comes to rest at once when a submenu of it is opened, which starts
  // no slide of its own.
  ChooseTab(kMainFormId);
  ASSERT_GT(main.element->GetX(), 0);
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Enter);
  Settle();
  ASSERT_NE(gControlListNode, &main) << "the submenu is shown";
  EXPECT_EQ(main.element->GetX(), 0);
  EXPECT_FALSE(static_cast<const CPageContainer*>(main.widget)->IsInTransition());
  EXPECT_TRUE(gTimedRefreshEnabled);
  Wait(500);

  SetPageSlides(false);
  ChooseTab(kMainFormId);
  EXPECT_EQ(gControlListNode->element->GetX(), 0);
  EXPECT_TRUE(gTimedRefreshEnabled);
}

// A driver's callback that ends with "leave this form" (as a RAM disk's creating form does) shows
// the form's parent, as its back row would; it never asks whether to leave setup.
TEST_F(AdvancedPageTest, ADriversRequestToLeaveItsFormShowsTheParentPage) {
  for (const auto request : {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT,
                             EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT}) {
    ChooseTab(kAdvancedFormId);
    Click(RowOf(u"Storage")->firstChild->element);
    Settle();
    ASSERT_NE(ShownForm(), kAdvancedFormId);
    gGraphicalFormsFrontEnd.GuiHandleActionRequest(request);
    Settle();
    EXPECT_EQ(ShownForm(), kAdvancedFormId) << request;
    EXPECT_EQ(gCurrentPage, gAdvancedPage) << "no prompt is in front";
  }
}

// Each visit of a page builds its template rows and drop-down lists again; their strings go
// into packages that never shrink, so they must reuse the ones made on the first visit.
TEST_F(AdvancedPageTest, VisitingTabsAgainAndAgainTakesNoMoreMemory) {
  constexpr int kWarmRounds = 10;
  constexpr int kRounds = 50;
  constexpr size_t kSlack = 1024;  // A string a visit would come to far more.
  const auto round = [&] {
    for (const auto key : {KEY_ACTION::Right, KEY_ACTION::Left}) {
      Press(key);
      Settle();
    }
  };
  for (int i = 0; i < kWarmRounds; ++i) round();
  const size_t before = __sanitizer_get_current_allocated_bytes();
  for (int i = 0; i < kRounds; ++i) round();
  EXPECT_LE(__sanitizer_get_current_allocated_bytes(), before + kSlack);
}

TEST_F(AdvancedPageTest, ATabShowsThePageAndFocusThatItHadLast) {
  ChooseTab(kAdvancedFormId);
  Click(RowOf(u"Storage")->firstChild->element);
  Settle();
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Down);
  Settle();
  ASSERT_TRUE(FocusIsIn(*RowOf(u"SATA Port 1")));
  ChooseTab(kMainFormId);
  ChooseTab(kAdvancedFormId);
  EXPECT_EQ(HiiText(GetPageById(gCurrentPageKey)->handle, GetPageById(gCurrentPageKey)->title),
            u"Storage");
  EXPECT_TRUE(FocusIsIn(*RowOf(u"SATA Port 1")));
}

// Only the tab of the page shown is marked, and the focus stays in that page, whether the page
// comes back after a popup or after another page.
TEST_F(AdvancedPageTest, TheFocusAndTheTabMarkComeBackToThePageShown) {
  RegisterPopupRoles();
  BuildMessageBoxLayout();
  const auto expect_main_page_in_front = [this](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(ShownForm(), kMainFormId);
    EXPECT_TRUE(FocusIsIn(*RowOf(u"System Language")));
    for (UI_NODE* tab = Frame(kTabBar).firstChild; tab; tab = tab->next) {
      const bool isMain = tab == &Tab(kMainFormId);
      EXPECT_EQ(tab->widget->IsHighlighted(), isMain) << UnicodeToAscii(TextOf(*tab));
      EXPECT_FALSE(tab->widget->IsFocused()) << UnicodeToAscii(TextOf(*tab));
    }
  };
  expect_main_page_in_front("entering");
  // Esc answers the box once it waits for a key.
  fake::Keyboard().whenIdle = [] {
    fake::Keyboard().whenIdle = nullptr;
    QueueKey(KEY_ACTION::Escape);
  };
  ShowMessageBoxText(0, u"A question", 0, nullptr);
  Settle();
  expect_main_page_in_front("a popup");
  ShowUiPage(MessageBoxRoot(), nullptr);
  Settle();
  ShowAdvancedPage();
  Settle();
  expect_main_page_in_front("another page");

  const CViewElement* main = Tab(kMainFormId).element;
  Pointer(CentreOf(main));
  Settle();
  EXPECT_GT(CountOnScreen(theme::kAccent, main->GetBounds()), 0) << "marked under the pointer too";
}

// The open list of a drop-down is framed like the rest of the page and marks the current choice
// in amber, also after the page's timers have read its value again.
TEST_F(AdvancedPageTest, AnOpenDropDownMarksTheChoiceWithinAFrameOfTheTheme) {
  constexpr int kTimersRun = 1500;  // Milliseconds: more than the page's timed refresh.
  UI_NODE* dropDown = RowOf(u"System Language")->firstChild;
  while (dropDown && dropDown->id != row_id::kChoice) dropDown = dropDown->next;
  ASSERT_NE(dropDown, nullptr);
  Press(KEY_ACTION::Enter);
  Wait(kTimersRun);
  // The open list is brought in front of the drop-down's own parts.
  const CViewElement* list = dropDown->element->GetLastChild();
  ASSERT_TRUE(list && list->IsVisible());
  std::printf("The open drop-down: %s\n", fake::SaveScreen("frontend_drop_down").c_str());
  const Rect area = list->GetBounds();
  EXPECT_GT(CountOnScreen(theme::kAccent, area), area.Width() * 10) << "the choice is marked";
  EXPECT_EQ(CountOnScreen(kWhite, area), 0) << "nothing is drawn in glaring white";
}

TEST_F(AdvancedPageTest, ALongPageShowsItsScrollBarInTheThemesMutedGrey) {
  ChooseTab(kMonitorFormId);
  const Rect list = ControlListOf(*gControlListNode)->element->GetBounds();
  const Rect barStrip{list.right - 16, list.top, list.right, list.bottom};
  EXPECT_GT(CountOnScreen(theme::kScrollThumb, barStrip), 0) << "the page is longer than its area";
  EXPECT_EQ(CountOnScreen(kWhite, barStrip), 0);
}

// A hot key runs once, wherever the focus is, though every page container around it hears it.
TEST_F(AdvancedPageTest, AHotKeyRunsOnceFromAnyFocus) {
  static int dispatched = 0;
  gPageServices.dispatchHotKey = [](const KEY_RECORD&) { ++dispatched; };
  for (const char16_t* row : {u"System Language", u"Security"}) {
    dispatched = 0;
    if (!FocusIsIn(*RowOf(row))) Press(KEY_ACTION::Down);
    Settle();
    ASSERT_TRUE(FocusIsIn(*RowOf(row)));
    fake::Keyboard().Press(SCAN_F7);
    Settle();
    EXPECT_EQ(dispatched, 1) << UnicodeToAscii(row);
  }
  gPageServices.dispatchHotKey = nullptr;
}

TEST_F(AdvancedPageTest, WithoutTheStartFormTheFirstTopPageOpens) {
  // As under SendForm, where only the caller's forms are built.
  Leave();
  SetAdvancedStartForm(4242);
  Enter();
  ASSERT_TRUE(gControlListNode);
  EXPECT_EQ(ShownForm(), kPinboardFormId);
  EXPECT_EQ(gShownPage, gAdvancedPage);
}

TEST_F(AdvancedPageTest, TheMonitorShowsTwoItemsALineAndAnOddLastOneAcross) {
  std::vector<UiNodeId> rows;
  // After the column's own title.
  for (UI_NODE* row = Frame(kMonitorGroups).firstChild->next; row; row = row->next) {
    rows.push_back(row->id);
  }
  const std::vector<UiNodeId> expected{
      kMonitorHeader,  kMonitorPair,   kMonitorPair, kMonitorPair, kMonitorPair,  kMonitorWhole,
      kMonitorDivider, kMonitorHeader, kMonitorPair, kMonitorPair, kMonitorWhole, kMonitorDivider,
      kMonitorHeader,  kMonitorPair,   kMonitorPair, kMonitorWhole};
  EXPECT_EQ(rows, expected);
}

TEST_F(AdvancedPageTest, AMonitorValueIsShownWithinElevenTicks) {
  const EFI_STRING_ID rail = IdOf(StringId::MonitorRail12VValue);
  ASSERT_EQ(HiiSetFormattedString(gOwnHiiHandle, rail, u"%s", u"old"), EFI_SUCCESS);
  for (int tick = 0; tick < 12; ++tick) RefreshAdvancedMonitor();
  EXPECT_NE(HiiText(gOwnHiiHandle, rail), u"old");
  EXPECT_LE(MonitorRefreshStep(), 11u);
}

TEST_F(AdvancedPageTest, TheMonitorShowsItsReadingsBeforeTheFirstTick) {
  const EFI_STRING_ID rail = IdOf(StringId::MonitorRail12VValue);
  Leave();
  ASSERT_EQ(HiiSetFormattedString(gOwnHiiHandle, rail, u"%s", u"old"), EFI_SUCCESS);
  Enter();
  EXPECT_NE(HiiText(gOwnHiiHandle, rail), u"old");
  EXPECT_EQ(MonitorRefreshStep(), 0u);
}

// A pointer driver whose button is held or not, as the test says.
bool gButtonHeld = false;
BOOLEAN EFIAPI ButtonHeld(MOUSE_PROTOCOL*) {
  return gButtonHeld;
}

// The board's readout texts, each one numbered so that a new reading can be told from the last.
int gReadouts = 0;
void NumberedReadout(uint16_t /*question*/, uint8_t type, char16_t** text) {
  if (*text) PoolDeleter{}(*text);
  const std::u16string readout = Format(u"%d:%d", type, ++gReadouts);
  *text = static_cast<char16_t*>(EngineAllocateZeroPool((readout.size() + 1) * sizeof(char16_t)));
  std::copy(readout.begin(), readout.end(), *text);
}

// The emulator's memory controller has no timing readouts; this one has them for CAS latency.
uint8_t CasLatencyReadouts(uint16_t question, uint8_t* readout) {
  if (question != kCasLatencyPrompt) return BoardMatchItemList(question, readout);
  *readout = kTimingReadout;
  return 1;
}

class TimedRefreshTest : public AdvancedPageTest {
 protected:
  void SetUp() override {
    mouse_.IsButtonHeld = ButtonHeld;
    gSetupMouse = &mouse_;
    gButtonHeld = false;
    AdvancedPageTest::SetUp();
  }
  void TearDown() override {
    AdvancedPageTest::TearDown();
    gSetupMouse = nullptr;
    gBoardFacts.formatVoltageText = FormatVoltageText;
    gBoardFacts.matchItemList = BoardMatchItemList;
    gTimedRefreshEnabled = true;
  }
  static std::vector<UI_NODE*> MarksOf(UI_NODE& row) {
    std::vector<UI_NODE*> marks;
    for (UI_NODE* child = row.firstChild; child; child = child->next) {
      if (child->Role() == UI_ROLE::AdvancedText) marks.push_back(child);
    }
    return marks;
  }
  static std::u16string Shown(const UI_NODE& mark) {
    return static_cast<CLabelledImage*>(mark.widget)->GetTextView()->GetText();
  }
  // One tick of the page in front.
  static bool Tick() {
    bool changed = false;
    for (UI_NODE* row = List().firstChild; row; row = row->next) {
      RefreshTimedControls(*row, changed);
    }
    if (changed) ApplyUiNodeDirtyLevel(List());
    return changed;
  }
  void ShowMemoryTimings() {
    gBoardFacts.matchItemList = CasLatencyReadouts;
    ChooseTab(kTuningFormId);
    SelectAdvancedPage(FindPageByFormId(kMemoryTimingFormId)->key);
    Settle();
  }

  MOUSE_PROTOCOL mouse_{};
};

TEST_F(TimedRefreshTest, TimingsShowAReadoutPerChannelAndVoltagesOne) {
  ChooseTab(kTuningFormId);
  UI_NODE& voltage = *RowOf(u"CPU Core Voltage");
  ASSERT_EQ(MarksOf(voltage).size(), 1u);
  EXPECT_EQ(MarksOf(voltage)[0]->id, kVoltageItemMark);
  EXPECT_EQ(voltage.firstChild->id, readout_node::kChoicePrompts[4]);
  EXPECT_TRUE(MarksOf(*RowOf(u"Tuning Mode")).empty());
  EXPECT_EQ(Shown(*MarksOf(voltage)[0]).back(), u'V');

  ShowMemoryTimings();
  UI_NODE& latency = *RowOf(u"CAS Latency (tCL)");
  const std::vector<UI_NODE*> channels = MarksOf(latency);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_TRUE(MarksOf(*RowOf(u"Row to Read (tRCDRD)")).empty());
  EXPECT_EQ(channels[0]->id, kFirstItemMark);
  EXPECT_EQ(channels[1]->id, kFirstItemMark + 1);
  EXPECT_EQ(latency.firstChild->id, readout_node::kChoicePrompts[1]);
  std::printf("Readouts: %s\n", fake::SaveScreen("frontend_advanced_readouts").c_str());
}

// The subtitle above the first row of channel readouts names the channels over their columns.
TEST_F(TimedRefreshTest, TheChannelsColumnsHaveHeadingsAboveThem) {
  ShowMemoryTimings();
  UI_NODE& latency = *RowOf(u"CAS Latency (tCL)");
  ASSERT_NE(latency.previous, nullptr);
  const std::vector<UI_NODE*> headings = MarksOf(*latency.previous);
  const std::vector<UI_NODE*> channels = MarksOf(latency);
  ASSERT_EQ(headings.size(), 2u) << "above " << UnicodeToAscii(TextOf(*latency.firstChild));
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(TextOf(*latency.previous->firstChild), u"Primary Timings");
  const Texts names{u"Channel A", u"Channel B"};
  for (size_t channel = 0; channel < 2; ++channel) {
    EXPECT_EQ(Shown(*headings[channel]), names[channel]);
    EXPECT_EQ(headings[channel]->element->GetBounds().left,
              channels[channel]->element->GetBounds().left);
  }
  size_t headed = 0;
  for (UI_NODE* row = List().firstChild; row; row = row->next) {
    headed += FindUiNodeById(*row, kFirstMarkHeading) ? 1 : 0;
  }
  EXPECT_EQ(headed, 1u);
}

// The board's default favourites pin the core and memory voltages: on the Pinboard tab their
// readouts show what the Tuning tab shows beside the same questions.
TEST_F(TimedRefreshTest, APinnedQuestionsReadoutIsReadOnThePinboard) {
  ChooseTab(kTuningFormId);
  const std::u16string core = Shown(*MarksOf(*RowOf(u"CPU Core Voltage"))[0]);
  const std::u16string memory = Shown(*MarksOf(*RowOf(u"Memory Voltage"))[0]);
  ASSERT_FALSE(core.empty());
  ChooseTab(kPinboardFormId);
  EXPECT_EQ(Shown(*MarksOf(*RowOf(u"CPU Core Voltage"))[0]), core);
  EXPECT_EQ(Shown(*MarksOf(*RowOf(u"Memory Voltage"))[0]), memory);
}

// A readout is read again every third tick while it is seen, and never while a list is open, a
// page slides, typed text is being committed or a button is held.
TEST_F(TimedRefreshTest, AReadoutFollowsItsOwnIntervalAndWaitsWhileSomethingIsInTheWay) {
  ShowMemoryTimings();
  gBoardFacts.formatVoltageText = NumberedReadout;
  const std::vector<UI_NODE*> marks = MarksOf(*RowOf(u"CAS Latency (tCL)"));
  ASSERT_EQ(marks.size(), 2u);
  UI_NODE& mark = *marks[1];
  mark.Binding()->refreshCountdown = kReadoutMarkTicks;
  const std::u16string before = Shown(mark);
  Tick();
  Tick();
  EXPECT_EQ(Shown(mark), before);
  EXPECT_TRUE(Tick());
  const std::u16string first = Shown(mark);
  EXPECT_NE(first, before);
  EXPECT_EQ(first.substr(0, 2), u"1:") << "the second channel's readout";

  struct Pause {
    const char* what;
    bool* flag;
    bool set;
  };
  const Pause pauses[] = {{"a list or a slide", &gTimedRefreshEnabled, false},
                          {"typed text", &gTypedRefresh, true},
                          {"a held button", &gButtonHeld, true}};
  for (const Pause& pause : pauses) {
    const std::u16string shown = Shown(mark);
    *pause.flag = pause.set;
    for (int tick = 0; tick < 2 * kReadoutMarkTicks; ++tick) Tick();
    *pause.flag = !pause.set;
    EXPECT_EQ(Shown(mark), shown) << pause.what;
    for (int tick = 0; tick < kReadoutMarkTicks; ++tick) Tick();
    EXPECT_NE(Shown(mark), shown) << "after " << pause.what;
  }
}

TEST_F(TimedRefreshTest, AHeldButtonHoldsChoicesBackOnTheMonitorTabOnly) {
  // A choice that asks to be refreshed at every tick; true when its tick read it again.
  const auto refreshed = [](std::u16string_view prompt) {
    UI_NODE& row = *RowOf(prompt);
    for (UI_NODE* child = row.firstChild; child; child = child->next) {
      if (child->Role() != UI_ROLE::Value) continue;
      child->Binding()->Control()->refreshTicks = 10;
      child->Binding()->refreshCountdown = 1;
      child->Binding()->refreshInterval = 0;
    }
    bool changed = false;
    RefreshTimedControls(row, changed);
    return changed;
  };
  ChooseTab(kMonitorFormId);
  gButtonHeld = true;
  EXPECT_FALSE(refreshed(u"CPU Temperature")) << "held on the monitor tab";
  gButtonHeld = false;
  EXPECT_TRUE(refreshed(u"CPU Temperature"));

  ChooseTab(kTuningFormId);
  gButtonHeld = true;
  EXPECT_TRUE(refreshed(u"Tuning Mode")) << "held on another tab";
  gTimedRefreshEnabled = false;
  EXPECT_FALSE(refreshed(u"Tuning Mode")) << "while a list is open";
}

// The first timed refresh after a page is shown leaves its rows' widgets alone where their values
// did not change: text being typed into a box, and a choice being made in an open list, outlast
// it and are what Enter stores. The Main tab is rebuilt for its templates when it is shown.
TEST_F(TimedRefreshTest, WhatIsTypedOrChosenRightAfterThePageIsShownOutlastsTheFirstRefresh) {
  const auto valueOf = [](UI_NODE& row) -> UI_NODE& {
    UI_NODE* child = row.firstChild;
    while (child && child->Role() != UI_ROLE::Value) child = child->next;
    return *child;
  };
  // The clock's box on the Tuning tab is open to typing only under manual tuning.
  ChooseTab(kTuningFormId);
  const SETUP_CONTROL& mode = *valueOf(*RowOf(u"Tuning Mode")).Binding()->Control();
  const ControlOptionList options = GetControlOptionList(mode);
  const auto manual = std::ranges::find_if(options.options, [&](const ControlOption& option) {
    return HiiText(options.labelHandle, option.label) == u"Manual";
  });
  ASSERT_NE(manual, options.options.end());
  Bytes stored(GetControlValueWidth(mode));
  CopyBytes(stored, BytesOf(manual->value));
  ASSERT_EQ(SetVariableCacheRange(mode.variableIndex, IfrGetVarOffset(mode), stored), EFI_SUCCESS);
  ChooseTab(kMainFormId);
  ChooseTab(kTuningFormId);
  UI_NODE& clock = valueOf(*RowOf(u"Reference Clock (MHz)"));
  auto& box = *static_cast<CEditBox*>(clock.widget);
  ASSERT_TRUE(box.IsInputEnabled());
  Desktop().SetFocus(clock.element);
  Settle();
  Type(u"105");
  // The voltage's readout is read again at the third tick, and with it every row of the page.
  const UI_NODE& voltage = *MarksOf(*RowOf(u"CPU Core Voltage"))[0];
  for (uint8_t tick = 0; tick < kReadoutMarkTicks; ++tick) AdvancedPageTick();
  ASSERT_EQ(voltage.Binding()->refreshCountdown, kReadoutMarkTicks) << "no refresh ran";
  EXPECT_EQ(box.GetShownText(), u"105");
  Type(u"\r");
  const SETUP_CONTROL& question = *clock.Binding()->Control();
  EXPECT_EQ(
      GetVariableCacheValue<uint16_t>(question.variableIndex, IfrGetVarOffset(question)).ValueOr(0),
      105);

  // The Main tab's clock is read again at every tick; its first row is the language's list.
  constexpr int kTimersRun = 1500;  // Milliseconds: more than one tick.
  ASSERT_GE(gLanguages.size(), 2u);
  const uint16_t language = GetVariableCacheValue<uint16_t>(variable_index::kLanguage).ValueOr(0);
  ChooseTab(kMainFormId);
  Press(KEY_ACTION::Enter);
  Press(KEY_ACTION::Down);
  Wait(kTimersRun);
  Press(KEY_ACTION::Enter);
  Settle();
  EXPECT_EQ(GetVariableCacheValue<uint16_t>(variable_index::kLanguage).ValueOr(0), language + 1);
}

TEST_F(AdvancedPageTest, AFormattedStringReachesEveryLanguageAndAFailureIsReported) {
  const EFI_STRING_ID rail = IdOf(StringId::MonitorRail5VValue);
  EXPECT_EQ(HiiSetFormattedString(gOwnHiiHandle, rail, u"%d.%03d V", 5, 40), EFI_SUCCESS);
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    EXPECT_EQ(*HiiGetStringInLanguage(gOwnHiiHandle, rail, language.code), u"5.040 V");
  }
  constexpr EFI_STRING_ID kNoSuchString = 0x7FF0;
  EXPECT_EQ(HiiSetFormattedString(gOwnHiiHandle, kNoSuchString, u"%s", u"x"), EFI_NOT_FOUND);
}

TEST_F(AdvancedPageTest, ChoosingALanguageRedrawsEveryPageInIt) {
  Click(Frame(kLanguage).element);
  Settle();
  ASSERT_TRUE(IsLanguagePopupOpen());
  // The popup covers no more of the page than its list.
  EXPECT_EQ(gShownPage->element->GetSize(), gShownPage->firstChild->element->GetSize());
  std::printf("The language list: %s\n", fake::SaveScreen("frontend_language_popup").c_str());
  ASSERT_GE(gLanguages.size(), 3u);
  LanguageListCallback(*gAdvancedPage->Binding(), 2);
  Settle();
  EXPECT_EQ(GetVariableCacheValue<uint16_t>(variable_index::kLanguage).ValueOr(0), 2);
  EXPECT_EQ(gCurrentLanguageCode, gLanguages[2].code);
  const SETUP_PAGE& advanced = *FindPageByFormId(kAdvancedFormId);
  const std::u16string translated =
      *HiiGetStringInLanguage(advanced.handle, advanced.title, gLanguages[2].code);
  EXPECT_NE(translated, u"Advanced");
  EXPECT_EQ(TabTitles()[3], translated);
  EXPECT_NE(Prompts()[7], u"System Language") << "a template's row follows too";
  EXPECT_NE(HelpLine(), u"The language of these menus. A change applies at once.");
  EXPECT_EQ(TextOf(Frame(kLanguage)), gLanguages[2].name) << "the button names the language";
  EXPECT_EQ(gShownPage, gAdvancedPage) << "the popup is gone";
  std::printf("In another language: %s\n",
              fake::SaveScreen("frontend_advanced_page_translated").c_str());
}

EFI_STATUS EFIAPI ReportHealthy(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE,
                                EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE**,
                                EFI_HII_HANDLE*) {
  *status = EfiDriverHealthStatusHealthy;
  return EFI_SUCCESS;
}

// A driver that gives no name is listed by its handle in the driver's own words, which change
// with the language while its page is shown.
TEST_F(AdvancedPageTest, TheDriverHealthRowsFollowTheChosenLanguage) {
  static EFI_DRIVER_HEALTH_PROTOCOL health{.GetHealthStatus = ReportHealthy};
  EFI_HANDLE driver = fake::NewHandle();
  InstallProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver, health);
  Leave();
  Enter();  // The board counts the drivers as setup opens.
  ChooseTab(kAdvancedFormId);
  Click(RowOf(u"Driver Health")->firstChild->element);
  Settle();
  EXPECT_EQ(Prompts(), Texts{Format(u"Driver At Handle %x", driver)});
  const struct {
    const char* code;
    const char16_t* line;
  } cases[] = {{"de-DE", u"Treiber an Handle %x"}, {"ja-JP", u"ハンドル %x のドライバー"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto language = std::ranges::find(gLanguages, std::string(c.code), &LANGUAGE_ENTRY::code);
    ASSERT_NE(language, gLanguages.end());
    LanguageListCallback(*gAdvancedPage->Binding(),
                         static_cast<int32_t>(language - gLanguages.begin()));
    Settle();
    EXPECT_EQ(Prompts(), Texts{Format(c.line, driver)});
  }
  std::printf("Driver health in Japanese: %s\n",
              fake::SaveScreen("frontend_driver_health_translated").c_str());
}

// The toolkit's own words: the shown clock's day and a switch's halves change with the language at
// once, and the picker's buttons and the fan tooltip take it from the same table.
TEST_F(AdvancedPageTest, TheToolkitsWordsFollowTheChosenLanguage) {
  EFI_TIME sunday{.Year = 2026, .Month = 12, .Day = 27, .Hour = 9, .Minute = 41};
  ASSERT_EQ(gRT->SetTime(&sunday), EFI_SUCCESS);
  Wait(100);
  ChooseTab(kBootFormId);
  Click(RowOf(u"Boot Configuration")->element);
  Settle();
  const auto* clock = static_cast<const CClockDisplay*>(Frame(kClock).widget);
  const CToggleSwitch* toggle = nullptr;
  ForEachUiNode(List(), [&toggle](UI_NODE& node) {
    if (!toggle && node.widgetType == WIDGET_TYPE::ToggleSwitch && node.widget) {
      toggle = static_cast<const CToggleSwitch*>(node.widget);
    }
  });
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(toggle, nullptr) << "the boot configuration has checkboxes";
  const struct {
    const char* code;
    const char16_t* day;
    const char16_t* on;
    const char16_t* off;
    const char16_t* cancel;
    const char16_t* fanTip;
  } cases[] = {
      {"de-DE", u"Sonntag", u"Ein", u"Aus", u"Abbrechen",
       u"Temperatur: 40\u00B0C\nLüfterleistung: 55%"},
      {"ru-RU", u"Воскресенье", u"Вкл", u"Выкл", u"Отмена",
       u"Температура: 40\u00B0C\nВентилятор: 55%"},
      {"ja-JP", u"日曜日", u"オン", u"オフ", u"キャンセル", u"温度: 40\u00B0C\nファン出力: 55%"},
      {"en-US", u"Sunday", u"On", u"Off", u"Cancel",
       u"Temperature: 40\u00B0C\nFan Power Duty: 55%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto language = std::ranges::find(gLanguages, std::string(c.code), &LANGUAGE_ENTRY::code);
    ASSERT_NE(language, gLanguages.end());
    LanguageListCallback(*gAdvancedPage->Binding(),
                         static_cast<int32_t>(language - gLanguages.begin()));
    EXPECT_EQ(clock->GetWeekDayView()->GetText(), c.day) << "before the clock's next tick";
    const CTextView& day = *clock->GetWeekDayView();
    EXPECT_LE(day.MeasureWidth(), day.GetElement()->GetWidth()) << "the longest name fits";
    EXPECT_EQ(toggle->GetLeftText()->GetText(), c.on);
    EXPECT_EQ(toggle->GetRightText()->GetText(), c.off);
    EXPECT_EQ(gToolkitWords.cancel, c.cancel);
    EXPECT_EQ(Format(gToolkitWords.fanPointTip, 40, 55), c.fanTip);
    Settle();
    if (c.code == std::string_view("de-DE")) {
      std::printf("The boot configuration in German: %s\n",
                  fake::SaveScreen("frontend_boot_configuration_german").c_str());
    }
  }
}

TEST_F(AdvancedPageTest, TheExitTabsRowsAskTheirQuestionsAndChangeNothingYet) {
  RegisterPopupRoles();
  BuildMessageBoxLayout();
  ChooseTab(kExitFormId);
  const struct {
    const char16_t* row;
    const char16_t* question;
  } cases[] = {
      {u"Save Changes and Exit", u"Save configuration and exit?"},
      {u"Discard Changes and Exit", u"Quit without saving?"},
      {u"Discard Changes and Reset", u"Reset without saving?"},
      {u"Save Changes", u"Save configuration?"},
      {u"Discard Changes", u"Load Previous Values?"},
      {u"Load Optimized Defaults", u"Load Optimized Defaults?"},
      {u"Restore User Defaults", u"Restore User Defaults?"},
  };
  const VARIABLE_CACHE before = gVariableCache;
  for (const auto& c : cases) {
    SCOPED_TRACE(UnicodeToAscii(c.row));
    UI_NODE* row = RowOf(c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(ActivateSpecialControl(*row->Binding()));
    EXPECT_EQ(gShownPage, MessageBoxRoot());
    Texts shown;
    ForEachUiNode(*MessageBoxRoot(), [&shown](UI_NODE& node) { shown.push_back(TextOf(node)); });
    EXPECT_NE(std::ranges::find(shown, std::u16string(c.question)), shown.end());
    CancelMessageBox();
    Settle();
    EXPECT_EQ(gShownPage, gAdvancedPage);
  }
  EXPECT_EQ(gVariableCache, before);
}

// Power Off asks as the leaving rows do while a change is pending, and otherwise switches off.
TEST_F(AdvancedPageTest, PowerOffAsksOnlyWhileAChangeIsPending) {
  RegisterPopupRoles();
  BuildMessageBoxLayout();
  ChooseTab(kExitFormId);
  UI_NODE* powerOff = RowOf(u"Power Off");
  ASSERT_NE(powerOff, nullptr);
  const SETUP_CONTROL& boost = fake::Question(u"Performance Boost");
  ASSERT_EQ(SetVariableCacheRange(boost.variableIndex, IfrGetVarOffset(boost), Bytes{1}),
            EFI_SUCCESS);
  EXPECT_TRUE(ActivateSpecialControl(*powerOff->Binding()));
  ASSERT_EQ(gShownPage, MessageBoxRoot());
  Texts shown;
  ForEachUiNode(*MessageBoxRoot(), [&shown](UI_NODE& node) { shown.push_back(TextOf(node)); });
  EXPECT_NE(std::ranges::find(shown, u"Power off without saving?"), shown.end());
  CancelMessageBox();
  Settle();
  EXPECT_EQ(gShownPage, gAdvancedPage);

  ASSERT_EQ(SetVariableCacheRange(boost.variableIndex, IfrGetVarOffset(boost), Bytes{0}),
            EFI_SUCCESS);
  try {
    ActivateSpecialControl(*powerOff->Binding());
    ADD_FAILURE() << "still running";
  } catch (const fake::Reset& reset) {
    EXPECT_EQ(reset.type, EfiResetShutdown);
  }
}

// After "Save Changes" only what differs from the stored values counts as pending: Power Off asks
// about the change made after the save, and switches off once the value is the stored one again.
TEST_F(AdvancedPageTest, PowerOffAfterSaveChangesAsksOnlyAboutWhatIsNotStored) {
  RegisterPopupRoles();
  BuildMessageBoxLayout();
  ChooseTab(kExitFormId);
  UI_NODE* powerOff = RowOf(u"Power Off");
  UI_NODE* save = RowOf(u"Save Changes");
  ASSERT_NE(powerOff, nullptr);
  ASSERT_NE(save, nullptr);
  const SETUP_CONTROL& boost = fake::Question(u"Performance Boost");
  const auto setBoost = [&boost](uint8_t value) {
    ASSERT_EQ(SetVariableCacheRange(boost.variableIndex, IfrGetVarOffset(boost), Bytes{value}),
              EFI_SUCCESS);
  };
  const auto shownTexts = [] {
    Texts shown;
    ForEachUiNode(*MessageBoxRoot(), [&shown](UI_NODE& node) { shown.push_back(TextOf(node)); });
    return shown;
  };
  setBoost(1);
  EXPECT_TRUE(ActivateSpecialControl(*save->Binding()));
  ASSERT_EQ(gShownPage, MessageBoxRoot());
  UI_NODE* ok = nullptr;
  ForEachUiNode(*MessageBoxRoot(), [&ok](UI_NODE& node) {
    if (TextOf(node) == u"Ok") ok = &node;
  });
  ASSERT_NE(ok, nullptr);
  MessageBoxOk(*ok->Binding());
  Settle();
  ASSERT_TRUE(gChangesSaved);

  setBoost(0);
  EXPECT_TRUE(ActivateSpecialControl(*powerOff->Binding()));
  ASSERT_EQ(gShownPage, MessageBoxRoot());
  const Texts shown = shownTexts();
  EXPECT_NE(std::ranges::find(shown, u"Power off without saving?"), shown.end());
  CancelMessageBox();
  Settle();

  setBoost(1);
  try {
    ActivateSpecialControl(*powerOff->Binding());
    ADD_FAILURE() << "asked although every change is stored";
  } catch (const fake::Reset& reset) {
    EXPECT_EQ(reset.type, EfiResetShutdown);
  }
}

// Esc on the clock's popup closes only the popup.
TEST_F(AdvancedPageTest, EscOnTheDateAndTimePopupLeavesTheAdvancedPageShown) {
  RegisterPopupRoles();
  Click(Frame(kClock).element);
  Settle();
  ASSERT_TRUE(gDateTimePopup);
  ASSERT_EQ(gShownPage, &gDateTimePopup.Root());
  Press(KEY_ACTION::Escape);
  Settle();
  EXPECT_EQ(gShownPage, gAdvancedPage);
}

// A driver whose forms arrive, change and go while the advanced page is up.
class FormsRefreshTest : public AdvancedPageTest {
 protected:
  static ifr::Ifr Forms(bool withSecondRow) {
    using namespace ifr;
    const Ifr first = Checkbox({1, 0})(Default(0, EFI_IFR_TYPE_BOOLEAN, uint8_t{1}));
    return FormSet()(EfiVarStore(4, "Fresh"),
                     Form(1)(first, withSecondRow ? Checkbox({2, 1}) : Ifr{}));
  }
  static void Turn() { CSetupDesktopHost().OnTurn(); }
  static size_t PageNodesOf(PageKey key) {
    size_t count = 0;
    for (UI_NODE* node = Frame(kPageArea).firstChild; node; node = node->next) {
      const auto* record = node->Binding() ? node->Binding()->ItemAs<PAGE_NODE_ITEM>() : nullptr;
      if (record && record->pageKey == key && !IsRetiredMenuPage(*node)) ++count;
    }
    return count;
  }
  static const SETUP_PAGE* DriverPage(EFI_HII_HANDLE handle) {
    for (const SETUP_PAGE& page : SetupPages()) {
      if (page.handle == handle && page.formId == 1) return &page;
    }
    return nullptr;
  }

  void SetUp() override {
    AdvancedPageTest::SetUp();
    gFormsFrontEnd = &gGraphicalFormsFrontEnd;
  }
  void TearDown() override {
    gFormsFrontEnd = nullptr;
    AdvancedPageTest::TearDown();
  }
};

TEST_F(FormsRefreshTest, ANewVariableJoinsEveryCacheWithItsStartingValueAndListsNoChange) {
  const size_t before = SetupVariables().size();
  const TestDriver driver(Forms(false));
  Turn();
  ASSERT_GT(SetupVariables().size(), before);
  const SETUP_PAGE* page = DriverPage(driver.Handle());
  ASSERT_NE(page, nullptr);
  const uint32_t index = page->controls.front()->variableIndex;
  // Storage lacks it, so it starts at its default, and the kept copy with the value shown.
  const auto first = [index](const VARIABLE_CACHE& cache) {
    return index < cache.size() && !cache[index].empty() ? int{cache[index][0]} : -1;
  };
  EXPECT_EQ(first(gVariableCache), 1);
  EXPECT_EQ(first(gStdDefaults), 1);
  EXPECT_EQ(first(gKeptVariableCache), 1);
  EXPECT_EQ(PageNodesOf(page->key), 1u);
  BuildChangeList();
  EXPECT_TRUE(gChangeLines.empty());
}

TEST_F(FormsRefreshTest, ThePageShownComesBackWithItsNewRowsAndOneNodeOrGoesToATab) {
  std::optional<TestDriver> driver(std::in_place, Forms(false));
  Turn();
  const SETUP_PAGE* page = DriverPage(driver->Handle());
  ASSERT_NE(page, nullptr);
  const PageKey key = page->key;
  SelectAdvancedPage(key);
  Settle();
  ASSERT_EQ(ShownAdvancedPage(), page);
  const size_t rows = Prompts().size();

  driver->Update(Forms(true));
  Turn();
  page = DriverPage(driver->Handle());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ShownAdvancedPage(), page) << "the same page is shown again";
  EXPECT_EQ(PageNodesOf(page->key), 1u);
  EXPECT_EQ(Prompts().size(), rows + 1);
  EXPECT_TRUE(gGuiObjectsToDelete.empty()) << "the old node went at the end of the turn";
  EXPECT_FALSE(gGuiReselectPage.pending);

  driver.reset();
  Turn();
  Settle();
  ASSERT_NE(gControlListNode, nullptr);
  EXPECT_FALSE(IsRetiredMenuPage(*gControlListNode));
  EXPECT_NE(ShownAdvancedPage(), nullptr);
  EXPECT_EQ(FindMenuItemByPage(key), nullptr);
}

// A driver may signal a control's group between our calls to it; the next turn reads the control
// again, although no forms changed.
TEST_F(FormsRefreshTest, AGroupSignalledBetweenTurnsIsReadAgainInTheNextTurn) {
  using namespace ifr;
  const Ifr refreshed = Numeric({1, 0})(Op(EFI_IFR_REFRESH_ID_OP, kOtherGuid));
  const TestDriver driver(FormSet()(EfiVarStore(4, "Fresh"), Form(1)(refreshed)));
  Turn();
  const SETUP_PAGE* page = DriverPage(driver.Handle());
  ASSERT_NE(page, nullptr);
  const VariableIndex index = page->controls.front()->variableIndex;
  WriteVariable({u"Fresh", kFormSetGuid}, kVolatileBootVariable, Bytes{7, 0, 0, 0});
  SignalEventGroup(kOtherGuid);
  Turn();
  EXPECT_EQ(GetCachedSetupVariable(index), (Bytes{7, 0, 0, 0}));
}

// A submenu whose driver has a say: a refusal keeps the driver's own page in front, while "not
// mine to answer" lets the way down go on; a submenu that leads nowhere asks the driver nothing.
TEST_F(FormsRefreshTest, ASubmenuThatItsDriverRefusesKeepsItsOwnPageInFront) {
  using namespace ifr;
  constexpr EFI_QUESTION_ID kDown = 5, kNowhere = 6;
  const auto question = [](EFI_QUESTION_ID id) {
    return Question{.id = id, .offset = 0xFFFF, .flags = EFI_IFR_FLAG_CALLBACK, .store = 0};
  };
  // The second names no form, nor any way to one in a default.
  const Ifr down = QuestionOp(EFI_IFR_REF_OP, question(kDown), EFI_FORM_ID{2});
  const Ifr nowhere = QuestionOp(EFI_IFR_REF_OP, question(kNowhere));
  TestDriver driver(
      FormSet()(EfiVarStore(4, "Fresh"), Form(1)(down, nowhere), Form(2)(Checkbox({1, 0}))));
  Turn();
  const SETUP_PAGE* page = DriverPage(driver.Handle());
  ASSERT_NE(page, nullptr);
  const auto rowOf = [&](EFI_QUESTION_ID id) -> UI_NODE* {
    for (UI_NODE* row = List().firstChild; row; row = row->next) {
      const SETUP_CONTROL* control = row->Binding() ? row->Binding()->Control() : nullptr;
      if (control && control->questionId == id) return row;
    }
    return nullptr;
  };
  static std::vector<EFI_QUESTION_ID> asked;
  const struct {
    EFI_QUESTION_ID row;
    EFI_STATUS answer;
    EFI_FORM_ID shown;
    size_t asked;
  } cases[] = {
      {kDown, EFI_SUCCESS, 2, 1},      {kDown, EFI_UNSUPPORTED, 2, 1},
      {kDown, EFI_DEVICE_ERROR, 1, 1}, {kDown, EFI_ACCESS_DENIED, 1, 1},
      {kNowhere, EFI_SUCCESS, 1, 0},
  };
  for (const auto& c : cases) {
    SelectAdvancedPage(page->key);
    Settle();
    UI_NODE* row = rowOf(c.row);
    ASSERT_NE(row, nullptr);
    asked.clear();
    driver.answer = [&c](TestDriver::Call& call) {
      if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
      asked.push_back(call.question);
      return c.answer;
    };
    Click(row->firstChild->element);
    Settle();
    EXPECT_EQ(ShownForm(), c.shown) << c.row << " " << c.answer;
    EXPECT_EQ(asked.size(), c.asked) << c.row << " " << c.answer;
    if (c.shown == 1) {
      EXPECT_TRUE(FocusIsIn(*rowOf(c.row))) << c.row << " " << c.answer;
    }
  }
  driver.answer = [](TestDriver::Call&) { return EFI_SUCCESS; };
}

// Pinned on the favourites tab, a refused submenu keeps the favourites in front, not its own page.
TEST_F(FormsRefreshTest, ASubmenuRefusedOnTheFavouritesTabKeepsTheFavouritesInFront) {
  using namespace ifr;
  constexpr EFI_QUESTION_ID kDown = 5;
  const Question down{.id = kDown, .offset = 0xFFFF, .flags = EFI_IFR_FLAG_CALLBACK, .store = 0};
  TestDriver driver(FormSet()(EfiVarStore(4, "Fresh"),
                              Form(1)(QuestionOp(EFI_IFR_REF_OP, down, EFI_FORM_ID{2})),
                              Form(2)(Checkbox({1, 0}))));
  Turn();
  const SETUP_PAGE* page = DriverPage(driver.Handle());
  ASSERT_NE(page, nullptr);
  const auto it = std::ranges::find_if(page->controls, [](const SETUP_CONTROL* control) {
    return control && control->questionId == kDown;
  });
  ASSERT_NE(it, page->controls.end());
  AddPinEntry(gPinboard, PinEntryOf(**it));
  ChooseTab(kPinboardFormId);
  UI_NODE* row = List().firstChild;
  while (row && !(row->Binding() && row->Binding()->Control() == *it)) row = row->next;
  ASSERT_NE(row, nullptr);
  driver.answer = [](TestDriver::Call& call) {
    return call.action == EFI_BROWSER_ACTION_CHANGING ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  };
  Click(row->firstChild->element);
  Settle();
  EXPECT_EQ(ShownForm(), kPinboardFormId);
  EXPECT_TRUE(FocusIsIn(*row));
  driver.answer = [](TestDriver::Call&) { return EFI_SUCCESS; };
}

TEST_F(FormsRefreshTest, ADriverAddedWhileSetupRunsIsListedWithItsFormSetsHelp) {
  using namespace ifr;
  const EFI_STRING_ID help = kFirstText;
  const Ifr formSet = Op(EFI_IFR_FORM_SET_OP, kFormSetGuid, kFormSetTitle, help, uint8_t{1},
                         EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  const TestDriver driver(formSet(EfiVarStore(4, "Fresh"), Form(1)(Checkbox({1, 0}))),
                          {u"Settings of the fresh driver"});
  Turn();
  ChooseTab(kAdvancedFormId);
  const UI_NODE* row = RowOf(u"Title");
  ASSERT_NE(row, nullptr);
  const SETUP_CONTROL* copy = row->Binding()->Control();
  EXPECT_EQ(HiiText(copy->handle, copy->help), u"Settings of the fresh driver");
  EXPECT_EQ(copy->targetPageKey, DriverPage(driver.Handle())->key);
}

}  // namespace
}  // namespace qx
