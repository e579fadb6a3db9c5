#include "frontend/pages/timed_refresh.h"

#include <algorithm>

#include "forms/controls/callbacks.h"
#include "forms/controls/values.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/bound_events.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/readout_marks.h"
#include "frontend/ui_passes.h"
#include "toolkit/elements/view_element.h"
#include "toolkit/widgets/widget.h"

namespace qx {
namespace {

constexpr uint8_t kDateTimeDivisor = 5;
constexpr uint8_t kControlDivisor = 10;
// An action whose SUPPRESS_IF compares this value is sent to its driver at each refresh.
constexpr uint16_t kRefreshedActionValue = 11;

// Choices wait while a list is open or a page slides, and on the monitor tab while a button is
// held down.
bool ChoicesPaused() {
  if (!gTimedRefreshEnabled) return true;
  return gCurrentPage == gAdvancedPage && gActiveTabFormId == advanced_form::kMonitor &&
         IsPointerButtonHeld();
}

bool IsChoiceLike(CONTROL_TYPE type) {
  return type == CONTROL_TYPE::OneOf || type == CONTROL_TYPE::Checkbox ||
         type == CONTROL_TYPE::String;
}

void RaiseChildren(UI_NODE& row, UI_DIRTY_LEVEL level) {
  for (UI_NODE* child = row.firstChild; child; child = child->next) RaiseDirtyLevel(*child, level);
}

// What a node's refresh does; true when its value was read again.
bool RefreshNode(UI_NODE& node, bool& rebuilt) {
  UI_NODE_BINDING& binding = *node.Binding();
  const SETUP_CONTROL& control = *binding.Control();
  switch (control.type) {
    case CONTROL_TYPE::Action:
      if (GetSuppressIfCompareValue(control.condition, control.ifr) == kRefreshedActionValue) {
        if (control.callback) SendActionControlCallback(control);
        rebuilt = true;
        if (node.parent && node.parent->previous) {
          RaiseChildren(*node.parent->previous, UI_DIRTY_LEVEL::Value);
        }
      }
      RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Value);
      return false;
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time:
      // Their value is the clock's, read whenever they are shown.
      RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Value);
      return true;
    default: break;
  }
  if (IsChoiceLike(control.type) && control.refreshTicks != 0) {
    if (ChoicesPaused()) return false;
    if (control.callback && control.type != CONTROL_TYPE::String) {
      KeepControlOldValue(nullptr);
      InvokeControlCallback(control, CallbackSelector::Change);
    }
    rebuilt = true;
    return true;
  }
  return !EFI_ERROR(ReloadControlValue(control));
}

// A readout beside a question is read again while it can be seen, unless a list, a slide, a
// commit of typed text or a held button is in the way.
void RefreshReadoutMark(UI_NODE& node, bool& changed) {
  if (!gTimedRefreshEnabled || gTypedRefresh || IsPointerButtonHeld()) return;
  if (!node.widget || !node.widget->GetElement()->IsVisible()) return;
  if (!IsReadoutMarkShown(*node.Binding())) return;
  RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Value);
  changed = true;
}

void RefreshOne(UI_NODE& node, bool& changed) {
  UI_NODE_BINDING* binding = node.Binding();
  if (!binding || !binding->IsControl() || !binding->Control() || binding->refreshCountdown == 0) {
    return;
  }
  if (--binding->refreshCountdown != 0) return;
  binding->refreshCountdown = ReloadedCountdown(*binding);
  if (binding->role == UI_ROLE::AdvancedText) {
    if (binding->refreshInterval != 0) RefreshReadoutMark(node, changed);
    return;
  }
  bool rebuilt = false;
  if (!RefreshNode(node, rebuilt)) return;
  changed = true;
  if (!node.parent) return;
  if (gTimedRefreshEnabled && rebuilt && gCurrentPage == gAdvancedPage) {
    RefreshControlRow(*node.parent, true);
    MarkOneOfValueNodes(node);
  } else if (rebuilt) {
    RefreshControlRow(*node.parent, true);
  }
}

}  // namespace

uint8_t ReloadedCountdown(const UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.Control();
  if (!control) return 0;
  const uint8_t interval = control->refreshTicks;
  switch (control->type) {
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time:
      return interval ? std::max<uint8_t>(1, interval / kDateTimeDivisor) : binding.refreshInterval;
    case CONTROL_TYPE::Action: return interval ? interval : binding.refreshInterval;
    default:
      if (binding.refreshInterval != 0) return binding.refreshInterval;
      return interval ? std::max<uint8_t>(1, interval / kControlDivisor) : 0;
  }
}

void RefreshTimedControls(UI_NODE& node, bool& changed) {
  RefreshOne(node, changed);
  for (UI_NODE* child = node.firstChild; child; child = child->next) {
    RefreshTimedControls(*child, changed);
  }
}

}  // namespace qx
