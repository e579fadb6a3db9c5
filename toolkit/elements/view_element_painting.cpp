// An element's look, what each change of it costs on the screen, and the render pass.
#include "toolkit/desktop/compositor.h"
#include "toolkit/elements/element_controller.h"
#include "toolkit/elements/surface.h"
#include "toolkit/imaging/effects.h"

namespace qx {
namespace {

// Such an ancestor can swing onto the screen what by its position lies outside it.
bool HasRotatedAncestor(const CViewElement& element) {
  const CViewElement* ancestor = element.GetParent();
  while (ancestor && ancestor->GetRotation() == 0) ancestor = ancestor->GetParent();
  return ancestor != nullptr;
}

// An element that only touches an edge is still on the screen.
bool LiesOffScreen(const Rect& bounds, const CViewElement* screen) {
  return screen && (bounds.right < 0 || bounds.left > screen->GetWidth() || bounds.bottom < 0 ||
                    bounds.top > screen->GetHeight());
}

}  // namespace

// For a property that changes how the cached surfaces are composed, but not what is on them.
template <typename T>
void CViewElement::Recompose(T& property, T value) {
  if (property == value) return;
  InvalidateSubtree();
  property = value;
  ForgetSubtreeExtent();
  InvalidateSubtree();
}

void CViewElement::SetAlpha(uint8_t alpha) {
  Recompose(alpha_, alpha);
}

void CViewElement::SetClipChildren(bool on) {
  Recompose(clipChildren_, on);
}

void CViewElement::SetRotation(int degrees) {
  Recompose(rotation_, degrees);
  RenderWhatCameIntoView();
}

void CViewElement::SetPivotX(int x) {
  Recompose(pivot_.x, x);
}

void CViewElement::SetPivotY(int y) {
  Recompose(pivot_.y, y);
}

void CViewElement::SetShadowExtentOn(bool on) {
  Recompose(shadowExtentOn_, on);
}

void CViewElement::SetShadowExtent(int extent) {
  Recompose(shadowExtent_, extent);
}

void CViewElement::SetBackdropBlur(bool on) {
  Recompose(backdropBlur_, on);
}

void CViewElement::SetFlattenSubtree(bool on) {
  DropFlattened();
  Recompose(flattenSubtree_, on);
}

void CViewElement::SetColorMatrixOn(bool on) {
  DropFlattened();
  Recompose(colorMatrixOn_, on);
}

void CViewElement::SetColorMatrix(const ColorMatrix& matrix) {
  colorMatrix_ = std::make_unique<ColorMatrix>(matrix);
  DropFlattened();
  if (colorMatrixOn_) InvalidateSubtree();
}

const ColorMatrix* CViewElement::GetActiveColorMatrix() const {
  return colorMatrixOn_ ? colorMatrix_.get() : nullptr;
}

uint8_t CViewElement::GetEffectiveAlpha() const {
  unsigned alpha = alpha_;
  for (const CViewElement* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    alpha = alpha * ancestor->alpha_ / kOpaque;
  }
  return alpha;
}

void CViewElement::SetBackgroundColor(Color color) {
  if (hasContent_ && backgroundColor_ == color) return;
  backgroundColor_ = color;
  hasContent_ = true;
  MarkDirty();
}

void CViewElement::SetForegroundColor(Color color) {
  if (hasContent_ && foregroundColor_ == color) return;
  foregroundColor_ = color;
  hasContent_ = true;
  MarkDirty();
}

void CViewElement::SetContentFlag(bool& flag, bool on) {
  if (flag == on && (hasContent_ || !on)) return;
  flag = on;
  hasContent_ |= on;
  MarkDirty();
}

void CViewElement::SetScale(float scale) {
  if (std::exchange(scale_, scale) != scale) MarkDirty();
}

void CViewElement::SetImage(Ref<CBitmap> image) {
  if (image_ == image) return;
  image_ = std::move(image);
  MarkDirty();
}

void CViewElement::SetImageById(PictureId picture) {
  SetImage(qx::GetImage(picture));
}

void CViewElement::SetImageById(const EFI_GUID& packageOrFile, uint16_t number) {
  SetImage(GetImageByIdOrGuid(packageOrFile, number));
}

void CViewElement::SetImageByPath(std::string_view path) {
  SetImage(GetImageByPath(path));
}

void CViewElement::SetImageFromPixels(ByteView pixels, const EFI_GUID& key) {
  SetImage(GetImageFromPixels(pixels, size_, key));
}

void CViewElement::MarkDirty() {
  CCompositor::GetInstance().RequestRender(this);
}

void CViewElement::RequestLayout() {
  FireListeners(kMarkedDirty);
  dirty_ = true;
}

void CViewElement::Invalidate() {
  const Rect area = GetBounds().Grown(shadowExtentOn_ ? shadowExtent_ : 0);
  CCompositor::GetInstance().InvalidateElement(this, area);
}

bool CViewElement::IsShown() const {
  const CViewElement* node = this;
  while (node->visible_ && node->parent_) node = node->parent_;
  return node->visible_ && node == CCompositor::GetInstance().GetScreenRoot();
}

void CViewElement::InvalidateSubtree() {
  if (!visible_) return;
  if (parent_) parent_->DropFlattenedUpwards();
  if (IsShown()) CCompositor::GetInstance().InvalidateElement(this, InvalidSubtreeArea());
}

// What the clipping ancestors and the screen leave of the subtree. When the element's own bounds
// cover all of that, as a long list's content covers its viewport, its children need no visit.
Rect CViewElement::InvalidSubtreeArea() const {
  Rect visible = CCompositor::GetInstance().GetScreenRect();
  for (const CViewElement* node = this; node; node = node->parent_) {
    if (node->rotation_ != 0) return GetSubtreeBounds();
    if (node != this && node->clipChildren_) visible = visible.Intersection(node->GetBounds());
  }
  return GetBounds().Contains(visible) ? visible : GetSubtreeBounds();
}

void CViewElement::DropFlattenedUpwards() {
  for (CViewElement* node = this; node; node = node->parent_) node->DropFlattened();
}

Rect CViewElement::GetSubtreeBounds() const {
  const Point origin = GetAbsolutePosition();
  if (!subtreeExtentKnown_) {
    subtreeExtent_ = MeasureSubtree().Moved(-origin.x, -origin.y);
    subtreeExtentKnown_ = true;
  }
  return subtreeExtent_.IsEmpty() ? Rect{} : subtreeExtent_.Moved(origin.x, origin.y);
}

// As rotations turn about a point of the element, the extent moves with it unchanged.
Rect CViewElement::MeasureSubtree() const {
  Rect bounds = GetBounds();
  if (bounds.IsEmpty()) return {};
  if (shadowExtentOn_) bounds = bounds.Grown(std::max(shadowExtent_, 0));
  if (clipChildren_) return bounds;
  for (const CViewElement* child = firstChild_; child; child = child->nextSibling_) {
    if (child->visible_) bounds = bounds.Union(child->GetRotatedBounds(child->GetSubtreeBounds()));
  }
  return bounds;
}

// Stops at an element whose extent is not known: any ancestor's that depends on it is not either.
void CViewElement::ForgetSubtreeExtent() {
  for (CViewElement* node = this; node && node->subtreeExtentKnown_; node = node->parent_)
    node->subtreeExtentKnown_ = false;
}

Rect CViewElement::GetRotatedBounds(const Rect& area) const {
  if (rotation_ == 0 || area.IsEmpty()) return area;
  const Point origin = GetAbsolutePosition();
  return RotatedBounds(area, rotation_, {origin.x + pivot_.x, origin.y + pivot_.y});
}

bool CViewElement::IntersectsScreen() const {
  return GetBounds().Intersects(CCompositor::GetInstance().GetScreenRect());
}

void CViewElement::DropSurface() {
  if (!subtreeHasSurfaces_) return;
  DropFlattenedUpwards();
  for (CViewElement* node = this; node;) {
    if (node->surface_) node->dirty_ = true;
    node->surface_.reset();
    node->DropFlattened();
    node = NextInSubtree(node, std::exchange(node->subtreeHasSurfaces_, false));
  }
}

// What has been off the screen has lost its surface, and needs a render pass when it comes back.
// What has gone off it loses its surface here, as the render pass visits only what is on it.
void CViewElement::RenderWhatCameIntoView() {
  if (CameIntoView(HasRotatedAncestor(*this))) CCompositor::GetInstance().ScheduleRender();
}

// Whether something on the screen in the subtree waits to be painted.
bool CViewElement::CameIntoView(bool swung) {
  if (IsCulled(swung)) return false;
  bool wanted = dirty_ && hasContent_;
  swung |= rotation_ != 0;
  const CChildIndex::Run run = ChildrenToVisit(swung);
  for (CViewElement* child = run.first; child; child = child->nextSibling_) {
    wanted |= child->CameIntoView(swung);
    if (child == run.last) break;
  }
  return wanted;
}

void CViewElement::Render() {
  RenderSubtree(HasRotatedAncestor(*this));
}

// Only what is on the screen is visited; whatever else holds a surface lost it when it moved off.
void CViewElement::RenderSubtree(bool swung) {
  if (IsCulled(swung)) return;
  if (dirty_ && hasContent_) Paint();
  swung |= rotation_ != 0;
  const CChildIndex::Run run = ChildrenToVisit(swung);
  const Ref last(run.last);
  for (Ref child(run.first); child; child = child == last ? nullptr : child->nextSibling_) {
    child->RenderSubtree(swung);
  }
}

// What is hidden or lies off the screen loses its surface.
bool CViewElement::IsCulled(bool swung) {
  const CViewElement* screen = CCompositor::GetInstance().GetScreenRoot();
  const bool culled = !visible_ || (!swung && LiesOffScreen(GetBounds(), screen));
  if (culled) DropSurface();
  return culled;
}

// Of a long list only the rows on the screen; those that have left it lose their surfaces here.
// A rotation can swing any child onto the screen, and keeps every surface that it shows.
CChildIndex::Run CViewElement::ChildrenToVisit(bool swung) {
  const CViewElement* screen = CCompositor::GetInstance().GetScreenRoot();
  if (screen && !swung) return childIndex_.Sweep(*this, 0, screen->GetHeight());
  childIndex_.NoteSurfaceOutside();
  return {firstChild_, lastChild_};
}

void CViewElement::EnsureSurface() {
  if (!surface_) surface_ = std::make_unique<CSurface>(size_);
  NoteSurfaceUpwards();
}

void CViewElement::NoteSurfaceUpwards() {
  const CViewElement* screen = CCompositor::GetInstance().GetScreenRoot();
  for (CViewElement* node = this; node; node = node->parent_) {
    const bool had = std::exchange(node->subtreeHasSurfaces_, true);
    if (!had && node->parent_ && LiesOffScreen(node->GetBounds(), screen))
      node->parent_->childIndex_.NoteSurfaceOutside();
  }
}

void CViewElement::Paint() {
  EnsureSurface();
  // An owner that resizes its element while it draws must not pull the surface from under itself.
  std::unique_ptr<CSurface> surface = std::move(surface_);
  surface->BeginPaint(backgroundColor_, scale_, keepSurfaceContents_);
  if (drawImage_) surface->DrawBitmap(image_, Rect::At({}, size_));
  if (owner_) owner_->Draw(*surface);
  surface->EndPaint(opaqueSurface_);
  if (surface->GetSize() != size_) return;

  surface_ = std::move(surface);
  dirty_ = false;
  DropFlattenedUpwards();
  // A surface that was blank and still is, as most containers' are, has changed nothing.
  if (surface_->TakeVisibleChange()) Invalidate();
}

std::span<Pixel32> CViewElement::LockPixels() {
  hasContent_ = true;
  EnsureSurface();
  CBitmap* pixels = surface_->Pixels();
  return pixels ? pixels->Pixels() : std::span<Pixel32>{};
}

}  // namespace qx
