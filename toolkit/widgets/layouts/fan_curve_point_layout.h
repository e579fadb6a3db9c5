// The layout of a fan-curve graph's point handles. It places nothing: each handle that is added
// becomes a draggable point, and while the layout is active it keeps the dragged point inside the
// plot, at least kMinimumGap degrees from its neighbours, and the curve from falling as the
// temperature rises. The handles are the graph's child widgets.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/elements/view_element.h"

namespace qx {

// Plot pixels and what they mean: 495 pixels cover 0 to 100 degrees Celsius, and 246 pixels fan
// duty from 100 % at the top to 0 % at the bottom.
int TemperatureAt(int x);
int XOfTemperature(int temperature);
int DutyAt(int y);

class CFanCurvePointLayout final : public CLayoutManager {
 public:
  static constexpr size_t kRoom = 11;
  static constexpr int kMinimumGap = 5;  // Degrees.

  size_t GetPointCount() const { return points_.size(); }
  // Null for a point that has gone.
  CViewElement* GetPoint(size_t index) const { return points_[index].element; }

  bool IsActive() const { return active_; }
  void SetActive(bool on) { active_ = on; }

  void Relayout(CViewElement* /*container*/) override {}
  void OnChildAdded(CViewElement* container, CViewElement* child) override;
  void OnChildRemoved(CViewElement* container, CViewElement* child) override;

 private:
  struct HANDLE_POINT {
    Weak<CViewElement> element;
    std::unique_ptr<CListenerNode> moved;
  };

  std::optional<size_t> IndexOf(const CViewElement* element) const;
  void OnPointMoved(CViewElement* handle);
  void KeepApart(CViewElement* handle, size_t index);
  void KeepRising(CViewElement* handle, size_t index);
  void ShowPointTooltip(const CViewElement* handle) const;

  Weak<CViewElement> container_;
  std::vector<HANDLE_POINT> points_;
  bool active_ = true;
};

}  // namespace qx
