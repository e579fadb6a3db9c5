#include "core/post/post_dialogs.h"

#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "runtime/key_action.h"
#include "tests/host/forms/popup_fixture.h"

namespace qx {
namespace {

constexpr uint64_t kSecond = 1'000'000;
constexpr uint8_t kUntouched = 0x77;
constexpr Key kF5{.scanCode = SCAN_F5};
constexpr Key kF6{.scanCode = SCAN_F6};
constexpr Key kF7{.scanCode = SCAN_F7};

class PostDialogs : public PopupFixture {
 protected:
  PostDialogs() { gPostStage = POST_STAGE::BootOptionsScanned; }

  template <typename Call>
  static auto Answer(const Keys& keys, Call call) {
    KeyScript script(keys);
    const auto result = call();
    EXPECT_TRUE(script.AllPressed());
    return result;
  }

  static bool Shows(std::u16string_view text) { return fake::TextConsole().Shows(text); }

  fake::TextDevice& console = fake::TextConsole();
};

TEST_F(PostDialogs, TheMessageBoxAnswersWithTheButtonChosen) {
  struct Case {
    MESSAGE_BOX_TYPE type;
    Keys keys;
    uint8_t result;
  };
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
  EXPECT_TRUE(Shows(u"│ Use the new disk? │"));
  EXPECT_TRUE(Shows(u"│         Ok        │"));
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
  const Case cases[] = {
      {MESSAGE_BOX_TYPE::CustomButtons, false, {kRight, kEnter}, 1, 0, 0},
      {MESSAGE_BOX_TYPE::CustomButtons, true, {kF5, shiftF5}, kUntouched, SCAN_F5, 0},
      {MESSAGE_BOX_TYPE::CustomButtons, true, Typed(u"aq"), kUntouched, 0, u'q'},
      {MESSAGE_BOX_TYPE::NoButtons, false, Typed(u"x"), kUntouched, 0, 0},
      {MESSAGE_BOX_TYPE::NoButtons, true, {kF5, kEnter, kEscape}, kSecondButton, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t choice = kUntouched;
    KEY_RECORD key{};
    const EFI_STATUS status = Answer(c.pressed, [&] {
      return gPostServices.MessageBoxEx(u"Drive", u"The drive needs repair", nullptr, 0, c.type,
                                        buttons, 2, c.withKeys ? keys : nullptr,
                                        c.withKeys ? 2 : 0, &choice, &key);
    });
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(choice, c.choice) << c.pressed.size();
    EXPECT_EQ(key.scanCode, c.scanCode);
    EXPECT_EQ(key.character, c.character);
  }
}

TEST_F(PostDialogs, TheExtendedMessageBoxTakesItsColoursAndItsLegendFromTheCaller) {
  std::u16string legend = u"Press any key";
  KeyScript script({kEscape});
  gPostServices.MessageBoxEx(u"Error", u"Something failed", legend.data(), 4,
                             MESSAGE_BOX_TYPE::NoButtons, nullptr, 0, nullptr, 0, nullptr, nullptr);
  EXPECT_TRUE(Shows(u"─ Press any key ─"));
  EXPECT_TRUE(Shows(u"│ Something failed │"));
  const size_t row = (gTextRows - 5) / 2 + 2;
  EXPECT_EQ(AttributeAt(gTextColumns / 2, row), EFI_TEXT_ATTR(EFI_WHITE, EFI_RED));
}

TEST_F(PostDialogs, ABoxThatCannotBeMadeIsOutOfResources) {
  fake::gLargestPoolAllocation = 16;
  EXPECT_EQ(gPostServices.MessageBoxEx(u"T", u"Text", nullptr, 0, MESSAGE_BOX_TYPE::Ok, nullptr,
                                       0, nullptr, 0, nullptr, nullptr),
            EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gPostServices.ShowTextBox(u"T", u"Text", 0, nullptr), EFI_OUT_OF_RESOURCES);
}

TEST_F(PostDialogs, ATextBoxTimerTakesAwayOnlyItsOwnBox) {
  // While the front end runs, a box that goes puts the screen back.
  gPostStage = POST_STAGE::GraphicalSetup;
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

  ASSERT_EQ(gPostServices.ShowTextBox(u"Third", u"Stays", 0, nullptr), EFI_SUCCESS);
  fake::AdvanceTime(10 * kSecond);
  EXPECT_TRUE(Shows(u"Stays"));
}

TEST_F(PostDialogs, TheProgressDialogShowsItsValueAndNewTextsUnderItsTitle) {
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

  KEY_RECORD key{};
  const EFI_STATUS status = Answer({kF5}, [&] {
    return gPostServices.Dialog(DIALOG_OPERATION::Update, nullptr, u"Writing the flash", nullptr,
                                40, &dialog, &key);
  });
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(key.scanCode, SCAN_F5);
  EXPECT_TRUE(Shows(u"Updating"));
  EXPECT_TRUE(Shows(u"Writing the flash"));
  EXPECT_FALSE(Shows(u"Erasing"));
  EXPECT_TRUE(Shows(u"40%"));
  EXPECT_TRUE(Shows(u"Do not switch off"));

  EXPECT_EQ(gPostServices.Dialog(DIALOG_OPERATION::Update, nullptr, nullptr, nullptr, 1, nullptr,
                                 nullptr),
            EFI_UNSUPPORTED);
  EXPECT_EQ(gPostServices.Dialog(static_cast<DIALOG_OPERATION>(9), nullptr, nullptr, nullptr, 0,
                                 nullptr, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(gPostServices.Dialog(DIALOG_OPERATION::Close, nullptr, nullptr, nullptr, 0, &dialog,
                                 nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(dialog, nullptr);
  void* stale = &legend;
  EXPECT_EQ(gPostServices.Dialog(DIALOG_OPERATION::Update, nullptr, nullptr, nullptr, 1, &stale,
                                 nullptr),
            EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace qx
