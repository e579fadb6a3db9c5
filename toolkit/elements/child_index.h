// Finds an element's children by their position, so that the passes which draw only what lies in
// one band of the screen need not visit every row of a long list. It serves a parent whose visible
// children follow one another down the screen; for any other it answers that every child may lie
// in the band. The element marks it stale whenever a child comes, goes, moves, resizes, shows or
// hides, and it sorts itself out again at the next question.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace qx {

class CViewElement;

class CChildIndex {
 public:
  // Children from the first to the last, following the sibling links; both null when none can
  // reach the band.
  struct Run {
    CViewElement* first = nullptr;
    CViewElement* last = nullptr;
  };

  // Below this many children a walk of them all costs less than keeping the index.
  static constexpr size_t kLeastChildren = 32;

  void MarkStale() {
    stale_ = true;
    surfacesOutside_ = true;
  }

  // A child that lies off the screen has taken a surface, which only a walk of every child drops.
  void NoteSurfaceOutside() { surfacesOutside_ = true; }
  bool TakeSurfacesOutside() { return std::exchange(surfacesOutside_, false); }

  // Every child that reaches the rows from `top` to `bottom` of the screen, edges included, lies
  // in the run; some in it may not.
  Run Find(const CViewElement& parent, int top, int bottom);

 private:
  void Rebuild(const CViewElement& parent);
  // Whether the child can come after those listed.
  bool Follows(const CViewElement& parent, const CViewElement& child) const;

  std::vector<CViewElement*> children_;  // The visible ones, in order down the screen.
  bool stale_ = true;
  bool ordered_ = false;
  bool surfacesOutside_ = true;
};

}  // namespace qx
