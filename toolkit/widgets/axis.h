// Geometry along one direction, so that rows and columns share their code.
#pragma once

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/elements/view_element.h"
#include "toolkit/widgets/properties.h"

namespace qx {

// Reduces points, sizes and scale factors to the one component that a flag selects, so that
// callers do their sums on plain lengths and need no branch of their own for the direction.
class Axis {
 public:
  // Not explicit, so that an Orientation turns into an Axis by itself, as the return in Across
  // needs.
  constexpr Axis(Orientation orientation) : vertical_(orientation == Orientation::Vertical) {}

  constexpr bool IsVertical() const { return vertical_; }
  constexpr Axis Across() const {
    return vertical_ ? Orientation::Horizontal : Orientation::Vertical;
  }

  constexpr int Of(Point point) const { return vertical_ ? point.y : point.x; }
  int Scale(int length) const { return vertical_ ? ScaleY(length) : ScaleX(length); }

  int Position(const CViewElement* element) const { return Of(PositionOf(element)); }
  int Length(const CViewElement* element) const {
    return vertical_ ? element->GetHeight() : element->GetWidth();
  }
  // Read from the element's bounds, whereas Position reads the X or Y that SetPosition writes.
  int ScreenStart(const CViewElement* element) const { return Of(element->GetBounds().Origin()); }
  // One past the last pixel: a start of 100 and a length of 40 give 140.
  int ScreenEnd(const CViewElement* element) const {
    return ScreenStart(element) + Length(element);
  }

  void SetPosition(CViewElement* element, int position) const {
    vertical_ ? element->SetY(position) : element->SetX(position);
  }
  void SetLength(CViewElement* element, int length) const {
    vertical_ ? element->SetHeight(length) : element->SetWidth(length);
  }

  static Point PositionOf(const CViewElement* element) {
    return {element->GetX(), element->GetY()};
  }

 private:
  bool vertical_;
};

}  // namespace qx
