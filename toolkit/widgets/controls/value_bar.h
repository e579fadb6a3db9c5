// A horizontal bar whose inner part is as wide as the value's share of a maximum. The maximum is
// the size given with the value, or 100 without one. A value above it gives a bar wider than the
// track: nothing is clamped.
#pragma once

#include "toolkit/widgets/widget.h"

namespace qx {

class CValueBar final : public CWidget {
 public:
  static constexpr uint32_t kDefaultMaximum = 100;
  static constexpr Color kTrackColor = kWhite;
  static constexpr Color kBarColor = kAccentColor;

  explicit CValueBar(CViewElement* parent);

  CViewElement* GetBar() const { return bar_; }
  // The limits of the value record, which the bar itself does not use.
  int64_t GetMinimum() const { return minimum_; }
  int64_t GetMaximum() const { return maximum_; }

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueKind(VALUE_KIND kind) override;
  void SetValueData(WidgetValue value, uint32_t maximum = 0) override;
  void SetState(WIDGET_STATE state) override;
  CViewElement* GetChildHost() const override { return GetElement(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CViewElement* const bar_;
  int64_t minimum_ = 0;
  int64_t maximum_ = 0;
};

}  // namespace qx
