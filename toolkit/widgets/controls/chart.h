// A chart: either a history of samples, drawn as a picture filled in under their line, or one curve
// of a fan curve record, drawn as a line. A page adds each new sample at the end of the history.
#pragma once

#include <vector>

#include "toolkit/widgets/controls/fan_curve_record.h"
#include "toolkit/widgets/widget.h"

namespace qx {

// Given by pointer (property 387) and copied.
struct CHART_RECORD {
  uint8_t mode;  // Area, or any other value for a curve.
  uint8_t reserved1[5];
  uint16_t fullScale;  // The sample that reaches the top.
  uint8_t reserved2[8];
};
static_assert(sizeof(CHART_RECORD) == 16);
static_assert(offsetof(CHART_RECORD, fullScale) == 6);

inline constexpr uint8_t kAreaChart = 0;

class CChart final : public CWidget {
 public:
  static constexpr Color kSampleLineColor = 0x77FFFFFF;

  explicit CChart(CViewElement* parent);

  // The width (property 303) is also the number of samples, one for each pixel.
  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return GetElement(); }
  void Draw(CSurface& surface) override;

  // Shifts the history one place to the left and repaints.
  void AddSample(uint16_t sample);
  std::span<const uint16_t> GetSamples() const { return samples_; }

 private:
  void DrawArea(CSurface& surface) const;
  void DrawCurve(CSurface& surface) const;

  std::vector<uint16_t> samples_;
  CHART_RECORD chart_{};
  FAN_CURVE_RECORD curves_{};
  Point offset_;
  Color lineColor_ = kAccentColor;
};

}  // namespace qx
