// The standing popups answered by key, as the engine and other drivers call them while setup runs:
// the message box, the list popup and the progress popup. Screens of each are saved to look at.
#include <gtest/gtest.h>

#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "frontend/page_display.h"
#include "frontend/pages/page_templates.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/popups/progress_popup.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {
namespace {

constexpr uint64_t kTurnMicroseconds = 10000;

// List, MessageBox and Progress are aliases of this fixture, which gives them separate suite names
// over one setup. The popup trees are built anew for each test, with no page beneath them.
class PopupTest : public FrontEndTest {
 protected:
  PopupTest() {
    gOwnHiiHandle = fake::AddDriverStrings();
    RegisterPopupRoles();
    BuildMessageBoxLayout();
    BuildListPopupLayout();
    BuildProgressPopupLayout();
    gCurrentPage = nullptr;
    // A button answers when its press has been shown, so the popup's loop has to see time pass.
    fake::Keyboard().whenIdle = PassTime;
  }

  static void PassTime() { fake::AdvanceTime(kTurnMicroseconds); }

  // The fake keyboard is shared by the tests, and its hook may still hold a lambda that captured
  // this fixture, so the hook is dropped here.
  ~PopupTest() override { fake::Keyboard().whenIdle = nullptr; }

  // Keys for the popup's own loop.
  static void Queue(std::initializer_list<KEY_ACTION> keys) {
    for (const KEY_ACTION key : keys) QueueKey(key);
  }

  // Once the popup waits for a key, its screen is saved and `keys` are given.
  static void SaveScreenThenPress(const std::string& name, std::initializer_list<KEY_ACTION> keys) {
    // The hook runs after this call has returned, so it holds copies: the array behind an
    // initializer_list would be gone by then, hence the vector.
    fake::Keyboard().whenIdle = [name, keys = std::vector<KEY_ACTION>(keys)] {
      // Putting the ordinary hook back makes this a one-time step; on later idle turns time passes
      // again, as the queued keys need.
      fake::Keyboard().whenIdle = PassTime;
      CCompositor::GetInstance().Flush();
      std::printf("The popup: %s\n", fake::SaveScreen(name).c_str());
      for (const KEY_ACTION key : keys) QueueKey(key);
    };
  }

  static EFI_STRING_ID Text(const std::u16string& text) {
    return AddStringAllLanguages(gOwnHiiHandle, text);
  }
};

// Returns a changeable vector because the popup code writes to the items: one whose text is
// kHiddenItemText comes back with the kind Hidden.
std::vector<POPUP_MENU_ITEM> Items(
    std::initializer_list<std::pair<EFI_STRING_ID, POPUP_ITEM_KIND>> items) {
  std::vector<POPUP_MENU_ITEM> made;
  for (const auto& [text, kind] : items) made.push_back({.text = text, .kind = kind});
  return made;
}

using List = PopupTest;

// The selection is the item's index in the caller's array, not the row on the screen. With items
// one, hidden, two, hidden, the rows start with one and two; Down and Enter choose row 1, which is
// reported as 2. Two items of the same text are told apart by position too.
TEST_F(List, RowsAreChosenByKeyAndReportedAtTheirPositions) {
  const EFI_STRING_ID one = Text(u"Disk one");
  const EFI_STRING_ID two = Text(u"Disk two");
  const EFI_STRING_ID hidden = Text(u"Hidden");
  constexpr auto kOrdinary = POPUP_ITEM_KIND::Ordinary;
  constexpr auto kHidden = POPUP_ITEM_KIND::Hidden;
  struct Case {
    const char* name;
    std::vector<POPUP_MENU_ITEM> items;
    // The arrays behind these lists live as long as `cases`, because the lists are written
    // straight into its braces; a list returned by a function would dangle.
    std::initializer_list<KEY_ACTION> keys;
    EFI_STATUS status;
    uint16_t selection;
  };
  const Case cases[] = {
      {"the first row",
       Items({{one, kOrdinary}, {two, kOrdinary}}),
       {KEY_ACTION::Enter},
       EFI_SUCCESS,
       0},
      {"hidden items come last",
       Items({{one, kOrdinary},
              {hidden, kHidden},
              {two, kOrdinary},
              {hidden, POPUP_ITEM_KIND::HiddenAbortKey}}),
       {KEY_ACTION::Down, KEY_ACTION::Enter},
       EFI_SUCCESS,
       2},
      {"the second of two alike",
       Items({{one, kOrdinary}, {one, kOrdinary}}),
       {KEY_ACTION::Down, KEY_ACTION::Enter},
       EFI_SUCCESS,
       1},
      {"text 1 is hidden",
       Items({{kHiddenItemText, kOrdinary}, {two, kOrdinary}}),
       {KEY_ACTION::Enter},
       EFI_SUCCESS,
       1},
      {"Esc",
       Items({{one, kOrdinary}, {two, kOrdinary}}),
       {KEY_ACTION::Down, KEY_ACTION::Escape},
       EFI_UNSUPPORTED,
       0},
  };
  for (const Case& test : cases) {
    // A copy, since `cases` is const and the popup may change the kinds of the items it is given.
    std::vector<POPUP_MENU_ITEM> items = test.items;
    // No case expects 0xFFFF, so a success that leaves the selection unwritten fails the check.
    uint16_t selection = 0xFFFF;
    Queue(test.keys);
    const EFI_STATUS status =
        ShowListPopup(gOwnHiiHandle, Text(u"Boot from"), kNoPopupText, items.data(),
                      static_cast<uint16_t>(items.size()), &selection);
    EXPECT_EQ(status, test.status) << test.name;
    if (status == EFI_SUCCESS) {
      EXPECT_EQ(selection, test.selection) << test.name;
    }
    EXPECT_FALSE(gPopupActive) << test.name;
  }
}

TEST_F(List, AnItemOfText1IsMarkedHiddenForTheCaller) {
  auto items = Items(
      {{kHiddenItemText, POPUP_ITEM_KIND::Ordinary}, {Text(u"A"), POPUP_ITEM_KIND::Ordinary}});
  // Looks at the request without showing it. positions maps rows to the caller's indexes: row 0 is
  // "A" from index 1, and the hidden item from index 0 comes last.
  const LIST_POPUP_REQUEST request = MakeListPopupRequest(0, 0, items);
  EXPECT_EQ(items[0].kind, POPUP_ITEM_KIND::Hidden);
  EXPECT_EQ(request.unselectable, 1);
  EXPECT_EQ(request.positions, (std::vector<uint16_t>{1, 0}));
}

// Both calls use the same standing popup, so the row chosen first must not linger: the second call
// gets Esc alone and may not report a choice.
TEST_F(List, EscAfterAnEarlierChoiceChoosesNothing) {
  auto items =
      Items({{Text(u"A"), POPUP_ITEM_KIND::Ordinary}, {Text(u"B"), POPUP_ITEM_KIND::Ordinary}});
  uint16_t selection = 0;
  Queue({KEY_ACTION::Down, KEY_ACTION::Enter});
  ASSERT_EQ(ShowListPopup(gOwnHiiHandle, 0, 0, items.data(), 2, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 1);
  Queue({KEY_ACTION::Escape});
  EXPECT_EQ(ShowListPopup(gOwnHiiHandle, 0, 0, items.data(), 2, &selection), EFI_UNSUPPORTED);
}

// Both buttons close the list with the status that Esc gives, even Ok: it does not take the row in
// focus as the choice.
TEST_F(List, OkAndCancelCloseWithoutAChoice) {
  auto items = Items({{Text(u"A"), POPUP_ITEM_KIND::Ordinary}});
  for (const char* button : {"Ok", "Cancel"}) {
    const bool ok = std::string(button) == "Ok";
    // The click is queued from the idle hook because the button's place is known only once the
    // popup is on the screen.
    fake::Keyboard().whenIdle = [this, ok] {
      fake::Keyboard().whenIdle = PassTime;
      CCompositor::GetInstance().Flush();
      const UI_NODE* node = FindUiNodeById(*ListPopupRoot(), ok ? 16389 : 16390);
      ASSERT_TRUE(node && node->element);
      QueuePointer(CentreOf(node->element), PointerState::Left);
      QueuePointer(CentreOf(node->element));
    };
    uint16_t selection = 0;
    EXPECT_EQ(ShowListPopup(gOwnHiiHandle, 0, 0, items.data(), 1, &selection), EFI_UNSUPPORTED)
        << button;
  }
}

TEST_F(List, TheBootMenuIsReadable) {
  auto items =
      Items({{Text(u"UEFI: QEMU HARDDISK QM00001"), POPUP_ITEM_KIND::Ordinary},
             {Text(u"UEFI: QEMU USB HARDDRIVE 1-0000:00:04.0-1"), POPUP_ITEM_KIND::Ordinary},
             {Text(u"UEFI Shell"), POPUP_ITEM_KIND::Ordinary},
             {IdOf(StringId::EnterSetup), POPUP_ITEM_KIND::Ordinary}});
  SaveScreenThenPress("frontend_boot_menu", {KEY_ACTION::Down, KEY_ACTION::Enter});
  uint16_t selection = 0;
  ASSERT_EQ(ShowListPopup(gOwnHiiHandle, IdOf(StringId::SelectBootDevice),
                          IdOf(StringId::BootMenuLegend), items.data(), 4, &selection),
            EFI_SUCCESS);
  EXPECT_EQ(selection, 1);
}

using MessageBox = PopupTest;

// Enter presses the button that has the focus, at first the accepting one; Tab moves on to the
// refusing one. Esc refuses even when Ok is the only button.
TEST_F(MessageBox, AnswersByKey) {
  struct Case {
    const char* name;
    // The number of a MESSAGE_BOX_TYPE, cast at the call: 1 has Ok alone, 2 has Ok and Cancel, 3
    // has Yes and No.
    uint8_t kind;
    std::initializer_list<KEY_ACTION> keys;
    uint8_t result;
  };
  constexpr uint8_t kOkCancel = 2;
  const Case cases[] = {
      {"Ok alone", 1, {KEY_ACTION::Enter}, kMessageBoxAccepted},
      {"Esc on Ok alone", 1, {KEY_ACTION::Escape}, kMessageBoxRefused},
      {"Yes", 3, {KEY_ACTION::Enter}, kMessageBoxAccepted},
      {"No", 3, {KEY_ACTION::Tab, KEY_ACTION::Enter}, kMessageBoxRefused},
      {"Esc on Yes", 3, {KEY_ACTION::Escape}, kMessageBoxRefused},
      {"Ok", kOkCancel, {KEY_ACTION::Enter}, kMessageBoxAccepted},
      {"Cancel", kOkCancel, {KEY_ACTION::Tab, KEY_ACTION::Enter}, kMessageBoxRefused},
  };
  for (const Case& test : cases) {
    uint8_t result = 0xFF;
    Queue(test.keys);
    EXPECT_EQ(
        ShowMessageBoxStrings(u"Title", u"Text", static_cast<MESSAGE_BOX_TYPE>(test.kind), &result),
        EFI_SUCCESS);
    EXPECT_EQ(result, test.result) << test.name;
    EXPECT_FALSE(gPopupActive) << test.name;
  }
}

// Ok reads the page under the box again (a pending change of all values is carried out then),
// except over a list of options to delete; any other answer leaves the page as it was.
TEST_F(MessageBox, OkReadsThePageAgainUnlessItListsOptionsToDelete) {
  struct Case {
    const char* name;
    KEY_ACTION key;
    bool deletionList;
    bool readAgain;
  };
  const Case cases[] = {
      {"Ok", KEY_ACTION::Enter, false, true},
      {"Esc", KEY_ACTION::Escape, false, false},
      {"Ok over a deletion list", KEY_ACTION::Enter, true, false},
  };
  for (const Case& test : cases) {
    gDeletionListShown = test.deletionList;
    // Set anew for each case, since Ok may clear it; whether it is still set after the box tells
    // if the page was read again.
    gRefreshAllPages = true;
    Queue({test.key});
    ShowMessageBoxStrings(u"Title", u"Text", MESSAGE_BOX_TYPE::Ok, nullptr);
    EXPECT_EQ(gRefreshAllPages, !test.readAgain) << test.name;
  }
  // The last case ends with both flags true, and they are globals, so they are put back for the
  // tests that follow.
  gDeletionListShown = false;
  gRefreshAllPages = false;
}

TEST_F(MessageBox, OneButtonBoxLeavesThePairForTheNext) {
  SaveScreenThenPress("frontend_message_box_ok", {KEY_ACTION::Enter});
  ShowMessageBoxStrings(u"WARNING", u"The fan on CPU_FAN1 has stopped.", MESSAGE_BOX_TYPE::Ok,
                        nullptr);
  // A box with one button must leave the Cancel node a child of the root, since the next box shows
  // the pair from the same tree.
  const UI_NODE* cancel = FindUiNodeById(*MessageBoxRoot(), 4102);
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->parent, MessageBoxRoot());

  fake::Keyboard().whenIdle = [] {
    fake::Keyboard().whenIdle = PassTime;
    CCompositor::GetInstance().Flush();
    std::printf("The popup: %s\n", fake::SaveScreen("frontend_message_box").c_str());
    const UI_NODE* ok = FindUiNodeById(*MessageBoxRoot(), 4101);
    const UI_NODE* cancel = FindUiNodeById(*MessageBoxRoot(), 4102);
    ASSERT_TRUE(ok && ok->element && cancel && cancel->element);
    EXPECT_TRUE(cancel->element->IsVisible());
    EXPECT_LT(ok->element->GetBounds().right, cancel->element->GetBounds().left);
    QueueKey(KEY_ACTION::Enter);
  };
  uint8_t result = 0xFF;
  ShowMessageBoxStrings(u"Save configuration and reset?",
                        u"The changes take effect after the reset. A long text wraps within the "
                        u"box and stays readable on the panel.",
                        MESSAGE_BOX_TYPE::OkCancel, &result);
  EXPECT_EQ(result, kMessageBoxAccepted);
  // A language change reaches the rebuilt trees, and none that is gone.
  MarkStandingPagesDirty();
}

// A shared popup tree that is built anew while it is on the screen with the focus in it: the focus
// leaves it while its bindings are still there, and nothing refers to the old tree afterwards.
TEST_F(PopupTest, ATreeRebuiltWhileShownGivesUpTheFocusFirst) {
  // The root is given as a function, not as a pointer, because build() replaces the tree and the
  // root has to be asked for again.
  const struct {
    const char* name;
    UI_NODE* (*root)();
    void (*build)();
  } kPopups[] = {
      {"message box", MessageBoxRoot, BuildMessageBoxLayout},
      {"list popup", ListPopupRoot, BuildListPopupLayout},
  };
  for (const auto& popup : kPopups) {
    UI_NODE* old = popup.root();
    ASSERT_TRUE(old) << popup.name;
    ShowUiPage(old, nullptr);
    ASSERT_TRUE(CFocusList::GetInstance().Query(FocusQuery::Focused)) << popup.name;
    popup.build();
    EXPECT_EQ(gShownPage, nullptr) << popup.name;
    EXPECT_EQ(CFocusList::GetInstance().Query(FocusQuery::Focused), nullptr) << popup.name;
    // The new tree shows and takes the focus as the old one did.
    ShowUiPage(popup.root(), nullptr);
    EXPECT_TRUE(CFocusList::GetInstance().Query(FocusQuery::Focused)) << popup.name;
    LeavePopup(*popup.root());
  }
}

using Progress = PopupTest;

// The lines depend on the calls before them, so the order of the table counts. The number stops at
// 99%, and repeated calls at 100 change only the dots: none, one, two, three, then none again.
TEST_F(Progress, ThePercentageLine) {
  const std::pair<size_t, const char16_t*> lines[] = {
      {0, u"Progress: 0%"},      {50, u"Progress: 50%"},     {98, u"Progress: 98%"},
      {99, u"Progress: 99%"},    {100, u"Progress: 99%"},    {100, u"Progress: 99%."},
      {100, u"Progress: 99%.."}, {100, u"Progress: 99%..."}, {100, u"Progress: 99%"},
  };
  for (const auto& [percent, line] : lines) EXPECT_EQ(ProgressLine(percent), line) << percent;
  // The language is looked up at each call; it is a global, so English is put back afterwards.
  gCurrentLanguageCode = "de-DE";
  EXPECT_EQ(ProgressLine(42), u"Fortschritt: 42%");
  gCurrentLanguageCode = kEnglish;
}

// The popup's calls, as ProgressDialogSlot makes them once there is a console.
EFI_STATUS Dialog(DIALOG_OPERATION operation, size_t percent, void** context,
                  const char16_t* title = u"Updating the firmware",
                  const char16_t* text = u"Do not switch the machine off.") {
  // Set only around the call, so that ShowProgressPopup returns with the popup still standing,
  // while other popups go on waiting for their answers.
  gModalSingleTurn = true;
  const EFI_STATUS status =
      ShowProgressPopup(operation, title, text, nullptr, percent, context, nullptr);
  gModalSingleTurn = false;
  return status;
}

// Both values of the flag are tried, as a call that wrongly set it would go unnoticed if it were
// already true. Update without a context is refused; the unknown operation 9 succeeds.
TEST_F(Progress, CallsThatShowNothingLeaveThePopupStateAlone) {
  void* context = this;
  for (const bool active : {false, true}) {
    gPopupActive = active;
    EXPECT_EQ(Dialog(DIALOG_OPERATION::Update, 5, nullptr), EFI_UNSUPPORTED);
    EXPECT_EQ(gPopupActive, active);
    EXPECT_EQ(Dialog(static_cast<DIALOG_OPERATION>(9), 5, &context), EFI_SUCCESS);
    EXPECT_EQ(gPopupActive, active);
  }
  gPopupActive = false;
  EXPECT_EQ(ProgressDialogSlot(DIALOG_OPERATION::Open, u"T", u"X", nullptr, 0, &context, nullptr),
            gST->ConOut ? EFI_SUCCESS : EFI_NOT_READY);
}

TEST_F(Progress, OpensUpdatesAndCloses) {
  void* context = this;
  ASSERT_EQ(Dialog(DIALOG_OPERATION::Open, 0, &context), EFI_SUCCESS);
  EXPECT_FALSE(gPopupActive);
  ASSERT_EQ(Dialog(DIALOG_OPERATION::Update, 40, &context), EFI_SUCCESS);
  Settle();
  std::printf("The popup: %s\n", fake::SaveScreen("frontend_progress").c_str());
  // Node ids count within one tree only: 4102 is the bar here and Cancel in the message box, so
  // the search has to start at this popup's root.
  const UI_NODE* bar = FindUiNodeById(*ProgressPopupRoot(), 4102);
  ASSERT_TRUE(bar && bar->widget);
  // The 40 given to Update arrives both in the bar's widget and in the shared progress value;
  // Close resets the latter.
  EXPECT_EQ(bar->widget->GetValueData().Number(), 40u);
  EXPECT_EQ(gProgressValue, 40u);
  ASSERT_EQ(Dialog(DIALOG_OPERATION::Close, 0, &context, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_FALSE(gProgressValue);
  EXPECT_FALSE(gPopupActive);
}

}  // namespace
}  // namespace qx
