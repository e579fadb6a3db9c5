// A boot-flow row with a message: the box on the text screen and the timer that takes it away.
#include "core/boot/boot_flow_message.h"

#include "core/console/graphics_screen.h"
#include "runtime/services.h"
#include "tests/host/forms/popup_fixture.h"

namespace qx {
namespace {

// One second in the unit that the fake clock counts.
constexpr uint64_t kSecond = 1'000'000;

class BootFlowMessage : public PopupFixture {
 protected:
  // Starting in graphics mode makes the switch to text visible to the tests.
  BootFlowMessage() {
    fake::ConsoleControl().mode = EfiConsoleControlScreenGraphics;
    gConsoleControl = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  }
  ~BootFlowMessage() override {
    // The box and the console pointer are globals that outlive the test, so both are cleared here
    // to give the next test a fresh start.
    gBootFlowMessageBox = {};
    gConsoleControl = nullptr;
  }

  static bool Shows(std::u16string_view text) { return fake::TextConsole().Shows(text); }
};

TEST_F(BootFlowMessage, TheMessageStaysForItsSecondsOrUntilAnotherScreen) {
  struct Case {
    uint16_t seconds;
    bool stopWaiting;
    EFI_STATUS status;
    bool shownLater;  // Still shown a second after its time.
  };
  // Zero seconds means no time limit: the message stays until something else removes it.
  // stopWaiting changes the returned status but not the message.
  const Case cases[] = {
      {3, false, EFI_SUCCESS, false},
      {3, true, EFI_NOT_STARTED, false},
      {0, false, EFI_SUCCESS, true},
  };
  const EFI_STRING_ID text = Text(u"Checking the drives");
  for (const Case& c : cases) {
    // The Normal row comes first, so the right row has to be found by its code and not by its
    // place.
    const BOOT_FLOW_ROW table[] = {
        {.code = BootFlow::Normal},
        {.code = BootFlow::FirstBoot,
         .message = BOOT_FLOW_ROW::Message{text, c.seconds},
         .stopWaiting = c.stopWaiting},
    };
    WriteBootFlow(BootFlow::FirstBoot);
    // The case before has left the console in text mode.
    fake::ConsoleControl().mode = EfiConsoleControlScreenGraphics;
    EXPECT_EQ(ApplyBootFlowBeforeWait(table), c.status);
    EXPECT_EQ(fake::ConsoleControl().mode, EfiConsoleControlScreenText);
    EXPECT_TRUE(Shows(u"Checking the drives")) << c.seconds;
    EXPECT_EQ(gBootFlowMessageBox.box->Buttons(), MESSAGE_BOX_TYPE::NoButtons);

    // For 3 seconds this checks at 2 and then at 4 seconds; for no limit, at 60 and 62.
    fake::AdvanceTime((c.seconds ? c.seconds - 1 : 60) * kSecond);
    EXPECT_TRUE(Shows(u"Checking the drives")) << c.seconds;
    fake::AdvanceTime(2 * kSecond);
    EXPECT_EQ(Shows(u"Checking the drives"), c.shownLater) << c.seconds;
    EXPECT_EQ(gBootFlowMessageBox.box != nullptr, c.shownLater);
    gBootFlowMessageBox = {};
  }
}

TEST_F(BootFlowMessage, AnEarlierMessagesTimerLeavesALaterMessageAlone) {
  // The first message would end at 1 second but is replaced at half a second. The check at 1.5
  // seconds comes after its timer would have fired; the second message runs out at 3.5, before the
  // last check at 4.5.
  ShowBootFlowMessage({Text(u"First"), 1});
  fake::AdvanceTime(kSecond / 2);
  ShowBootFlowMessage({Text(u"Second"), 3});
  EXPECT_FALSE(Shows(u"First"));
  fake::AdvanceTime(kSecond);
  EXPECT_TRUE(Shows(u"Second"));
  fake::AdvanceTime(3 * kSecond);
  EXPECT_FALSE(Shows(u"Second"));
}

TEST_F(BootFlowMessage, ARowWithoutAMessageLeavesTheScreenAsItWas) {
  const BOOT_FLOW_ROW table[] = {{.code = BootFlow::NoWait, .stopWaiting = true}};
  WriteBootFlow(BootFlow::NoWait);
  // The row's stopWaiting still counts without a message.
  EXPECT_EQ(ApplyBootFlowBeforeWait(table), EFI_NOT_STARTED);
  EXPECT_EQ(fake::ConsoleControl().mode, EfiConsoleControlScreenGraphics);
  EXPECT_EQ(gBootFlowMessageBox.box, nullptr);
}

}  // namespace
}  // namespace qx
