#include "toolkit/widgets/layouts/tile_layout.h"

namespace qx {
namespace {

CBoxView* BoxOf(const CViewElement* tile) {
  return static_cast<CBoxView*>(tile->GetOwner());
}

bool IsBeingDragged(const CViewElement* tile) {
  return BoxOf(tile)->GetDragState().IsDragging();
}

}  // namespace

// This runs inside the tile's CBoxView constructor, so it touches nothing of a derived class.
void CTileLayout::OnChildAdded(CViewElement* container, CViewElement* child) {
  container_ = container;
  child->SetAcceptsPointer(true);
  child->SetExcludedFromLayout(true);
  child->AddListener(&tileMoved_, kXChanged | kYChanged);
  BoxOf(child)->SetDragMode(DragMode::Move);
  CItemLayout::OnChildAdded(container, child);
}

void CTileLayout::OnChildRemoved(CViewElement* container, CViewElement* child) {
  child->SetAcceptsPointer(false);
  child->SetExcludedFromLayout(false);
  child->RemoveListener(&tileMoved_);
  CBoxView* box = BoxOf(child);
  box->SetDragMode(DragMode::None);
  box->GetDragState().End();
  box->GetDragState().SetAxisMode(AxisMode::Both);
  box->GetDragState().SetLimits({});
  CItemLayout::OnChildRemoved(container, child);
}

void CTileLayout::PlaceItems(CViewElement* container) {
  const std::vector<Point> slots = FindSlots(container);
  for (size_t i = 0; i < slots.size(); ++i) {
    CViewElement* tile = GetItems()[i];
    ConfineDrag(BoxOf(tile)->GetDragState(), container, tile);
    if (!IsBeingDragged(tile)) tile->SetPosition(slots[i]);
  }
}

// A press has brought the dragged tile to the front, which makes it the last child.
void CTileLayout::OnTileMoved() {
  CViewElement* front = container_ ? container_->GetLastChild() : nullptr;
  if (front && IsBeingDragged(front)) FollowTile(front);
}

void CTileLayout::Drop() {
  if (!container_ || GetItems().empty()) return;
  // The last move may have come in the same turn as the release.
  FollowTile(container_->GetLastChild());
  followed_.reset();
  LinkItems(container_);
}

void CTileLayout::FollowTile(CViewElement* tile) {
  // Exactly half way between two slots either swap qualifies, so a position is judged only once.
  const Point position = Axis::PositionOf(tile);
  if (std::exchange(followed_, position) == position || !tile->IsVisible()) return;

  for (const Step step : {Step::Forward, Step::Backward}) {
    if (!PassNeighbour(tile, step)) continue;
    while (PassNeighbour(tile, step)) {
    }
    return Relayout(container_);
  }
}

bool CTileLayout::PassNeighbour(const CViewElement* tile, Step step) {
  const std::vector<CViewElement*>& items = GetItems();
  const size_t index = std::find(items.begin(), items.end(), tile) - items.begin();
  const std::optional<size_t> neighbour = VisibleNeighbour(index, step);
  if (!neighbour) return false;

  const Axis axis = SwapAxis();
  const std::vector<Point> slots = FindSlots(container_);
  const int home = axis.Of(slots[index]);
  const int other = axis.Of(slots[*neighbour]);
  const int otherMiddle = other + axis.Length(items[*neighbour]) / 2;
  const int start = axis.Position(tile);
  const int length = axis.Length(tile);

  // A neighbour whose slot lies the other way is in another row.
  const bool passed =
      step == Step::Forward
          ? other > home && start >= home + length / 2 && start + length >= otherMiddle
          : other < home && start + length / 2 <= home && start <= otherMiddle;
  if (passed) SwapItems(index, *neighbour);
  return passed;
}

std::optional<size_t> CTileLayout::VisibleNeighbour(size_t index, Step step) const {
  const std::vector<CViewElement*>& items = GetItems();
  while (step == Step::Forward ? ++index < items.size() : index-- > 0) {
    if (items[index]->IsVisible()) return index;
  }
  return std::nullopt;
}

}  // namespace qx
