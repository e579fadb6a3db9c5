// A horizontal rule: a bar two pixels high across the widget, in the widget's text colour, or white
// when it has none.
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
};

}  // namespace qx
