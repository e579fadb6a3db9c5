/*
 * Fills the desktop's listener, timer and pointer handler tables until a registration is refused,
 * then checks that those registered before are still served and the refused one is not. FillTable
 * does the filling for the three tests, which keep their objects alive in vectors while the
 * desktop holds pointers to them. The pointer tests also read the log of two probes lying side by
 * side, to see which element the dispatcher passes the buttons to.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/support/firmware.h"
#include "tests/host/toolkit/probe.h"
#include "toolkit/desktop/pointer_dispatcher.h"
#include "toolkit/desktop/timer_service.h"

namespace qx {
namespace {

// Fills every free slot through `add`, which makes one more registration and returns its slot,
// and returns the slots taken. They come in order and end at the table's last one; the
// registration that finds the table full is refused.
template <typename Add>
std::vector<int> FillTable(size_t tableSize, Add add) {
  std::vector<int> taken;
  // The call that gets kNoSlot has made its object too, so a caller's vector ends up one longer
  // than the list of slots, with the refused object at its back.
  for (int slot; (slot = add()) != CDesktop::kNoSlot;) {
    if (!taken.empty()) {
      EXPECT_GT(slot, taken.back());
    }
    taken.push_back(slot);
  }
  // Fewer slots than tableSize may have been free, since the desktop's own services can hold some,
  // but the last one must be among those taken. An empty list fails here as well.
  EXPECT_EQ(taken.empty() ? CDesktop::kNoSlot : taken.back(), static_cast<int>(tableSize) - 1);
  return taken;
}

class DesktopSlots : public ProbeTest {
 protected:
  // These initialisers run while the fixture is constructed, before SetUp(), so the base class
  // must have Content() ready by then. The probes meet at x 100.
  CProbe* a = AddProbe(Content(), "a", {0, 0, 100, 100});
  CProbe* b = AddProbe(Content(), "b", {100, 0, 200, 100});
};

TEST_F(DesktopSlots, AFullListenerTableRefusesTheNextAndTheOthersStillHear) {
  struct Listener final : CEventListener {
    void OnEvent(DESKTOP_EVENT event, uint32_t parameter) override {
      heard.push_back({event, parameter});
    }
    std::vector<std::pair<DESKTOP_EVENT, uint32_t>> heard;
  };
  std::vector<std::unique_ptr<Listener>> listeners;
  const std::vector<int> taken = FillTable(10, [&] {
    listeners.push_back(std::make_unique<Listener>());
    // Counted after the push, so the first listener gets 1, the second 2. The distinct values show
    // that a listener hears its own parameter.
    const auto parameter = static_cast<uint32_t>(listeners.size());
    return Desktop().RegisterListener(listeners.back().get(), DESKTOP_EVENT::Animate, parameter);
  });
  const size_t added = taken.size();
  ASSERT_EQ(listeners.size(), added + 1);

  Desktop().DispatchEvent(DESKTOP_EVENT::Animate);
  // The listeners are registered for Animate alone, so this event must add nothing to what they
  // heard.
  Desktop().DispatchEvent(DESKTOP_EVENT::Render);
  for (size_t i = 0; i < added; ++i) {
    EXPECT_EQ(listeners[i]->heard, (decltype(Listener::heard){{DESKTOP_EVENT::Animate, i + 1}}));
  }
  EXPECT_TRUE(listeners.back()->heard.empty()) << "the refused listener hears nothing";

  // Listeners that are gone leave their slots, and the first free one is taken again.
  listeners.clear();
  Listener late;
  EXPECT_EQ(Desktop().RegisterListener(&late, DESKTOP_EVENT::Render, 1), taken.front());
  Desktop().DispatchEvent(DESKTOP_EVENT::Render);
  EXPECT_EQ(late.heard, (decltype(Listener::heard){{DESKTOP_EVENT::Render, 1}}));
}

TEST_F(DesktopSlots, AFullTimerTableRefusesTheNextAndTheOthersStillFire) {
  struct Timer final : CDesktopTimer {
    void Tick() override {
      ++ticks;
      // Copied out of the member first: when the call destroys this timer it destroys onTick too,
      // and the function would otherwise vanish while it runs.
      if (const auto call = onTick) call();  // The call may destroy this timer.
    }
    int ticks = 0;
    std::function<void()> onTick;
  };
  constexpr int kPeriod = 100;
  constexpr int kOwedPeriods = 3;
  int serviceTicks = 0;
  CCallbackTimer serviceTimer([&] { ++serviceTicks; });
  serviceTimer.Start(1);

  std::vector<std::unique_ptr<Timer>> timers;
  // A period of zero or less is refused although the table still has room.
  for (const int refused : {0, -kPeriod}) {
    Timer timer;
    EXPECT_EQ(Desktop().AddTimer(&timer, refused), CDesktop::kNoSlot) << refused;
  }
  const size_t added = FillTable(20, [&] {
                         timers.push_back(std::make_unique<Timer>());
                         return Desktop().AddTimer(timers.back().get(), kPeriod);
                       }).size();
  // The next lines use the first four timers, which must be registered ones and not the refused
  // one at the back.
  ASSERT_GE(added, 4U);
  // A tick may empty a slot that is still owed ticks, its own or another's.
  timers[0]->onTick = [&] { timers[1].reset(); };
  timers[2]->onTick = [&] { timers[2].reset(); };
  // Nor does a modal loop inside a tick fire that tick again for the same period.
  timers[3]->onTick = [] {
    gModalSingleTurn = true;
    // The turn inside the modal loop finds this timer in the middle of its tick and others still
    // owed theirs. The counts below must come out at three all the same.
    CDesktop::GetInstance().RunModal();
    gModalSingleTurn = false;
  };

  // 100 * 3 + 50 makes 350, so three whole periods are owed in a single turn. The extra half keeps
  // the time well away from the third and fourth period's edges.
  fake::AdvanceTime((kPeriod * kOwedPeriods + kPeriod / 2) * 1000);
  Desktop().RunTurn();
  EXPECT_EQ(timers[0]->ticks, kOwedPeriods);
  EXPECT_FALSE(timers[1] || timers[2]);
  for (size_t i = 3; i < added; ++i) EXPECT_EQ(timers[i]->ticks, kOwedPeriods) << i;
  EXPECT_EQ(timers.back()->ticks, 0) << "the refused timer never fires";
  // Its periods began before this test did.
  EXPECT_GE(serviceTicks, kOwedPeriods) << "the timer service keeps its slot";
}

TEST_F(DesktopSlots, EveryPointerSlotHearsTheButtonsWithoutFlags) {
  // The recorders write into one shared string, which is declared before them and so outlives
  // them.
  struct Recorder final : CPointerHandler {
    explicit Recorder(std::string& log) : log(log) {}
    void OnLeftDown(Point at, PointerFlags flags) override { Note("down", at, flags); }
    void OnLeftUp(Point at, PointerFlags flags) override { Note("up", at, flags); }
    void OnRightDown(Point at, PointerFlags flags) override { Note("rdown", at, flags); }
    void OnRightUp(Point at, PointerFlags flags) override { Note("rup", at, flags); }
    void OnThirdButton(Point at, PointerFlags flags) override { Note("third", at, flags); }
    void OnMove(Point at, PointerFlags flags) override { Note("move", at, flags); }
    void ResetHover(Point at, PointerFlags flags) override { Note("reset", at, flags); }
    void Note(const char* what, Point at, PointerFlags flags) {
      log += std::string(" ") + what + "@" + std::to_string(at.x) + "," + std::to_string(at.y) +
             "/" + std::to_string(flags);
    }
    std::string& log;
  };
  std::string heard;
  std::vector<std::unique_ptr<Recorder>> recorders;
  const size_t added = FillTable(10, [&] {
                         recorders.push_back(std::make_unique<Recorder>(heard));
                         return Desktop().AddPointerHandler(recorders.back().get());
                       }).size();
  EXPECT_EQ(added, CDesktop::kPointerHandlerCount - 1) << "the dispatcher holds a slot";
  // Destroys the others, so an event is noted once in the log and not once for each recorder.
  recorders.resize(1);

  Pointer({10, 10}, PointerState::Third);
  Pointer({20, 10}, PointerState::Right);
  // Going from right to left in one step, the left press is reported before the right release, as
  // the expected log shows.
  Pointer({20, 10}, PointerState::Left);
  Desktop().ResetPointerHover();
  Pointer({30, 10});
  EXPECT_EQ(heard,
            " third@10,10/0 rdown@20,10/0 down@20,10/0 rup@20,10/0 reset@20,10/0 up@30,10/0"
            " move@30,10/0");
  EXPECT_EQ(TakeLog(), "a.third a.down a.up a.click a.over");
}

TEST_F(DesktopSlots, TheOtherButtonsTakeTheCaptureAndTheThirdPassesItsFlags) {
  using Operation = void (CPointerDispatcher::*)(Point, PointerFlags);
  // The dispatcher is called directly here, because the desktop hands its pointer handlers flags
  // of 0.
  CPointerDispatcher& dispatcher = CPointerDispatcher::GetInstance();
  for (const Operation press :
       {&CPointerDispatcher::OnRightDown, &CPointerDispatcher::OnRightUp,
        &CPointerDispatcher::OnExtraButton1, &CPointerDispatcher::OnExtraButton2,
        &CPointerDispatcher::OnExtraButton3}) {
    (dispatcher.*press)({10, 10}, kNoPointerFlags);
    // The pointer is over b now, yet a hears the drag, having taken the capture at (10, 10). After
    // the reset the same position goes to b. The five operations must leave the same log, the
    // release of the right button included.
    Pointer({150, 10});
    Desktop().ResetPointerHandlers();
    Pointer({150, 10});
    EXPECT_EQ(TakeLog(), "a.drag a.up b.over");
  }

  constexpr PointerFlags kFlags = 0x5;
  dispatcher.OnThirdButton({15, 12}, kFlags);
  EXPECT_EQ(TakeLog(), "a.third");
  EXPECT_EQ(a->lastPosition, (Point{15, 12}));
  EXPECT_EQ(a->lastFlags, kFlags);
}

}  // namespace
}  // namespace qx
