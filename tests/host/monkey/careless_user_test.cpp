// A careless user, set loose on the whole graphical setup of the reference board: the driver is
// started on the in-memory firmware as in the ROM, and setup is entered as the engine enters it,
// over and over, while a seeded stream of keys, clicks and drags goes in. It must end without a
// crash or a hang. A reset or a loader that starts does not end the run: the reset brings the
// machine back to setup, and the loader returns.
//
// QX_MONKEY_EVENTS (2000) and QX_MONKEY_SEED (1) choose the run; a failure prints both, with the
// last events, for the replay.
#include "tests/host/monkey/careless_user.h"

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "core/boot/enumeration.h"
#include "core/post/front_end.h"
#include "core/post/post_state.h"
#include "core/strings/languages.h"
#include "core/strings/version_strings.h"
#include "core/variables/variable_cache.h"
#include "frontend/page_display.h"
#include "runtime/load_option.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/support/console.h"
#include "tests/host/support/hardware.h"
#include "tests/host/support/power_on.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/desktop/desktop.h"

namespace qx::monkey {
namespace {

constexpr uint64_t kShortRunEvents = 2000;
constexpr uint64_t kDefaultSeed = 1;
// A turn of the desktop's outer loop that takes this many events has hung in a loop of its own.
constexpr uint64_t kMostEventsInOneTurn = 3000;
// Or, without a single look for a key, this long on the host's clock.
constexpr auto kLongestStall = std::chrono::seconds(20);
// Of the entries into setup, this many in a hundred come through the boot menu.
constexpr uint32_t kBootMenuPercent = 25;
// The boot options on the disk, for the boot menu and the start page to list.
constexpr uint16_t kBootOptions[] = {1, 2};

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint32_t kResetControlEnabled = 0x08;
constexpr uint32_t kResetCpu = 0x04;

// The machine came back to setup after a reset that the board's reset port made.
struct PORT_RESET {};
// The careless user found a turn that did not end.
struct HUNG_TURN {};

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

CCarelessUser* gUser = nullptr;
std::atomic<uint64_t> gLooks{0};
uint64_t gEventsThisTurn = 0;
// Set by a reset through the runtime services, which takes effect at the next port write or halt.
bool gResetAsked = false;

struct CENSUS {
  uint64_t entries = 0;
  uint64_t leftSetup = 0;
  uint64_t resets = 0;
  uint64_t loadersStarted = 0;
  uint64_t outerTurns = 0;
  uint64_t longestTurn = 0;
  std::set<std::string> screens;
};
CENSUS gCensus;

void PrintStory() {
  if (gUser) std::fprintf(stderr, "\nThe careless user: %s", gUser->Story().c_str());
}

// What is in front, told by the tree's node and, for an engine page, its key.
std::string ScreenInFront() {
  if (!gShownPage) return "text screen";
  char name[64];
  if (gShownPage == gAdvancedPage && gCurrentPageKey != kNoEnginePageShown) {
    std::snprintf(name, sizeof name, "page 0x%X, engine page %u", gShownPage->id,
                  static_cast<unsigned>(gCurrentPageKey));
  } else {
    std::snprintf(name, sizeof name, "%s 0x%X", gShownPage == gCurrentPage ? "page" : "popup",
                  gShownPage->id);
  }
  return name;
}

// The board's pointer: it reads what the user holds.
EFI_STATUS EFIAPI MouseUpdate(MOUSE_PROTOCOL*) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MouseSetRange(MOUSE_PROTOCOL*, int32_t, int32_t, int32_t, int32_t) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MouseNothing(MOUSE_PROTOCOL*) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MousePosition(MOUSE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  *x = gUser->Pointer().position.x;
  *y = gUser->Pointer().position.y;
  *z = 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MouseSetMode(MOUSE_PROTOCOL*, uint32_t) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MouseButtons(MOUSE_PROTOCOL*, MOUSE_STATE* state) {
  *state = gUser->Pointer().buttons;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MouseDisplay(MOUSE_PROTOCOL*, MOUSE_POINTER_DISPLAY) {
  return EFI_SUCCESS;
}
BOOLEAN EFIAPI MouseHeld(MOUSE_PROTOCOL*) {
  return gUser->Pointer().buttons == MouseLeftButton;
}

MOUSE_PROTOCOL gMouse{.Update = MouseUpdate,
                      .SetRange = MouseSetRange,
                      .Resume = MouseNothing,
                      .Suspend = MouseNothing,
                      .GetPosition = MousePosition,
                      .SetMode = MouseSetMode,
                      .GetButtonState = MouseButtons,
                      .Stop = MouseNothing,
                      .SetPointerDisplay = MouseDisplay,
                      .IsButtonHeld = MouseHeld};

// Stands in front of the front end's desktop host to see each turn of the outer loop end, and
// passes everything on.
class CTurnCounter final : public CDesktopHost {
 public:
  // Setup gives the desktop its host at every entry.
  void StandInFront() {
    CDesktop& desktop = CDesktop::GetInstance();
    if (desktop.GetHost() == this || !desktop.GetHost()) return;
    host_ = desktop.GetHost();
    desktop.SetHost(this);
  }

  KEY_ACTION MapKeyToAction(const KEY_RECORD& key) override { return host_->MapKeyToAction(key); }
  void OnTurn() override {
    host_->OnTurn();
    ++gCensus.outerTurns;
    gEventsThisTurn = 0;
  }
  UiScale GetUiScale() const override { return host_->GetUiScale(); }
  void ShowInputRangeError(void* record) override { host_->ShowInputRangeError(record); }
  bool CommitsPasswordOnEnter(void* record) override {
    return host_->CommitsPasswordOnEnter(record);
  }
  void OnInputPanelPictureCleared() override { host_->OnInputPanelPictureCleared(); }

 private:
  CDesktopHost* host_ = nullptr;
};
CTurnCounter gTurnCounter;

// The driver looked for a key and found none: the user's moment. Once every event has been
// given, every loop is asked to end and Esc is pressed, until setup has been left.
void WhenIdle() {
  ++gLooks;
  gTurnCounter.StandInFront();
  const uint64_t before = gUser->EventsGiven();
  if (gUser->Tick()) {
    if (gUser->EventsGiven() == before) return;
    gCensus.screens.insert(ScreenInFront());
    gCensus.longestTurn = std::max(gCensus.longestTurn, ++gEventsThisTurn);
    if (gEventsThisTurn > kMostEventsInOneTurn) throw HUNG_TURN{};
    return;
  }
  CDesktop::GetInstance().ExitModal();
  CDesktop::GetInstance().ExitRun();
  if (gLooks % 16 == 0) fake::Keyboard().Press(SCAN_ESC);
}

// A reset takes the machine back to the harness, which enters setup again; what was kept in the
// variables stays, and the flag that asked for the reset is the one that a reset clears.
void EFIAPI ResetSystem(EFI_RESET_TYPE, EFI_STATUS, size_t, const void*) {
  gResetAsked = true;
}

void OnPortWrite(uint16_t port, uint32_t value) {
  const bool reset = port == kResetControlPort && (value & kResetCpu) != 0;
  if (reset || gResetAsked) throw PORT_RESET{};
}

// Watches the host's clock: a driver that stops looking for keys has hung where no event reaches.
class WATCHDOG {
 public:
  WATCHDOG()
      : thread_([this] {
          uint64_t seen = gLooks;
          auto since = std::chrono::steady_clock::now();
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const uint64_t now = gLooks;
            if (now != seen) {
              seen = now;
              since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > kLongestStall) {
              std::fprintf(stderr, "\nThe driver has not looked for a key for %lld s: a hang.",
                           static_cast<long long>(kLongestStall.count()));
              PrintStory();
              std::fflush(nullptr);
              _exit(EXIT_FAILURE);
            }
          }
        }) {}
  ~WATCHDOG() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class CarelessUserTest : public testing::Test {
 protected:
  CarelessUserTest()
      : user_(FromEnvironment("QX_MONKEY_SEED", kDefaultSeed),
              FromEnvironment("QX_MONKEY_EVENTS", kShortRunEvents)) {
    gUser = &user_;
    __sanitizer_set_death_callback(PrintStory);
    fake::InstallKeyCodeReader();
    fake::Display();
    fake::InstallArtwork();
    fake::StartDriverOnBoard();
    fake::ConsoleControl();
    InstallProtocol(gMouse);
    gRT->ResetSystem = ResetSystem;
    fake::Registers().ports[kResetControlPort] = kResetControlEnabled;
    fake::Registers().onPortWrite = OnPortWrite;
    fake::gImageLoader = [](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
      return fake::ImageEntry([](EFI_HANDLE) {
        ++gCensus.loadersStarted;
        return EFI_SUCCESS;
      });
    };
    fake::Keyboard().whenIdle = WhenIdle;
    PlantBootOptions();
    // What the boot flow does before it waits for a key that asks for setup.
    EnumerateBootOptions();
    LoadLanguageList();
    FillVersionStrings();
  }
  ~CarelessUserTest() override {
    fake::Keyboard().whenIdle = nullptr;
    __sanitizer_set_death_callback(nullptr);
    gUser = nullptr;
  }

  static void PlantBootOptions() {
    for (const uint16_t number : kBootOptions) {
      const std::u16string description = u"Loader " + std::u16string(1, u'0' + number);
      const LoadOption option{LOAD_OPTION_ACTIVE, description,
                              BuildFileDevicePath(nullptr, u"\\loader.efi")};
      fake::Plant({OptionVariableName(kBootOptionPrefix, number).c_str(), EFI_GLOBAL_VARIABLE},
                  SerializeLoadOption(option));
    }
    WriteOptionOrder(kBootOrderVariable,
                     OptionOrder(std::begin(kBootOptions), std::end(kBootOptions)));
  }

  // Setup as the engine enters it, after the power-on screen or from the boot menu.
  void EnterSetup(SEEDED_RANDOM& random) {
    ++gCensus.entries;
    gSetupRequested = true;
    gPostStage = random.Chance(kBootMenuPercent) ? POST_STAGE::BootMenu : POST_STAGE::EnteringSetup;
    try {
      RunSetupUi();
      ++gCensus.leftSetup;
      return;
    } catch (PORT_RESET) {
    } catch (fake::Halted) {
      if (!gResetAsked) throw;
    }
    ++gCensus.resets;
    gResetAsked = false;
    gResetRequired = false;
    gSetupUiRunning = false;
  }

  CCarelessUser user_;
};

TEST_F(CarelessUserTest, EndsWithoutACrashOrAHang) {
  WATCHDOG watchdog;
  SEEDED_RANDOM entries(user_.Seed());
  const auto start = std::chrono::steady_clock::now();
  try {
    while (!user_.Done()) EnterSetup(entries);
  } catch (HUNG_TURN) {
    ADD_FAILURE() << "A turn of the desktop took more than " << kMostEventsInOneTurn << " events.\n"
                  << user_.Story();
    return;
  } catch (fake::Halted) {
    ADD_FAILURE() << "The machine stopped.\n" << user_.Story();
    return;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "%llu events (%llu aimed at widgets) in %.1f s; %llu entries into setup, %llu left, "
      "%llu resets, %llu loaders started; %llu outer turns, at most %llu events in one\n",
      static_cast<unsigned long long>(user_.EventsGiven()),
      static_cast<unsigned long long>(user_.AimedEvents()), seconds,
      static_cast<unsigned long long>(gCensus.entries),
      static_cast<unsigned long long>(gCensus.leftSetup),
      static_cast<unsigned long long>(gCensus.resets),
      static_cast<unsigned long long>(gCensus.loadersStarted),
      static_cast<unsigned long long>(gCensus.outerTurns),
      static_cast<unsigned long long>(gCensus.longestTurn));
  std::printf("%zu screens seen:\n", gCensus.screens.size());
  for (const std::string& screen : gCensus.screens) std::printf("  %s\n", screen.c_str());
  EXPECT_GT(gCensus.screens.size(), 1u) << "the user never got past the first screen";
  // Leaks are looked for while setup's trees still hang from its globals: the driver is never
  // unloaded, and what the program's end frees of them in no set order is not the run's.
  __lsan_do_leak_check();
}

}  // namespace
}  // namespace qx::monkey
