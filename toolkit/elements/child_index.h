// Finds an element's children by their position, so that the passes which draw only what lies in
// one band of the screen need not visit every row of a long list. It serves a parent whose visible
// children follow one another down the screen; for any other it answers that every child may lie
// in the band. The element marks it stale whenever a child comes, goes, moves, resizes, shows or
// hides, and it sorts itself out again at the next question.
#pragma once

#include <cstddef>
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

  // A child off the band may have taken a surface, which only a walk of every child drops.
  void NoteSurfaceOutside() { surfacesOutside_ = true; }

  // Every child that reaches the rows from `top` to `bottom` of the screen, edges included, lies
  // in the run; some in it may not.
  Run Find(const CViewElement& parent, int top, int bottom);

  // For the passes after which only children that reach the band keep their surfaces: the run they
  // visit. The children of the last sweep's run that have left the band lose their surfaces here,
  // so a scroll costs what is on the screen. When a child outside may hold one, the run is all of
  // them, and the pass drops what it finds outside.
  Run Sweep(const CViewElement& parent, int top, int bottom);

 private:
  // Indexes into `children_`, from `begin` up to but not including `end`.
  struct Span {
    size_t begin = 0;
    size_t end = 0;
  };

  void Rebuild(const CViewElement& parent);
  // Whether the child can come after those listed.
  bool Follows(const CViewElement& parent, const CViewElement& child) const;
  Span Band(int top, int bottom) const;
  Run RunOf(Span span) const;

  std::vector<CViewElement*> children_;  // The visible ones, in order down the screen.
  Span swept_;                           // Outside it none holds a surface, unless noted.
  bool stale_ = true;
  bool ordered_ = false;
  bool surfacesOutside_ = true;
};

}  // namespace qx
