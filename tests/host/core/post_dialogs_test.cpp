/*
 * Drives the dialogs of gPostServices, the message and text boxes, the progress dialog, the popup
 * menu and the edit box, against a fake console, keyboard and clock. A dialog that waits for the
 * user runs inside Answer, which feeds it scripted keys and keeps the first screen it drew, while
 * refusals are called directly because they must return without a key. Results are judged by the
 * status, by what was written through the caller's pointers, and by the screen during and after
 * the call. The post stage is global state that the menu looks at, so the fixture sets it before
 * each test.
 */
#include "core/post/post_dialogs.h"

#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "runtime/key_action.h"
#include "tests/host/forms/popup_fixture.h"

namespace qx {
namespace {

constexpr uint64_t kSecond = 1'000'000;
// Put into an output before the call. No case here expects it as a button's number, so finding it
// afterwards shows that the dialog reported no button.
constexpr uint8_t kUntouched = 0x77;
constexpr Key kF5{.scanCode = SCAN_F5};
constexpr Key kF6{.scanCode = SCAN_F6};
constexpr Key kF7{.scanCode = SCAN_F7};

class PostDialogs : public PopupFixture {
 protected:
  // PopupMenu answers EFI_NOT_READY while the stage is still TextScreen, so the tests start from a
  // stage at which it works.
  PostDialogs() { gPostStage = POST_STAGE::BootOptionsScanned; }

  // Also keeps what the dialog showed.
  template <typename Call>
  auto Answer(const Keys& keys, Call call) {
    // The script has to exist before the call, because the dialog does not return until its keys
    // have come. AllPressed then catches a dialog that ended too early, with keys left over. Each
    // call replaces shown, so after a loop it holds the first screen of the last case.
    KeyScript script(keys);
    const auto result = call();
    EXPECT_TRUE(script.AllPressed());
    shown = script.FirstScreen();
    return result;
  }

  // Looks at the screen kept by Answer, when the dialog was up. Shows below looks at the console
  // as it is now, which after a closed dialog is the caller's screen again.
  bool Showed(const std::u16string& text) const {
    return shown.find(Utf8(text)) != std::string::npos;
  }

  static bool Shows(std::u16string_view text) { return fake::TextConsole().Shows(text); }

  fake::TextDevice& console = fake::TextConsole();
  std::string shown;
};

TEST_F(PostDialogs, TheMessageBoxAnswersWithTheButtonChosen) {
  struct Case {
    MESSAGE_BOX_TYPE type;
    Keys keys;
    uint8_t result;
  };
  // Enter takes the first button until Right has moved on. Escape in the OkCancel box counts as
  // its second button, and the Ok box has no second button for Right to reach, so Enter still
  // gives the first.
  const Case cases[] = {
      {MESSAGE_BOX_TYPE::YesNo, {kEnter}, kFirstButton},
      {MESSAGE_BOX_TYPE::YesNo, {kRight, kEnter}, kSecondButton},
      {MESSAGE_BOX_TYPE::OkCancel, {kEscape}, kSecondButton},
      {MESSAGE_BOX_TYPE::Ok, {kRight, kEnter}, kFirstButton},
  };
  for (const Case& c : cases) {
    uint8_t result = kUntouched;
    const EFI_STATUS status = Answer(c.keys, [&] {
      return gPostServices.MessageBox(u"Disk", u"Use the new disk?", c.type, &result);
    });
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(result, c.result) << static_cast<int>(c.type);
  }
  // These rows belong to the last case, the Ok box. The text has 17 characters and a space on each
  // side, so 19 columns lie inside the frame; Ok leaves 17 of them over, 9 to its left and 8 to
  // its right.
  EXPECT_TRUE(Showed(u"│ Use the new disk? │"));
  EXPECT_TRUE(Showed(u"│         Ok        │"));
  // The caller goes on with the screen as it was.
  EXPECT_FALSE(Shows(u"Use the new disk?"));
}

TEST_F(PostDialogs, TheExtendedMessageBoxChecksItsArguments) {
  const EFI_STRING_ID buttons[5] = {IdOf(StringId::Ok), IdOf(StringId::Ok), IdOf(StringId::Ok),
                                    IdOf(StringId::Ok), IdOf(StringId::Ok)};
  const KEY_RECORD keys[1] = {{.scanCode = SCAN_F5}};
  struct Case {
    const char16_t* title;
    MESSAGE_BOX_TYPE type;
    const EFI_STRING_ID* buttons;
    uint16_t buttonCount;
    const KEY_RECORD* keys;
    uint16_t keyCount;
    EFI_STATUS status;
  };
  // A count without its array is invalid even for a type that brings its own buttons, and
  // CustomButtons needs an array. The last case has both of its arrays, so its five buttons are
  // answered with EFI_UNSUPPORTED and not with EFI_INVALID_PARAMETER.
  const Case cases[] = {
      {nullptr, MESSAGE_BOX_TYPE::Ok, nullptr, 0, nullptr, 0, EFI_INVALID_PARAMETER},
      {u"T", MESSAGE_BOX_TYPE::CustomButtons, nullptr, 0, nullptr, 0, EFI_INVALID_PARAMETER},
      {u"T", MESSAGE_BOX_TYPE::Ok, nullptr, 1, nullptr, 0, EFI_INVALID_PARAMETER},
      {u"T", MESSAGE_BOX_TYPE::Ok, nullptr, 0, nullptr, 1, EFI_INVALID_PARAMETER},
      {u"T", MESSAGE_BOX_TYPE::CustomButtons, buttons, 5, keys, 1, EFI_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gPostServices.MessageBoxEx(c.title, u"Text", nullptr, 0, c.type, c.buttons,
                                         c.buttonCount, c.keys, c.keyCount, nullptr, nullptr),
              c.status);
  }
}

TEST_F(PostDialogs, TheExtendedMessageBoxEndsAtAButtonOrAListedKey) {
  const EFI_STRING_ID buttons[] = {Text(u"Repair"), Text(u"Ignore")};
  // F5 counts only together with a Shift key, and the right one alone is enough, as shiftF5 shows.
  const KEY_RECORD keys[] = {{.scanCode = SCAN_F5, .shiftState = kEitherShift},
                             {.character = u'q'}};
  struct Case {
    MESSAGE_BOX_TYPE type;
    bool withKeys;
    Keys pressed;
    uint8_t choice;
    uint16_t scanCode;  // Of the key reported.
    char16_t character;
  };
  const Key shiftF5{.scanCode = SCAN_F5, .shiftState = EFI_RIGHT_SHIFT_PRESSED};
  // A key that is not listed is passed over when there is a list: plain F5 in the second case, the
  // letter a in the third. Without buttons and without a list, any key such as x closes the box
  // and nothing is reported. With a list but no buttons, F5 without Shift and Enter do nothing,
  // and Escape answers as the second button.
  const Case cases[] = {
      {MESSAGE_BOX_TYPE::CustomButtons, false, {kRight, kEnter}, 1, 0, 0},
      {MESSAGE_BOX_TYPE::CustomButtons, true, {kF5, shiftF5}, kUntouched, SCAN_F5, 0},
      {MESSAGE_BOX_TYPE::CustomButtons, true, Typed(u"aq"), kUntouched, 0, u'q'},
      {MESSAGE_BOX_TYPE::NoButtons, false, Typed(u"x"), kUntouched, 0, 0},
      {MESSAGE_BOX_TYPE::NoButtons, true, {kF5, kEnter, kEscape}, kSecondButton, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t choice = kUntouched;
    // Starts as zero, so the cases that expect 0 and 0 say that no key was reported, whichever way
    // the box ended.
    KEY_RECORD key{};
    const EFI_STATUS status = Answer(c.pressed, [&] {
      return gPostServices.MessageBoxEx(u"Drive", u"The drive needs repair", nullptr, 0, c.type,
                                        buttons, 2, c.withKeys ? keys : nullptr, c.withKeys ? 2 : 0,
                                        &choice, &key);
    });
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(choice, c.choice) << c.pressed.size();
    EXPECT_EQ(key.scanCode, c.scanCode);
    EXPECT_EQ(key.character, c.character);
  }
}

TEST_F(PostDialogs, TheExtendedMessageBoxTakesItsColoursAndItsLegendFromTheCaller) {
  std::u16string legend = u"Press any key";
  uint8_t attribute = 0;
  KeyScript script({kEscape});
  // The colour can be read only while the box is up, and the script's Escape closes it. The
  // script's own hook is therefore moved into this one and called after the reading. The script
  // must be made first, or there would be no hook to take over.
  fake::Keyboard().whenIdle = [&, press = std::move(fake::Keyboard().whenIdle)] {
    // A box five rows high and centred starts at row (gTextRows - 5) / 2, and two rows further
    // down is its middle. With 31 rows that is 13 + 2 = 15.
    attribute = AttributeAt(gTextColumns / 2, (gTextRows - 5) / 2 + 2);
    press();
  };
  gPostServices.MessageBoxEx(u"Error", u"Something failed", legend.data(), 4,
                             MESSAGE_BOX_TYPE::NoButtons, nullptr, 0, nullptr, 0, nullptr, nullptr);
  EXPECT_NE(script.FirstScreen().find("─ Press any key ─"), std::string::npos);
  EXPECT_NE(script.FirstScreen().find("│ Something failed │"), std::string::npos);
  EXPECT_EQ(attribute, EFI_TEXT_ATTR(EFI_WHITE, EFI_RED));
}

TEST_F(PostDialogs, ABoxThatCannotBeMadeIsOutOfResources) {
  // Allocations above 16 bytes now fail, which is too little for either kind of box. Both must
  // report that and not draw half a box.
  fake::gLargestPoolAllocation = 16;
  EXPECT_EQ(gPostServices.MessageBoxEx(u"T", u"Text", nullptr, 0, MESSAGE_BOX_TYPE::Ok, nullptr, 0,
                                       nullptr, 0, nullptr, nullptr),
            EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gPostServices.ShowTextBox(u"T", u"Text", 0, nullptr), EFI_OUT_OF_RESOURCES);
}

// A second box replaces the first while the first one's timer is still running. That timer runs
// out after one second, and if it closed whatever box was showing, the second would be gone at the
// two second check. The second box's own three seconds have passed at the check after four.
TEST_F(PostDialogs, ATextBoxTimerTakesAwayOnlyItsOwnBox) {
  EFI_EVENT first = nullptr;
  EFI_EVENT second = nullptr;
  ASSERT_EQ(gPostServices.ShowTextBox(u"First", u"Shown for a second", 1, &first), EFI_SUCCESS);
  EXPECT_TRUE(Shows(u"Shown for a second"));
  ASSERT_EQ(gPostServices.ShowTextBox(u"Second", u"Shown for three", 3, &second), EFI_SUCCESS);
  EXPECT_NE(first, second);
  EXPECT_FALSE(Shows(u"Shown for a second"));
  EXPECT_TRUE(Shows(u"Shown for three"));
  fake::AdvanceTime(2 * kSecond);
  EXPECT_TRUE(Shows(u"Shown for three"));
  fake::AdvanceTime(2 * kSecond);
  EXPECT_FALSE(Shows(u"Shown for three"));

  // Zero seconds means no timer, so there is no event to hand back and the pointer for it may be
  // null.
  ASSERT_EQ(gPostServices.ShowTextBox(u"Third", u"Stays", 0, nullptr), EFI_SUCCESS);
  fake::AdvanceTime(10 * kSecond);
  EXPECT_TRUE(Shows(u"Stays"));
}

TEST_F(PostDialogs, TheProgressDialogShowsItsValueAndNewTextsInPlaceOfItsTitle) {
  std::u16string legend = u"Do not switch off";
  void* dialog = nullptr;
  ASSERT_EQ(gPostServices.Dialog(DIALOG_OPERATION::Open, u"Updating", u"Erasing the flash",
                                 legend.data(), 0, &dialog, nullptr),
            EFI_SUCCESS);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(u"Updating"));
  EXPECT_TRUE(Shows(u"Erasing the flash"));
  EXPECT_TRUE(Shows(u"0%"));
  // The box keeps a legend of its own.
  legend.assign(legend.size(), u'x');

  // An update can report a key as well. The null title and legend leave those parts alone, while
  // the new text goes where the title stood: "Updating" disappears and the first text, "Erasing
  // the flash", stays.
  KEY_RECORD key{};
  const EFI_STATUS status = Answer({kF5}, [&] {
    return gPostServices.Dialog(DIALOG_OPERATION::Update, nullptr, u"Writing the flash", nullptr,
                                40, &dialog, &key);
  });
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(key.scanCode, SCAN_F5);
  EXPECT_FALSE(Shows(u"Updating"));
  EXPECT_TRUE(Shows(u"Writing the flash"));
  EXPECT_TRUE(Shows(u"Erasing the flash"));
  EXPECT_TRUE(Shows(u"40%"));
  EXPECT_TRUE(Shows(u"Do not switch off"));

  // An update needs a dialog to work on and refuses a null pointer, while an operation number that
  // the service does not know is accepted and does nothing.
  EXPECT_EQ(gPostServices.Dialog(DIALOG_OPERATION::Update, nullptr, nullptr, nullptr, 1, nullptr,
                                 nullptr),
            EFI_UNSUPPORTED);
  EXPECT_EQ(gPostServices.Dialog(static_cast<DIALOG_OPERATION>(9), nullptr, nullptr, nullptr, 0,
                                 nullptr, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(
      gPostServices.Dialog(DIALOG_OPERATION::Close, nullptr, nullptr, nullptr, 0, &dialog, nullptr),
      EFI_SUCCESS);
  // Close sets the caller's handle to null, so that it can't be used again by mistake.
  EXPECT_EQ(dialog, nullptr);
  EXPECT_FALSE(Shows(u"Updating"));
  // Not null, but not the handle of an open dialog either. The update must refuse it as it refuses
  // a missing one.
  void* stale = &legend;
  EXPECT_EQ(
      gPostServices.Dialog(DIALOG_OPERATION::Update, nullptr, nullptr, nullptr, 1, &stale, nullptr),
      EFI_UNSUPPORTED);
}

// Builds an item without a callback, so choosing it ends the menu. Tests that need a callback set
// it and its context afterwards.
POPUP_MENU_ITEM MenuItem(EFI_STRING_ID text, POPUP_ITEM_KIND kind = POPUP_ITEM_KIND::Ordinary,
                         uint16_t hotKey = 0) {
  return {.text = text, .hotKeyScanCode = hotKey, .kind = kind};
}

// The answer is an index into the caller's array, not the row on the screen. The cursor can rest
// on items 1 and 2 alone: 0 and 5 are hidden, 3 has no text and 4 is unselectable. A hidden item
// can still be chosen by its hot key.
TEST_F(PostDialogs, ThePopupMenuAnswersWithTheCallersIndexOfTheItemChosen) {
  // The hidden item comes first in the caller's array, and is shown by no one.
  POPUP_MENU_ITEM items[] = {MenuItem(Text(u"Quiet"), POPUP_ITEM_KIND::Hidden, SCAN_F7),
                             MenuItem(Text(u"Continue")),
                             MenuItem(Text(u"Setup")),
                             MenuItem(0),
                             MenuItem(Text(u"Greyed"), POPUP_ITEM_KIND::Unselectable),
                             MenuItem(kHiddenPopupItemText, POPUP_ITEM_KIND::Ordinary, SCAN_F5)};
  struct Case {
    Keys keys;
    EFI_STATUS status;
    uint16_t selection;
  };
  // Each case starts on item 1. Down goes to 2, and a second Down wraps round past 3, 4, 5 and 0
  // to 1 again; Up from 1 wraps to 2. F7 and F5 answer with the hidden items 0 and 5. The letter x
  // is ignored, and Escape aborts with the selection still 1.
  const Case cases[] = {
      {{kEnter}, EFI_SUCCESS, 1},
      {{kDown, kEnter}, EFI_SUCCESS, 2},
      {{kDown, kDown, kEnter}, EFI_SUCCESS, 1},
      {{kUp, kEnter}, EFI_SUCCESS, 2},
      {{kF7}, EFI_SUCCESS, 0},
      {{kF5}, EFI_SUCCESS, 5},
      {Typed(u"x") + Keys{kEscape}, EFI_ABORTED, 1},
  };
  const std::string before = WholeScreen();
  for (const Case& c : cases) {
    uint16_t selection = 1;
    const EFI_STATUS status = Answer(c.keys, [&] {
      return gPostServices.PopupMenu(gOwnHiiHandle, Text(u"Start"), 0, items, std::size(items),
                                     &selection);
    });
    EXPECT_EQ(status, c.status) << c.keys.size();
    EXPECT_EQ(selection, c.selection) << c.keys.size();
    // The menu has to put back what it covered, whichever way it was closed.
    EXPECT_EQ(WholeScreen(), before);
  }
  // The menu writes to the caller's array: an item with the text kHiddenPopupItemText is turned
  // from Ordinary into Hidden. From the second case on, the item is passed in that way.
  EXPECT_EQ(items[5].kind, POPUP_ITEM_KIND::Hidden);
}

// An item of the kind HiddenAbortKey takes over the role of Escape. Escape is consumed without
// effect, Down moves to item 1, and F6 aborts. The selection reported is the item the cursor was
// on, 1, and not the index of the abort key's item, 2.
TEST_F(PostDialogs, AnAbortKeyEndsTheMenuAndEscapeDoesNot) {
  POPUP_MENU_ITEM items[] = {MenuItem(Text(u"One")), MenuItem(Text(u"Two")),
                             MenuItem(Text(u"Leave"), POPUP_ITEM_KIND::HiddenAbortKey, SCAN_F6)};
  uint16_t selection = 0;
  EXPECT_EQ(Answer({kEscape, kDown, kF6},
                   [&] { return gPostServices.PopupMenu(nullptr, 0, 0, items, 3, &selection); }),
            EFI_ABORTED);
  EXPECT_EQ(selection, 1);
}

// Hidden items have hot keys but give the cursor no place, so a menu made of them alone is
// refused, whatever keys it offers.
TEST_F(PostDialogs, AMenuWithoutAnItemToRestOnIsRefused) {
  POPUP_MENU_ITEM items[] = {MenuItem(Text(u"Hidden"), POPUP_ITEM_KIND::Hidden, SCAN_F6),
                             MenuItem(Text(u"Leave"), POPUP_ITEM_KIND::HiddenAbortKey, SCAN_F7)};
  uint16_t selection = 0;
  EXPECT_EQ(gPostServices.PopupMenu(nullptr, 0, 0, items, 2, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(gPostServices.PopupMenu(nullptr, 0, 0, nullptr, 2, &selection), EFI_INVALID_PARAMETER);
  // The call that was just refused as EFI_UNSUPPORTED now gives EFI_NOT_READY, which shows that
  // the stage is looked at before the items.
  gPostStage = POST_STAGE::TextScreen;
  EXPECT_EQ(gPostServices.PopupMenu(nullptr, 0, 0, items, 2, &selection), EFI_NOT_READY);
}

// An item's callback greys the item below it, once.
void EFIAPI GreyTheNextItem(void* context, void*, uint16_t* selection, void*) {
  auto* items = static_cast<POPUP_MENU_ITEM*>(context);
  // The context is the whole array and selection the index of the item chosen, so an item with
  // this callback must have another one after it.
  items[*selection + 1].kind = POPUP_ITEM_KIND::Unselectable;
  items[*selection].callback = nullptr;
}

// The menu must read the caller's items again after a callback. If it went by what it knew when it
// opened, Down would stop at item 1 and the answer would be 1, not 2.
TEST_F(PostDialogs, TheMenuFollowsItemsThatACallbackChanged) {
  POPUP_MENU_ITEM items[] = {MenuItem(Text(u"Lock")), MenuItem(Text(u"Locked")),
                             MenuItem(Text(u"Last"))};
  items[0].callback = GreyTheNextItem;
  items[0].context = items;
  uint16_t selection = 0;
  // The first Enter runs the callback; the menu stays, and Down steps over the greyed item.
  EXPECT_EQ(Answer({kEnter, kDown, kEnter},
                   [&] { return gPostServices.PopupMenu(nullptr, 0, 0, items, 3, &selection); }),
            EFI_SUCCESS);
  EXPECT_EQ(selection, 2);
}

// Carries state between the test and its callback, which gets it through the item's context and
// counts its own calls in it.
struct RetitledMenu {
  EFI_STRING_ID title;
  int choices = 0;
  std::string screen;
};

// The first choice gives the menu's title another text; the second sees what the menu shows then.
void EFIAPI RetitleTheMenu(void* context, void*, uint16_t*, void*) {
  auto& menu = *static_cast<RetitledMenu*>(context);
  if (menu.choices++ == 0) {
    // The string identifier stays the same and only its text changes, so the menu has to look the
    // title up again to notice.
    PutStringAllLanguages(gOwnHiiHandle, menu.title, u"Afterwards");
  } else {
    // The first choice is too early to look, since the menu draws again only after the callback
    // has returned.
    menu.screen = WholeScreen();
  }
}

TEST_F(PostDialogs, TheMenuShowsTheTitleThatACallbackGaveIt) {
  RetitledMenu menu{Text(u"Beforehand")};
  POPUP_MENU_ITEM items[] = {MenuItem(Text(u"Rename"))};
  items[0].callback = RetitleTheMenu;
  items[0].context = &menu;
  uint16_t selection = 0;
  const auto open = [&] {
    // The title belongs to gOwnHiiHandle, and the menu finds it although it is given a null
    // handle. The edit box, in contrast, refuses a null handle.
    return gPostServices.PopupMenu(nullptr, menu.title, 0, items, 1, &selection);
  };
  // The item has a callback, so neither Enter closes the menu and it takes Escape to end it. The
  // script's first screen still has the old title; the new one is in the screen that the callback
  // kept.
  EXPECT_EQ(Answer({kEnter, kEnter, kEscape}, open), EFI_ABORTED);
  EXPECT_TRUE(Showed(u"Beforehand"));
  EXPECT_NE(menu.screen.find("Afterwards"), std::string::npos);
  EXPECT_EQ(menu.screen.find("Beforehand"), std::string::npos);
}

// A field that takes only what its class allows, and the caller's check.
BOOLEAN EFIAPI OnlyX(uint16_t, char16_t character, const char16_t*) {
  return character == u'x';
}

// OnlyX is passed in every case, but the results show that the class Checked alone asks it: the
// other classes take characters it would reject. A refused character is dropped and typing goes
// on, so "1a2!#3 " leaves "123".
TEST_F(PostDialogs, TheEditBoxTakesOnlyWhatEachFieldsClassAllows) {
  struct Case {
    EDIT_CHARACTER_CLASS characterClass;
    std::u16string_view typed;
    std::u16string_view text;
  };
  const Case cases[] = {
      {EDIT_CHARACTER_CLASS::Digits, u"1a2!#3 ", u"123"},
      {EDIT_CHARACTER_CLASS::Letters, u"a1B#z", u"aBz"},
      {EDIT_CHARACTER_CLASS::LettersAndDigits, u"a1!_ Z", u"a1Z"},
      {EDIT_CHARACTER_CLASS::Checked, u"axyx!", u"xx"},
      {EDIT_CHARACTER_CLASS::Any, u"a!# é", u"a!# é"},
  };
  for (const Case& c : cases) {
    // A field of eight characters needs room for nine, because the text is written back with its
    // terminator.
    char16_t text[9] = u"";
    POPUP_EDIT_ITEM item{Text(u"Field"), 8, c.characterClass, false, text};
    const EFI_STATUS status = Answer(Typed(c.typed) + Keys{kEnter}, [&] {
      return gPostServices.PopupEdit(gOwnHiiHandle, Text(u"Title"), &item, 1, OnlyX);
    });
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(std::u16string_view(text), c.text);
  }
}

// Typing changes the box's own copies, and the caller's buffers are written only when the box is
// accepted. Escape after changes to both fields therefore leaves "Ann" and the empty PIN.
TEST_F(PostDialogs, TheEditBoxMovesBetweenItsFieldsAndAcceptsOnTheLast) {
  char16_t name[11] = u"Ann";
  char16_t pin[5] = u"";
  POPUP_EDIT_ITEM items[] = {
      {Text(u"Name"), 10, EDIT_CHARACTER_CLASS::Letters, false, name},
      {Text(u"PIN code"), 4, EDIT_CHARACTER_CLASS::Digits, true, pin},
  };
  const std::string before = WholeScreen();
  const auto edit = [&](const Keys& keys) {
    return Answer(keys, [&] {
      return gPostServices.PopupEdit(gOwnHiiHandle, Text(u"Owner"), items, 2, nullptr);
    });
  };
  // Escape leaves the texts as they were.
  EXPECT_EQ(edit(Typed(u"e") + Keys{kTab} + Typed(u"12") + Keys{kEscape}), EFI_ABORTED);
  EXPECT_EQ(std::u16string_view(name), u"Ann");
  EXPECT_EQ(std::u16string_view(pin), u"");
  EXPECT_EQ(WholeScreen(), before);

  // The e makes "Anne", and Enter on a field that is not the last moves on. The PIN field takes
  // four characters, so the 5 is dropped. Up returns to the name, Backspace makes it "Ann" again,
  // and Enter on the last field accepts both.
  KeyScript script(Typed(u"e") + Keys{kEnter} + Typed(u"12345") +
                   Keys{kUp, kBackspace, kDown, kEnter});
  std::vector<std::string> shown;
  // Keeps the screen at the first idle moment, before the script has pressed anything, so the
  // picture below has the texts the box was opened with.
  fake::Keyboard().whenIdle = [&, press = std::move(fake::Keyboard().whenIdle)] {
    if (shown.empty() && fake::Keyboard().waiting.empty()) shown.push_back(WholeScreen());
    press();
  };
  EXPECT_EQ(gPostServices.PopupEdit(gOwnHiiHandle, Text(u"Owner"), items, 2, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(name), u"Ann");
  EXPECT_EQ(std::u16string_view(pin), u"1234");
  ASSERT_FALSE(shown.empty());
  // The labels are aligned at their right ends and each field is as wide as its maximum length.
  // Inside the frame that makes 3 columns of margin, 8 for "PIN code", 2 of gap, 10 and two
  // brackets for the name, and 3 of margin: 28. The title leaves 23 over, 11 on the left and 12 on
  // the right.
  EXPECT_NE(shown[0].find("┌────────────────────────────┐\n"
                          "                                   │           Owner            │\n"
                          "                                   ├────────────────────────────┤\n"
                          "                                   │       Name  [Ann       ]   │\n"
                          "                                   │   PIN code  [    ]         │\n"
                          "                                   └────────────────────────────┘\n"),
            std::string::npos)
      << shown[0];
}

TEST_F(PostDialogs, AnEditBoxWiderThanTheScreenIsRefusedUnseen) {
  char16_t text[201] = u"";
  POPUP_EDIT_ITEM item{Text(u"Field"), 200, EDIT_CHARACTER_CLASS::Any, false, text};
  const std::string before = WholeScreen();
  EXPECT_EQ(gPostServices.PopupEdit(gOwnHiiHandle, Text(u"Title"), &item, 1, nullptr),
            EFI_UNSUPPORTED);
  EXPECT_EQ(WholeScreen(), before);
  // A field that can hold nothing is the caller's mistake, unlike one that is merely too wide for
  // this screen.
  item.maximumLength = 0;
  EXPECT_EQ(gPostServices.PopupEdit(gOwnHiiHandle, Text(u"Title"), &item, 1, nullptr),
            EFI_INVALID_PARAMETER);
  // The length is still zero here, yet the answer is not EFI_INVALID_PARAMETER: the handle is
  // checked before the items.
  EXPECT_EQ(gPostServices.PopupEdit(nullptr, Text(u"Title"), &item, 1, nullptr), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace qx
