#include "forms/popups/message_box.h"

#include "core/post/post_state.h"
#include "tests/host/forms/popup_fixture.h"

namespace qx {
namespace {

using Rows = std::vector<std::string>;

constexpr uint8_t kYesNo = static_cast<uint8_t>(MESSAGE_BOX_TYPE::YesNo);
constexpr uint8_t kSelected = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK);
constexpr uint8_t kWhiteOnBlue = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);

class MessageBox : public PopupFixture {
 protected:
  // The box as it stands on the screen; its shadow has only colour.
  static Rows Shown(const UI_MESSAGE_BOX& box) {
    return ScreenText({box.Column(), box.Row(), box.Width(), box.Height()});
  }

  static PoolObject<UI_MESSAGE_BOX> MakeBox(std::u16string_view title, std::u16string_view text,
                                            uint8_t type) {
    auto box = NewPoolObject<UI_MESSAGE_BOX>();
    const MESSAGE_BOX_RECORD record{Text(std::u16string(title)), gOwnHiiHandle,
                                    Text(std::u16string(text))};
    EXPECT_EQ(box->Initialize(record), EFI_SUCCESS);
    box->SetType(type);
    return box;
  }

  static uint8_t Run(UI_MESSAGE_BOX& box, const Keys& keys) {
    KeyScript script(keys);
    UI_INPUT_ACTION source;
    const uint8_t choice = RunMessageBox(box, source);
    EXPECT_TRUE(script.AllPressed());
    return choice;
  }
};

TEST_F(MessageBox, AQuestionIsFramedUnderItsTitleWithTheSelectedButtonLit) {
  auto box = MakeBox(u"Question", u"Shall we go on?\r\nThe second line", kYesNo);
  box->Draw();
  EXPECT_EQ(Shown(*box), (Rows{
                             "┌──── Question ───┐",
                             "│                 │",
                             "│ Shall we go on? │",
                             "│ The second line │",
                             "│                 │",
                             "├─────────────────┤",
                             "│   Yes   No      │",
                             "└─────────────────┘",
                         }));
  EXPECT_EQ(box->Column(), (gTextColumns - box->Width()) / 2);
  EXPECT_EQ(box->Row(), (gTextRows - box->Height()) / 2);
  const size_t buttons = box->Row() + 6;
  EXPECT_EQ(AttributeAt(box->Column() + 4, buttons), kSelected);
  EXPECT_EQ(AttributeAt(box->Column() + 10, buttons), kWhiteOnBlue);
  // The shadow falls two columns to the right and one row down.
  EXPECT_EQ(AttributeAt(box->Column() + box->Width() + 1, box->Row() + box->Height()), 0);
  // The console shows what was drawn.
  EXPECT_TRUE(fake::TextConsole().Shows(u"│ Shall we go on? │"));
}

TEST_F(MessageBox, KeysChooseTheButtons) {
  struct Case {
    MESSAGE_BOX_TYPE type;
    Keys keys;
    uint8_t choice;
  };
  const Case cases[] = {
      {MESSAGE_BOX_TYPE::YesNo, {kEnter}, kFirstButton},
      {MESSAGE_BOX_TYPE::YesNo, {kRight, kEnter}, kSecondButton},
      {MESSAGE_BOX_TYPE::YesNo, {kRight, kRight, kLeft, kEnter}, kFirstButton},
      {MESSAGE_BOX_TYPE::YesNo, {kEscape}, kSecondButton},
      {MESSAGE_BOX_TYPE::OkCancel, {kRight, kEnter}, kSecondButton},
      {MESSAGE_BOX_TYPE::Ok, {kRight, kLeft, kRight, kEnter}, kFirstButton},
      {MESSAGE_BOX_TYPE::Ok, Typed(u"a ") + Keys{kEscape}, kSecondButton},
      // Without buttons only Escape closes it.
      {MESSAGE_BOX_TYPE::NoButtons, {kEnter, kRight, kEnter, kEscape}, kSecondButton},
  };
  const MESSAGE_BOX_RECORD record{Text(u"Question"), gOwnHiiHandle, Text(u"Shall we?")};
  for (const Case& c : cases) {
    KeyScript script(c.keys);
    EXPECT_EQ(ShowQueryMessageBox(record, static_cast<uint8_t>(c.type)), c.choice)
        << static_cast<int>(c.type) << " after " << c.keys.size() << " keys";
    EXPECT_TRUE(script.AllPressed());
  }
}

TEST_F(MessageBox, CustomButtonsShareTheRowAndTheArrowsStopAtItsEnds) {
  const EFI_STRING_ID labels[] = {Text(u"Retry"), Text(u"Skip"), Text(u"Stop")};
  auto box = NewPoolObject<UI_MESSAGE_BOX>();
  box->SetCustomButtons({std::begin(labels), std::end(labels)});
  ASSERT_EQ(box->Initialize({Text(u"Disk"), gOwnHiiHandle, Text(u"The disk is not ready yet.")}),
            EFI_SUCCESS);
  box->SetType(static_cast<uint8_t>(MESSAGE_BOX_TYPE::CustomButtons));
  box->Draw();
  EXPECT_EQ(Shown(*box)[box->Height() - 2], "│ Retry      Skip      Stop  │");
  EXPECT_EQ(Run(*box, {kRight, kRight, kRight, kEnter}), 2);
  EXPECT_EQ(Run(*box, {kLeft, kLeft, kLeft, kLeft, kRight, kEnter}), 1);
}

TEST_F(MessageBox, TheProgressBarFillsInEvenSteps) {
  auto box = MakeBox(u"Flashing", std::u16string(60, u'x'), 0);
  box->SetLegend(u"Do not switch off");
  box->SetType(static_cast<uint8_t>(MESSAGE_BOX_TYPE::Progress));
  ASSERT_EQ(box->Width(), 45);
  const auto bar = [&](uint64_t percent) {
    box->SetProgress(percent);
    box->Draw();
    const Rows rows = Shown(*box);
    const std::string& row = rows[rows.size() - 2];
    size_t cells = 0;
    for (size_t at = row.find("█"); at != row.npos; at = row.find("█", at + 1)) ++cells;
    return std::pair{cells, rows};
  };
  EXPECT_EQ(bar(0).first, 0u);
  EXPECT_EQ(bar(1).first, 1u);
  EXPECT_EQ(bar(50).first, 17u);
  EXPECT_EQ(bar(99).first, 33u);
  const auto [cells, rows] = bar(250);
  EXPECT_EQ(cells, 43u);
  EXPECT_NE(rows[rows.size() - 3].find("100%"), std::string::npos);
  EXPECT_NE(rows.back().find("Do not switch off"), std::string::npos);
}

TEST_F(MessageBox, TooMuchTextIsCutToTheScreen) {
  // Wide characters in the title, and more lines than the screen has.
  std::u16string lines;
  for (int i = 0; i < 60; ++i) lines += u"A line of the message\r\n";
  auto box = MakeBox(std::u16string(30, u'漢'), lines, kYesNo);
  box->Draw();
  ASSERT_EQ(box->Width(), 45);
  ASSERT_LE(box->Row() + box->Height(), gTextRows - 1);
  const Rows rows = Shown(*box);
  EXPECT_EQ(rows.front(), "┌ " + Utf8(std::u16string(19, u'漢')) + "... ┐");
  EXPECT_NE(rows[rows.size() - 2].find("Yes"), std::string::npos);
  EXPECT_EQ(rows.back(), Utf8(u"└" + std::u16string(43, u'─') + u"┘"));
}

TEST_F(MessageBox, ALegendOnTheBorderIsCutWithDots) {
  auto box = NewPoolObject<UI_MESSAGE_BOX>();
  box->SetLegend(std::u16string(20, u'語') + u"tail");
  ASSERT_EQ(box->Initialize({0, gOwnHiiHandle, Text(u"Wait")}), EFI_SUCCESS);
  box->SetType(0);
  box->Draw();
  ASSERT_EQ(box->Width(), 45);
  EXPECT_EQ(Shown(*box).back(), "└ " + Utf8(std::u16string(19, u'語')) + "... ┘");
}

TEST_F(MessageBox, TheScreenComesBackWhileTheFrontEndRuns) {
  DrawStringAt(40, 15, u"behind the box", 0);
  {
    const ScopedPostStage stage(POST_STAGE::GraphicalSetup);
    auto box = MakeBox(u"Notice", u"Something happened that covers the middle", 1);
    box->Draw();
    EXPECT_EQ(ScreenText({40, 15, 14, 1})[0].find("behind"), std::string::npos);
  }
  EXPECT_EQ(ScreenText({40, 15, 14, 1})[0], "behind the box");
}

}  // namespace
}  // namespace qx
