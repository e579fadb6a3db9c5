// A controller that writes every event it gets into a shared log.
#pragma once

#include <functional>
#include <string>

#include "tests/host/desktop/desktop_fixture.h"
#include "toolkit/elements/element_controller.h"

namespace qx {

// The overrides hand a short event name to Note, so a test can compare a whole exchange with one
// string. The log is held by reference and must outlive the events that the probe gets.
class CProbe : public CElementController {
 public:
  CProbe(CViewElement* parent, std::string name, std::string& log)
      : CElementController(parent), name_(std::move(name)), log_(log) {}

  void OnLeftDown(const PointerEvent& event) override { Note("down", event); }
  void OnLeftUp(const PointerEvent& event) override { Note("up", event); }
  void OnOtherReleased(const PointerEvent& event) override { Note("other", event); }
  void OnClick(const PointerEvent& event) override { Note("click", event); }
  void OnThirdButton(const PointerEvent& event) override { Note("third", event); }
  void OnPointerEnter(const PointerEvent& event) override { Note("over", event); }
  void OnPointerLeave(const PointerEvent& event) override { Note("leave", event); }
  void OnDragMove(const PointerEvent& event) override { Note("drag", event); }
  void OnSetFocus() override { Note("focus"); }
  void OnKillFocus() override { Note("blur"); }
  void OnTimer(uint32_t) override { Note("timer"); }
  void OnNotify(Notify) override { Note("notify"); }
  void RefreshElementFlag() override { Note(GetElement()->IsHighlighted() ? "lit" : "unlit"); }
  bool OnKeyAction(KEY_ACTION action) override {
    Note("key");
    // True ends the key's way here; false lets it go on to the parent.
    return action == usedAction;
  }

  KEY_ACTION usedAction = KEY_ACTION::Enter;
  Point lastPosition;
  uint32_t lastFlags = 0;
  std::function<void(const std::string& event)> onEvent;

 private:
  // Runs the hook before writing the entry, so whatever the hook sets off is logged ahead of the
  // event that caused it. Events without a pointer pass the default event and thereby reset
  // lastPosition and lastFlags to zero.
  void Note(const std::string& what, const PointerEvent& event = {}) {
    if (onEvent) onEvent(what);
    log_ += (log_.empty() ? "" : " ") + name_ + "." + what;
    lastPosition = {event.x, event.y};
    lastFlags = event.flags;
  }

  std::string name_;
  std::string& log_;
};

// Owns the log that its probes share.
class ProbeTest : public DesktopTest {
 protected:
  CProbe* AddProbe(CViewElement* parent, const std::string& name, const Rect& area = {}) {
    auto* probe = CreateController<CProbe>(parent, name, log_);
    CViewElement* element = Place(probe->GetElement(), area);
    element->SetAcceptsPointer(true);
    element->SetInputEnabled(true);
    element->SetActive(true);
    // Items join the focus list in the order of the AddProbe calls, and tests rely on that order.
    Desktop().AddFocusItem(element, true);
    return probe;
  }

  // Leaves the log empty, so the next call returns only what came later.
  std::string TakeLog() { return std::exchange(log_, ""); }

 private:
  std::string log_;
};

}  // namespace qx
