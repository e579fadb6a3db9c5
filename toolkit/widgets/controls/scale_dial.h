// A round gauge: a scale of ticks with numbers over an arc, two pictures that turn with the value,
// and the value as text. The scale always reads 0 to 900 over the arc, and a value turns the
// pictures on the same scale; one above 900 turns them past the arc's end.
#pragma once

#include "toolkit/widgets/widget.h"

namespace qx {

class CTextView;

class CScaleDial final : public CWidget {
 public:
  static constexpr int kFullScale = 900;
  // The scale and the turning pictures are drawn pointing up, and the scale's zero lies a quarter
  // turn clockwise from there, before the start angle.
  static constexpr int kPictureTurn = 90;

  explicit CScaleDial(CViewElement* parent);

  CViewElement* GetFirstHand() const { return hands_[0]; }
  CViewElement* GetSecondHand() const { return hands_[1]; }
  CTextView* GetValueView() const { return valueView_; }

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueRecord(ValueRecord record) override;
  void SetValueKind(VALUE_KIND kind) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  CViewElement* GetChildHost() const override { return GetElement(); }
  void Draw(CSurface& surface) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  struct Tick {
    int width;
    int length;
    Color color;
  };

  void TakeDisplayFormat();
  void DrawLabel(CSurface& surface, int number, double angle) const;

  std::array<CViewElement*, 2> hands_;
  CTextView* const valueView_;
  int startAngle_ = 0;
  int endAngle_ = 0;
  NumberFormat format_ = NumberFormat::SignedDecimal;
  Tick major_;
  Tick minor_;
  int labelTextSize_;
  Color labelColor_;
  float majorInterval_ = 30;
  float minorInterval_ = 6;
  float scaleRatio_ = 0.8f;
};

}  // namespace qx
