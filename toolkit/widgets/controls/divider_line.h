// A horizontal rule: a bar two pixels high across the widget, in its line colour, else in its text
// colour, and white when it was given neither.
#pragma once

#include "toolkit/widgets/shape.h"
#include "toolkit/widgets/widget.h"

namespace qx {

class CDividerLine final : public CWidget {
 public:
  static constexpr int kThickness = 2;

  explicit CDividerLine(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return bar_->GetElement(); }
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void CentreBar();

  CShape* const bar_;
  Color textColor_ = kTransparent;
  Color lineColor_ = kTransparent;
};

}  // namespace qx
