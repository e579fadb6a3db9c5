/*
 * Moves a fake clock forward and runs turns of the desktop to check timers, animators and
 * listeners that fire later than the change they watch. Results are gathered in call counts, in
 * the probes' log or in one list of progress reports, so both number and order can be compared.
 * The later tests let callbacks mark or destroy listeners, timers and animators, their own
 * included, while these are being served.
 */
#include "tests/host/support/firmware.h"
#include "tests/host/toolkit/probe.h"
#include "toolkit/desktop/animator.h"
#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/desktop/timer_service.h"

namespace qx {
namespace {

// The fixture is its own animation callback. Progress lies between 0 and 1, so the negative
// markers for end and restart can share its list and show where they fall among the values.
class Timing : public ProbeTest, public CAnimationCallback {
 protected:
  static constexpr double kEnd = -1;
  static constexpr double kRestart = -2;

  void OnProgress(uint32_t, double progress) override { reports.push_back(progress); }
  void OnEnd(uint32_t) override {
    reports.push_back(kEnd);
    if (atEnd) atEnd();
  }
  void OnRestart(uint32_t) override { reports.push_back(kRestart); }

  // One turn after each span.
  std::vector<double> ReportsAfter(std::initializer_list<int> spans) {
    for (const int milliseconds : spans) {
      fake::AdvanceTime(milliseconds * 1000);
      Desktop().RunTurn();
    }
    return std::exchange(reports, {});
  }

  std::vector<double> reports;
  std::function<void()> atEnd;
};

TEST_F(Timing, TimersCountTicksAndCatchUpAfterALongTurn) {
  int calls = 0;
  CCallbackTimer timer([&] { ++calls; });
  // Ten ticks of 100 ms: nothing is due at 990 ms, and at 2000 ms in all there have been two
  // calls.
  timer.Start(10);
  Wait(990);
  EXPECT_EQ(calls, 0);
  Wait(1010);
  EXPECT_EQ(calls, 2);
  timer.Stop();

  CTimerService& service = CTimerService::GetInstance();
  const auto id = service.AddElementTimer(AddProbe(Content(), "a")->GetElement(), 1);
  // A single turn of 350 ms makes up three ticks and leaves 50 ms over. The 50 ms after the change
  // of element complete the fourth, which therefore goes to b.
  ReportsAfter({350});
  service.SetTimerElement(*id, AddProbe(Content(), "b")->GetElement());
  ReportsAfter({50});
  service.StopElementTimer(*id);
  Wait(1000);
  EXPECT_EQ(TakeLog(), "a.timer a.timer a.timer b.timer");
  EXPECT_EQ(calls, 2);
}

TEST_F(Timing, AnAnimatorFollowsTheClock) {
  CAnimator animator(this, 400);
  animator.Start();
  EXPECT_EQ(ReportsAfter({0, 100, 150, 150, 100}), (std::vector{0., 0.25, 0.625, 1., kEnd}));

  animator.SetCycle(CAnimator::Cycle::PingPong);
  animator.Start();
  // The way back starts at 400 ms: at 500 ms progress is 1 - 100 / 400 = 0.75, and at 800 ms it is
  // 0. At 1000 ms it is on its way forward again, at 0.5.
  EXPECT_EQ(ReportsAfter({400, 100, 300, 200}),
            (std::vector{1., kEnd, kRestart, 0.75, 0., kEnd, kRestart, 0.5}));

  animator.Stop();
  EXPECT_TRUE(ReportsAfter({2000}).empty());
  animator.Resume();
  // The 2000 ms spent stopped do not count, so it goes on from 0.5.
  EXPECT_EQ(ReportsAfter({0}), std::vector{0.5});
}

TEST_F(Timing, AListenerFiresOnceATurnUnlessItIsMarkedAgain) {
  CViewElement* element = CViewElement::Create(Content());
  int calls = 0;
  CListenerNode node([&] {
    if (++calls == 2) element->SetX(100);
  });
  element->AddListener(&node, kXChanged);
  element->SetY(1);
  Desktop().RunTurn();
  EXPECT_EQ(calls, 0);
  for (int x : {1, 2, 3}) element->SetX(x);
  Desktop().RunTurn();
  EXPECT_EQ(calls, 1);
  // Setting the value it already has still marks the listener. That is call 2, which moves the
  // element and so marks the node again, and call 3 follows in the same turn.
  element->SetX(3);
  Desktop().RunTurn();
  EXPECT_EQ(calls, 3);
}

TEST_F(Timing, EveryPendingListenerFiresWhateverWasDestroyedOrMarkedBeforeIt) {
  // While firing, c marks a again and b destroys d.
  const struct {
    std::vector<int> marked;
    // The node to destroy between marking and running, or -1 for none.
    int destroyed;
    std::string fired;
  } cases[] = {
      {{3}, -1, "d"},   {{0, 2}, -1, "aca"},   {{1, 3}, -1, "b"},
      {{2, 3}, 2, "d"}, {{0, 0, 3}, -1, "ad"}, {{}, -1, ""},
  };
  for (const auto& each : cases) {
    std::string fired;
    std::unique_ptr<CListenerNode> nodes[4];
    // Made last, the first node is walked first.
    for (int i = 3; i >= 0; --i) {
      nodes[i] = std::make_unique<CListenerNode>([&fired, &nodes, i] {
        fired += static_cast<char>('a' + i);
        if (i == 2) nodes[0]->MarkPending();
        if (i == 1) nodes[3].reset();
      });
    }
    // With 0 and 2 marked, a fires, then c, which marks a again, so the result is "aca". Marking a
    // node twice beforehand fires it once.
    for (const int i : each.marked) nodes[i]->MarkPending();
    if (each.destroyed >= 0) nodes[each.destroyed].reset();
    CDeferredUpdateList::GetInstance().Run();
    EXPECT_EQ(fired, each.fired) << &each - cases;
  }
}

TEST_F(Timing, TimersAnimatorsAndListenersMayDestroyThemselves) {
  std::unique_ptr<CCallbackTimer> timer;
  // Destroys the timer whose callback is running, so nothing may touch the timer after the call.
  timer = std::make_unique<CCallbackTimer>([&] { timer.reset(); });
  timer->Start(1);

  auto animator = std::make_unique<CAnimator>(static_cast<CAnimationCallback*>(this), 50);
  // It would go on repeating if its first end did not destroy it.
  animator->SetCycle(CAnimator::Cycle::Repeat);
  animator->Start();
  atEnd = [&] { animator.reset(); };

  std::unique_ptr<CListenerNode> nodes[2];
  for (auto& node : nodes) {
    // The capture refers to the array element itself, so it stays valid after this pass of the
    // loop.
    node = std::make_unique<CListenerNode>([&node] { node.reset(); });
    Content()->AddListener(node.get(), kMarkedDirty);
  }
  Content()->MarkDirty();
  Wait(300);
  // Both nodes are gone by now, and the element must no longer reach them.
  Content()->MarkDirty();
  EXPECT_FALSE(timer || animator || nodes[0] || nodes[1]);
}

}  // namespace
}  // namespace qx
