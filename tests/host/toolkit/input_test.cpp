/*
 * Feeds pointer samples, keys and modal loops to the desktop and checks who hears of them and in
 * what order. Most tests build a small tree of probes, whose events land as "name.event" words in
 * one shared log, then take that log and compare it with an expected string. Taking the log also
 * empties it, so a check covers just what happened since the last one. The two tests at the end
 * use no probes: they watch the turns of the run loops and the reading of keys from a firmware
 * protocol.
 */
#include <memory>

#include "tests/host/support/firmware.h"
#include "tests/host/toolkit/probe.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/desktop/timer_service.h"

namespace qx {
namespace {

using enum PointerState;

class Input : public ProbeTest {
 protected:
  static CFocusList& Focus() { return CFocusList::GetInstance(); }

  // The probes meet at x = 100, so going from x = 11 to x = 110 leaves a and enters b.
  CProbe* a = AddProbe(Content(), "a", {0, 0, 100, 100});
  CProbe* b = AddProbe(Content(), "b", {100, 0, 200, 100});
};

TEST_F(Input, PointerSamplesBecomeElementEvents) {
  // The second and third rows fix how far a press may travel and still click: released 20 pixels
  // away on both axes it clicks, at 21 it does not. In the fifth, a press that began on a keeps a
  // as its target over b, so a gets the drag and the up, and b hears only the over that follows.
  const struct {
    std::vector<POINTER_SAMPLE> samples;
    const char* events;
  } cases[] = {
      {{{{10, 10}, None}, {{11, 10}, None}, {{110, 10}, None}}, "a.over a.over a.leave b.over"},
      {{{{10, 10}, Left}, {{30, 30}, None}}, "a.down a.up a.click a.over"},
      {{{{10, 10}, Left}, {{31, 10}, None}}, "a.down a.up a.over"},
      {{{{10, 10}, Left}, {{11, 10}, Left}, {{11, 10}, None}}, "a.down a.drag a.up a.over"},
      {{{{10, 10}, Left}, {{150, 10}, Left}, {{150, 10}, None}}, "a.down a.drag a.up b.over"},
      {{{{10, 10}, Third}}, "a.third"},
      {{{{10, 10}, Right}, {{10, 10}, None}, {{150, 10}, None}}, "a.drag a.drag"},
  };
  for (const auto& [samples, events] : cases) {
    // Parks the pointer off both probes, so no row starts with a hover left by the one before;
    // whatever that logs is thrown away.
    Pointer({500, 500});
    TakeLog();
    for (const POINTER_SAMPLE& sample : samples) Pointer(sample.position, sample.state);
    EXPECT_EQ(TakeLog(), events);
  }
}

TEST_F(Input, AClickMovesTheFocusAndBubblesWithTheChildsCoordinates) {
  Desktop().SetFocus(a->GetElement());
  Pointer({150, 10}, Left);
  Pointer({150, 10});
  // On release the focus holder a is told first, then b gets its up. The focus moves before the
  // click, so a click handler on b already finds b focused.
  EXPECT_EQ(TakeLog(), "a.focus b.down a.other b.up a.blur b.focus b.click b.over");

  // This controller overrides nothing, so the press it receives goes on up to b.
  auto* plain = CreateController<CElementController>(b->GetElement());
  Place(plain->GetElement(), {20, 20, 60, 60})->SetAcceptsPointer(true);
  AddBox(Content(), {0, 0, 300, 300}, kWhite);  // In front, but it does not accept the pointer.
  Pointer({125, 27}, Left);
  EXPECT_EQ(TakeLog(), "b.down");
  // The position stays relative to the inner element: 125 - 100 - 20 = 5 and 27 - 20 = 7. Counted
  // from b it would be (25, 27).
  EXPECT_EQ(b->lastPosition, (Point{5, 7}));
}

TEST_F(Input, ShowingAPageEndsThePressWithoutAClick) {
  struct Tracker : CPointerHandler {
    void OnMove(Point, PointerFlags) override { ++moves; }
    int moves = 0;
  } tracker;
  Pointer({5, 5}, Left);
  ASSERT_NE(Desktop().AddPointerHandler(&tracker), CDesktop::kNoSlot);
  // Takes away the tracker's slot too, which is why its count is still 0 after the next sample.
  // The down on a is paired with an up, but no click follows.
  Desktop().ResetPointerHandlers();
  Pointer({5, 5});
  EXPECT_EQ(TakeLog(), "a.down a.up a.over");
  EXPECT_EQ(tracker.moves, 0);
}

TEST_F(Input, KeysGoToTheFocusThenUpTheTreeOrElseToThePage) {
  CProbe* child = AddProbe(a->GetElement(), "child");
  AddProbe(Content(), "next");
  CCompositor::GetInstance().SetPageElement(b->GetElement());
  // Nothing has the focus yet, so the key falls to the page element.
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(TakeLog(), "b.key");

  Desktop().SetFocus(child->GetElement());
  Press(KEY_ACTION::Enter);
  Press(KEY_ACTION::Escape);
  // The child uses Enter, which ends that key's way; it does not use Escape, so a hears that one
  // as well.
  EXPECT_EQ(TakeLog(), "child.focus child.key child.key a.key");

  // A wheel step down arrives as the Down action at the focus, not at what lies under the pointer.
  // As the child now uses Down, a hears nothing.
  child->usedAction = KEY_ACTION::Down;
  Pointer({}, WheelDown);
  EXPECT_EQ(TakeLog(), "child.key");

  // With forwarding on, the key skips the child and goes to "next", which was added to the focus
  // list right after it. Escape is unused there and then climbs to a, the child's parent.
  child->GetElement()->SetKeyForwarding(true);
  Press(KEY_ACTION::Escape);
  EXPECT_EQ(TakeLog(), "next.key a.key");
}

TEST_F(Input, EveryKeyboardSlotHearsEachKeyAndFocusChange) {
  struct Recorder final : CKeyHandler {
    explicit Recorder(std::string& log) : log(log) {}
    void OnKey(KEY_ACTION) override { log += " recorder.key"; }
    void SetFocus(CViewElement*) override { log += " recorder.focus"; }
    void Clear() override { log += " recorder.clear"; }
    std::string& log;
  };
  // Declared outside the block because the recorders write to it by reference and it is read again
  // once they are gone.
  std::string heard;
  {
    std::vector<std::unique_ptr<Recorder>> recorders;
    // One slot is already in use when the test starts, so one recorder fewer than the slot count
    // fills the table.
    while (recorders.size() < CDesktop::kKeyHandlerCount - 1) {
      recorders.push_back(std::make_unique<Recorder>(heard));
      ASSERT_NE(Desktop().AddKeyHandler(recorders.back().get()), CDesktop::kNoSlot);
    }
    Recorder extra(heard);
    EXPECT_EQ(Desktop().AddKeyHandler(&extra), CDesktop::kNoSlot) << "every slot is taken";
    // Destroys all recorders but the first; a single entry per event below shows that the others
    // are no longer called.
    recorders.resize(1);

    Desktop().SetFocus(a->GetElement());
    Press(KEY_ACTION::Enter);
    Desktop().ClearFocusItems();
    EXPECT_EQ(TakeLog(), "a.focus a.key a.blur");
    EXPECT_EQ(heard, " recorder.focus recorder.key recorder.clear");
  }
  heard.clear();
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(heard, "") << "a handler that is gone leaves its slot";
}

TEST_F(Input, TheFocusListKeepsItsOrderAndSkipsDisabledItems) {
  CViewElement* const first = a->GetElement();
  CViewElement* const last = b->GetElement();
  // These have no probe, so focus passing over them adds nothing to the log.
  CViewElement* inserted[] = {CViewElement::Create(Content()), CViewElement::Create(Content())};
  Focus().InsertAfter(first, inserted);
  // The item is already listed, so this only disables it: First still finds it in its old place,
  // while SetFocus on it has no effect.
  Focus().AddItem(first, false);
  Focus().SetFocus(first);
  EXPECT_EQ(Focus().Query(FocusQuery::Focused), nullptr);

  Focus().EnsureFocus();
  // The order is now first, inserted[0], inserted[1], last. With first disabled, the focus lands
  // on inserted[0], and Previous has nowhere to go.
  EXPECT_EQ(Focus().Query(FocusQuery::Focused), inserted[0]);
  EXPECT_EQ(Focus().Query(FocusQuery::Previous), nullptr);
  EXPECT_EQ(Focus().Query(FocusQuery::Next), inserted[1]);
  EXPECT_EQ(Focus().Query(FocusQuery::First), first);

  Focus().Reorder(std::array{last, inserted[1], inserted[0]});
  EXPECT_EQ(Focus().Query(FocusQuery::FirstEnabled), last);
  // Reordering keeps the focus on inserted[0], which now comes after last and inserted[1].
  EXPECT_EQ(Focus().Query(FocusQuery::Previous), inserted[1]);
  EXPECT_EQ(Focus().Query(FocusQuery::Next), nullptr);

  Focus().RemoveAfter(last, inserted);
  EXPECT_EQ(Focus().Query(FocusQuery::Last), last);
  Focus().FocusFirst();
  // Focusing the same item again is not skipped: it gives a blur and a new focus, the middle pair
  // in the log.
  Focus().FocusFirst();
  Focus().Clear();
  EXPECT_EQ(TakeLog(), "b.focus b.blur b.focus b.blur");
}

TEST_F(Input, AnyHandlerMayDestroyThePageThatItIsOn) {
  // Each round builds a new page and lets one kind of event destroy it, together with the probe
  // that is handling that event.
  for (const char* fatal : {"over", "leave", "down", "drag", "other", "up", "focus", "blur",
                            "click", "third", "key", "timer", "notify"}) {
    const Weak page(Place(CViewElement::Create(Content()), {0, 200, 200, 300}));
    const Weak left(AddProbe(page, "left", {0, 0, 100, 100})->GetElement());
    CProbe* probe = AddProbe(page, "probe", {100, 0, 200, 100});
    probe->onEvent = [&](const std::string& event) {
      if (event == fatal) Content()->RemoveChild(page);
    };
    gFocusedElement = probe->GetElement();
    CTimerService::GetInstance().AddElementTimer(probe->GetElement(), 1);
    Desktop().SetFocus(left);

    // Together these steps raise each name in the list. The click at (50, 250), for one, hits
    // "left", so the probe gets its leave, other and blur.
    Click({150, 250});
    Press(KEY_ACTION::Escape);
    Pointer({150, 250}, Third);
    Drag({150, 250}, {160, 250});
    Click({50, 250});
    Content()->BroadcastNotify(Notify::Collapse);
    // The timer's period of 1 is 100 ms, so it comes due within this wait.
    Wait(200);
    // This fails too if the event never came, since the page would then still exist.
    EXPECT_FALSE(page || left || gFocusedElement) << fatal;
  }
}

TEST_F(Input, AModalLoopInsideAClickSeesNoSecondRelease) {
  a->onEvent = [&](const std::string& event) {
    if (event != "click") return;
    // The samples wait in the queue until the modal loop below reads them: a move onto b, a press
    // and a release, whose click ends the loop.
    QueuePointer({150, 10});
    QueuePointer({150, 10}, Left);
    QueuePointer({150, 10});
    Desktop().RunModal();
  };
  b->onEvent = [&](const std::string& event) {
    if (event == "click") Desktop().ExitModal();
  };
  Pointer({10, 10}, Left);
  Pointer({10, 10});
  // A probe logs after its hook returns, so a.click stands behind all that b heard inside the
  // loop. There is one a.up and one a.click, because the press on a was over before its click
  // handler ran.
  EXPECT_EQ(TakeLog(), "a.down a.up b.over b.down b.up b.click b.over a.click b.over");
}

TEST_F(Input, HeldInputReachesNobodyAndWhatWaitsWhenTheHoldEndsIsLost) {
  Desktop().SetFocus(a->GetElement());
  TakeLog();
  Desktop().HoldInput();
  Press(KEY_ACTION::Enter);
  Click({150, 10});
  Pointer({150, 10}, WheelDown);
  EXPECT_EQ(TakeLog(), "");
  // The position is still tracked while input is held, although nobody hears of it.
  EXPECT_EQ(Desktop().GetPointerPosition(), (Point{150, 10}));
  // Still waiting when the hold ends: a key, and a press whose button is let go afterwards.
  QueueKey(KEY_ACTION::Enter);
  QueuePointer({10, 10});
  QueuePointer({10, 10}, Left);
  Desktop().ReleaseInput();
  EXPECT_FALSE(Desktop().IsInputHeld());
  // The button is still down from the press that was lost, so this is no new press: a gets just an
  // over, and letting go gives another instead of an up and a click.
  Pointer({12, 10}, Left);
  Pointer({12, 10});
  EXPECT_EQ(TakeLog(), "a.over a.over");

  // A press that the hold comes upon ends there, without a click.
  Pointer({10, 10}, Left);
  Desktop().HoldInput();
  Pointer({10, 10});
  Desktop().ReleaseInput();
  Click({150, 10});
  EXPECT_EQ(TakeLog(),
            "a.down a.up a.leave b.over b.down a.other b.up a.blur b.focus b.click b.over");
}

class Loops : public DesktopTest {
 protected:
  void OnTurn() override {
    // Run returns only once it is told to, so the third turn ends it.
    if (++outerTurns == 3) Desktop().ExitRun();
  }

  int outerTurns = 0;
};

TEST_F(Loops, OnlyTheOuterLoopRunsTheHostsStep) {
  AddBox(Content(), {0, 0, 10, 10}, kWhite);
  // Makes RunModal come back after one turn with nobody calling ExitModal. That turn still draws
  // the box, but OnTurn is not called.
  gModalSingleTurn = true;
  Desktop().RunModal();
  EXPECT_EQ(ScreenAt({5, 5}), kWhite);
  EXPECT_EQ(outerTurns, 0);
  Desktop().Run();
  EXPECT_EQ(outerTurns, 3);
}

TEST(KeyCodeReader, GivesOneKeyATurnAndLosesTheRest) {
  // Both are static because the lambda must convert to a plain function pointer and so cannot
  // capture anything.
  static std::deque<KEY_RECORD> queued;
  static KEY_CODE_READER_PROTOCOL reader{.ReadKey = [](KEY_CODE_READER_PROTOCOL*, KEY_RECORD* key)
                                                        EFIAPI {
                                                          if (queued.empty()) return EFI_NOT_READY;
                                                          *key = queued.front();
                                                          queued.pop_front();
                                                          return EFI_SUCCESS;
                                                        }};
  fake::Keyboard();
  InstallProtocol(gST->ConsoleInHandle, reader);
  CDesktop& desktop = CDesktop::GetInstance();

  queued = {{.character = u'a'}, {.character = u'b'}};
  // This turn takes 'a' as its key and drains the 'b' behind it.
  desktop.RunTurn();
  // A record with modifier state but no character: it is read from the queue, yet the last key
  // stays 'a'.
  queued.push_back({.shiftState = EFI_LEFT_SHIFT_PRESSED, .toggleState = EFI_KEY_STATE_EXPOSED});
  desktop.RunTurn();
  EXPECT_EQ(desktop.GetLastKey().character, u'a');
  EXPECT_TRUE(queued.empty());
}

}  // namespace
}  // namespace qx
