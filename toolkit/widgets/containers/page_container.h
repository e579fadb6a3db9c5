// A page, or a part of one. It moves the focus among its items as its edge policy says, slides in
// or fades out, and reports timer ticks and the keys that no item has used.
#pragma once

#include "toolkit/desktop/timer_service.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

class CPageContainer : public CWidget, private CAnimationCallback {
 public:
  static constexpr WIDGET_CLASS_TAG kClassTag{u"CPageContainer"};

  explicit CPageContainer(CViewElement* parent);
  ~CPageContainer() override;

  // The next transition fades the page out and hides it, in place of sliding it in from the right.
  void SetFadeOut(bool on) { fadeOut_ = on; }
  // The page's place is where it was at its first transition.
  void StartTransition();
  // Takes a running transition to its end at once.
  void FinishTransition();
  bool IsInTransition() const { return transition_.IsRunning(); }

  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return GetElement(); }
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;
  void OnTimer(uint32_t /*argument*/) override { OnTimerTick(); }

 protected:
  void OnTimerTick() { Report(WIDGET_EVENT::Tick); }

 private:
  static constexpr uint32_t kTransitionMilliseconds = 400;

  void OnProgress(uint32_t argument, double progress) override;
  void OnEnd(uint32_t argument) override;

  bool FocusLastItem();
  void OnArrow(Notify code, Step step);
  bool Wraps() const;

  EdgePolicy edges_ = EdgePolicy::WrapWhenTopLevel;
  bool fadeOut_ = false;
  std::optional<Point> home_;
  CAnimator transition_{this, kTransitionMilliseconds, EaseInCubic};
  CCallbackTimer timer_{[this] { OnTimerTick(); }};
};

}  // namespace qx
