/*
 * Runs the whole boot flow on a fake machine and compares the order of what it started with an
 * expected story. The front end and the image loader are replaced by recorders that call Tell, and
 * a failing boot option makes the flow go on to the next. The flow normally runs for ever, so a
 * test ends when the machine is halted, which Run sees as an exception. Time passes only as the
 * flow waits for keys or a test moves it, so waits of hours cost nothing and can be checked to the
 * second. Variables, access level and keys have to be set before Run.
 */
#include "core/post/post_flow.h"

#include "core/passwords/password_record.h"
#include "core/post/front_end.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "runtime/load_option.h"
#include "runtime/text.h"
#include "tests/host/core/power_on_fixture.h"
#include "tests/host/forms/popup_fixture.h"
#include "uefi/board/cmos_failure.h"

namespace qx {
namespace {

using Story = std::vector<std::string>;

constexpr uint64_t kSecond = 1'000'000;
constexpr size_t kLongestStory = 4;

// What ran, in order: "setup", "menu", or the number of a boot option.
Story gStory;

// The flow never ends by itself, so the machine is stopped once enough has been seen.
void Tell(const std::string& event) {
  // The event is stored before the halt, so the one that fills the story is still part of it.
  gStory.push_back(event);
  if (gStory.size() == kLongestStory) fake::HaltMachine();
}

class PostFlow : public PowerOnFixture {
 protected:
  PostFlow() {
    gFrontEnd.startGraphicalSetup = [] {
      // While setup or the boot menu has the screen, the text services must refuse new lines.
      EXPECT_EQ(gPostServices.AddPostLine(u"Not now"), EFI_UNSUPPORTED);
      // One entry of the front end serves both setup and the boot menu, and the stage is what
      // tells them apart.
      Tell(gPostStage == POST_STAGE::BootMenu ? "menu" : "setup");
      return EFI_SUCCESS;
    };
    // Any path loads. The image learns which option it is from the variable BootCurrent, so the
    // flow must have written that before the start. Number 9 halts the machine as a system that
    // took over; the others return an error.
    fake::gImageLoader = [](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
      return fake::ImageEntry([](EFI_HANDLE) {
        const uint16_t number = ReadOptionOrder(kBootCurrentVariable).at(0);
        Tell(std::to_string(number));
        if (number == kSystemThatStarts) fake::HaltMachine();
        return EFI_LOAD_ERROR;
      });
    };
    // Ten idle polls make a second. The clock stands still while the flow polls at a raised TPL.
    keyboard.whenIdle = [] {
      if (fake::CurrentTpl() == TPL_APPLICATION) fake::AdvanceTime(kSecond / 10);
    };
    SetTimeout(0);
  }

  static void SetTimeout(uint16_t seconds) { fake::Plant(kTimeoutVariable, BytesOf(seconds)); }

  static void PlantOptions(const OptionOrder& order, std::optional<uint16_t> inactive = {}) {
    for (const uint16_t number : order) {
      // An inactive option is still written and still listed in the boot order; it only lacks the
      // active attribute. Without a number given, the comparison is false for each option and all
      // are active.
      const LoadOption option{number == inactive ? 0 : LOAD_OPTION_ACTIVE, u"System",
                              BuildFileDevicePath(nullptr, u"\\loader.efi")};
      fake::Plant({OptionVariableName(kBootOptionPrefix, number).c_str(), EFI_GLOBAL_VARIABLE},
                  SerializeLoadOption(option));
    }
    WriteOptionOrder(kBootOrderVariable, order);
  }

  void PressAfter(uint64_t seconds, uint16_t scanCode) {
    fake::After(seconds * kSecond, [=, this] { keyboard.Press(scanCode); });
  }

  Story Run() {
    BringUpConsole(LogoMode::OriginalSize);
    try {
      status = PostServicesRunBootFlow();
      // Reached only when the flow comes back by itself. After a halt the story lacks this entry
      // and status keeps its initial value.
      gStory.push_back("returned");
    } catch (fake::Halted) {
    }
    return gStory;
  }

  static uint64_t SecondsPassed() { return fake::MicrosecondsSincePowerOn() / kSecond; }

  static constexpr uint16_t kSystemThatStarts = 9;
  EFI_STATUS status = EFI_SUCCESS;
};

// The one-time option 1 runs first and its variable is deleted. Then the order 2, 3, 1 is followed
// without the inactive 3, and setup comes when nothing is left. With a timeout of zero no time
// passes.
TEST_F(PostFlow, BootNextThenTheActiveOptionsThenSetup) {
  PlantOptions({2, 3, 1}, 3);
  fake::Plant(kBootNextVariable, BytesOf(uint16_t{1}));
  EXPECT_EQ(Run(), (Story{"1", "2", "1", "setup"}));
  EXPECT_EQ(fake::Stored(kBootNextVariable), Bytes{});
  EXPECT_EQ(SecondsPassed(), 0u);
}

TEST_F(PostFlow, AMissingTimeoutBecomesTenSeconds) {
  PlantOptions({9});
  DeleteVariable(kTimeoutVariable);
  // One byte is too short for an option number, so the flow ignores the variable and also leaves
  // it stored.
  fake::Plant(kBootNextVariable, Bytes{1});
  EXPECT_EQ(Run(), Story{"9"});
  EXPECT_EQ(SecondsPassed(), 10u);
  EXPECT_EQ(fake::Stored(kTimeoutVariable), (Bytes{10, 0}));
  EXPECT_EQ(fake::Stored(kBootNextVariable), Bytes{1});
}

TEST_F(PostFlow, AnEarlyKeyBeatsATimeoutOfZero) {
  PlantOptions({9});
  keyboard.Press(SCAN_F2);
  EXPECT_EQ(Run(), (Story{"setup", "9"}));
}

// 0xFFFF stands for waiting without limit, not for a number of seconds.
TEST_F(PostFlow, WithoutALimitOnlyAKeyEndsTheWait) {
  PlantOptions({9});
  SetTimeout(0xFFFF);
  PressAfter(7000, SCAN_F8);
  EXPECT_EQ(Run(), (Story{"menu", "9"}));
  EXPECT_EQ(SecondsPassed(), 7000u);
}

TEST_F(PostFlow, RestrictedAccessNeverReachesSetup) {
  PlantOptions({1});
  gSystemAccessLevel = AccessLevel::Restricted;
  keyboard.Press(SCAN_DELETE);
  // Delete is ignored, and when the only option has failed the flow starts again from it and not
  // in setup.
  EXPECT_EQ(Run(), (Story{"1", "1", "1", "1"}));
}

// Nor does the wait lose its limit for setup's sake.
TEST_F(PostFlow, RestrictedAccessBootsWhereTheFlowWouldStayInSetup) {
  PlantOptions({kSystemThatStarts});
  SetTimeout(3);
  // Far beyond the three seconds. If the wait had lost its limit, this key would end it and the
  // time check would fail, where otherwise the test would hang.
  PressAfter(1000, SCAN_DELETE);
  gSystemAccessLevel = AccessLevel::Restricted;
  WriteBootFlow(BootFlow::StayInSetup);
  EXPECT_EQ(Run(), Story{"9"});
  EXPECT_EQ(SecondsPassed(), 3u);
}

// As when the console's late arrival asks for the password while the flow waits.
TEST_F(PostFlow, AccessRestrictedDuringTheWaitStillBoots) {
  PlantOptions({kSystemThatStarts});
  SetTimeout(3);
  WriteBootFlow(BootFlow::StayInSetup);
  // Access is unrestricted when the wait begins and restricted a second later, before the Delete
  // at two seconds. The level must be checked when the key is acted on, not just at the start.
  fake::After(kSecond, [] { gSystemAccessLevel = AccessLevel::Restricted; });
  PressAfter(2, SCAN_DELETE);
  EXPECT_EQ(Run(), Story{"9"});
}

TEST_F(PostFlow, AFlowThatRefusesBootingStaysInSetup) {
  PlantOptions({9});
  WriteBootFlow(BootFlow::StayInSetup);
  EXPECT_EQ(Run(), Story(kLongestStory, "setup"));
}

TEST_F(PostFlow, WithoutOptionsAPatientFlowWaitsForTheSetupKey) {
  WriteBootFlow(BootFlow::NoWait);
  PressAfter(2, SCAN_F1);
  PressAfter(5, SCAN_DELETE);
  // Halts on entry and so never returns, which freezes the clock at the moment setup opened: 5
  // seconds, for Delete, and not 2, for F1. It also leaves gSetupUiRunning set for the check
  // below.
  gFrontEnd.startGraphicalSetup = []() -> EFI_STATUS { fake::HaltMachine(); };
  Run();
  EXPECT_EQ(SecondsPassed(), 5u);
  EXPECT_TRUE(gSetupUiRunning);
  EXPECT_TRUE(console.Row(2).starts_with(u"No option to boot to."));
}

// A loaded image may call the flow again while the outer one is running. The inner call opens
// setup once and returns; with restricted access it refuses and adds nothing to the story.
TEST_F(PostFlow, ACallFromWithinEntersSetupAndReturns) {
  PlantOptions({1});
  fake::gImageLoader = [](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
    EXPECT_EQ(PostServicesRunBootFlow(), EFI_SUCCESS);
    gSystemAccessLevel = AccessLevel::Restricted;
    EXPECT_EQ(PostServicesRunBootFlow(), EFI_UNSUPPORTED);
    fake::HaltMachine();
  };
  EXPECT_EQ(Run(), Story{"setup"});
}

TEST_F(PostFlow, TheSpecialFlowReturnsAfterItsOneAttempt) {
  PlantOptions({1, 2});
  SetTimeout(5);
  WriteBootFlow(BootFlow::Special);
  // The interface installed is the address of this pointer, so it has to outlive the installation;
  // static storage sees to that.
  static EFI_STATUS(EFIAPI * launch)() = []() EFIAPI {
    Tell("special");
    return EFI_NO_MEDIA;
  };
  EFI_HANDLE handle = nullptr;
  const EFI_GUID launcher = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;
  gBS->InstallProtocolInterface(&handle, &launcher, EFI_NATIVE_INTERFACE, &launch);
  EXPECT_EQ(Run(), (Story{"special", "returned"}));
  EXPECT_EQ(status, EFI_NO_MEDIA);
  // The special flow is spent by the attempt, even though it failed, so the next start is a normal
  // one. The launcher's own error is what the flow returned, and the five second timeout was not
  // waited for.
  EXPECT_EQ(ReadBootFlow(), BootFlow::Normal);
  EXPECT_EQ(SecondsPassed(), 0u);
}

TEST_F(PostFlow, AHotKeyBreaksTheSpecialFlow) {
  PlantOptions({9});
  WriteBootFlow(BootFlow::Special);
  keyboard.Press(SCAN_DELETE);
  // The key cancels the launch but does not open setup or boot option 9; the flow simply returns,
  // and the special flow is used up all the same.
  EXPECT_EQ(Run(), Story{"returned"});
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(ReadBootFlow(), BootFlow::Normal);
}

TEST_F(PostFlow, ACmosFailureLeadsToSetupInPlaceOfTheBootMenu) {
  static CMOS_FAILURE_PROTOCOL handler{
      .Report = [](uint8_t*) EFIAPI { return kCmosFailureWantsSetup; },
      .Check = []() EFIAPI { handler.SettingsLost = 1; }};
  static CMOS_FAILURE_GATE_PROTOCOL gate{[](CMOS_FAILURE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};
  InstallProtocol(handler);
  InstallProtocol(gate);
  const VariableId flag{u"CMOSfailflag", "C89DC9C7-5105-472C-A743-B1621E142B41"_guid};
  // Only the second byte is the flow's to clear. The 7 in front of it must survive.
  fake::Plant(flag, Bytes{7, 1});
  PlantOptions({9});
  keyboard.Press(SCAN_F8);
  EXPECT_EQ(Run(), (Story{"setup", "9"}));
  EXPECT_EQ(fake::Stored(flag), (Bytes{7, 0}));
}

// A loader that fails verification is explained, never started, and the next option follows.
TEST_F(PostFlow, ALoaderThatFailsVerificationIsNeverStarted) {
  PlantOptions({1, kSystemThatStarts});
  // The user answers the box that the refusal brings.
  std::optional<KeyScript> user;
  fake::gImageLoader = [&](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
    if (ReadOptionOrder(kBootCurrentVariable).at(0) == 1) {
      // The script starts only when the refusal is certain, so its Enter goes to the box. Made
      // earlier, it could be used up by the flow's own wait for keys.
      user.emplace(Keys{kEnter});
      return Failure{EFI_SECURITY_VIOLATION};
    }
    return fake::ImageEntry([](EFI_HANDLE) -> EFI_STATUS {
      Tell(std::to_string(ReadOptionOrder(kBootCurrentVariable).at(0)));
      fake::HaltMachine();
    });
  };
  EXPECT_EQ(Run(), Story{"9"});
  EXPECT_EQ(fake::UnverifiedImagesStarted(), 0u);
  // Without a refusal of option 1 there is no script, and the two checks below would read an empty
  // optional.
  ASSERT_TRUE(user);
  EXPECT_TRUE(user->AllPressed());
  EXPECT_NE(user->FirstScreen().find("Secure Boot Violation"), std::string::npos);
}

}  // namespace
}  // namespace qx
