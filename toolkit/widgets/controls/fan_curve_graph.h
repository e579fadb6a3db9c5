// A fan curve, fan duty over temperature, that the user shapes by dragging its point handles. The
// handles are the graph's child widgets. Four fixed curves and the custom one come from the curve
// record (property 361); the fan-control page selects the mode, reads the points back, and saves
// and restores them for its Undo.
#pragma once

#include "toolkit/widgets/controls/fan_curve_record.h"
#include "toolkit/widgets/layouts/fan_curve_point_layout.h"
#include "toolkit/widgets/widget.h"

namespace qx {

class CFanCurveGraph final : public CWidget {
 public:
  static constexpr Color kFixedCurveColor = kAccentColor;
  static constexpr Color kSavedCurveColor = 0xFFCCCCCC;
  static constexpr Color kLiveCurveColor = kAccentColor;
  static constexpr float kCurveWidth = 2;

  explicit CFanCurveGraph(CViewElement* parent);

  // Only the custom curve can be dragged; the others hide every handle.
  void SetMode(CurveMode mode);
  CurveMode GetMode() const { return mode_; }
  // The x of the five points, then their y.
  std::array<int32_t, 2 * kCurvePointCount> GetPoints() const;
  // Into the record's custom curve.
  void SavePoints();
  // The handles go back to the saved custom curve, which only the custom mode does.
  void RestorePoints();

  // What the page reads and writes.
  FAN_CURVE_RECORD& Record() { return record_; }
  bool startOnZero = false;
  uint32_t recordWord = 0;
  uint32_t recordKey = 0;
  bool modified = false;
  int firstPageValue = 0;
  int secondPageValue = 0;

  CFanCurvePointLayout& Layout() { return *layout_; }

  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return points_; }
  void Draw(CSurface& surface) override;
  void OnLeftUp(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION /*action*/) override { return false; }
  void OnNotify(Notify code) override { GetElement()->SendMessage(code); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CurveLine CustomCurveLine(const FAN_CURVE& curve) const;
  FAN_CURVE LiveCurve() const;

  CViewElement* const points_;
  const Ref<CFanCurvePointLayout> layout_ = MakeRef<CFanCurvePointLayout>();
  Point plotMargin_;
  FAN_CURVE_RECORD record_{};
  CurveMode mode_ = CurveMode::Custom;
};

}  // namespace qx
