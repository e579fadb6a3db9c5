#include "toolkit/desktop/compositor.h"

#include "runtime/hardware.h"
#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/frame_trace.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/elements/layer_list.h"

namespace qx {

namespace {

// What the compositor registers each of its events with.
constexpr uint32_t kRenderParameter = 0;
constexpr uint32_t kComposeParameter = 1;

}  // namespace

CCompositor::CCompositor() {
  CDesktop::GetInstance().RegisterListener(this, DESKTOP_EVENT::Render, kRenderParameter);
  CDesktop::GetInstance().RegisterListener(this, DESKTOP_EVENT::Compose, kComposeParameter);
}

CCompositor& CCompositor::GetInstance() {
  static auto* const instance = new CCompositor;
  return *instance;
}

bool CCompositor::SetScreenRoot(Ref<CViewElement> root) {
  if (!screenBitmap_ || screenBitmap_->GetSize() != root->GetSize()) {
    Ref<CBitmap> bitmap = CBitmap::Create(root->GetSize());
    if (!bitmap) return false;
    screenBitmap_ = std::move(bitmap);
  }
  screenRoot_ = std::move(root);
  ScheduleRender();
  InvalidateScreen();
  return true;
}

void CCompositor::RequestRender(CViewElement* element) {
  element->RequestLayout();
  ScheduleRender();
}

void CCompositor::ScheduleRender() {
  if (std::exchange(renderPending_, true)) return;
  CDesktop::GetInstance().RaiseEvent(DESKTOP_EVENT::Render);
}

void CCompositor::InvalidateElement(const CViewElement* element, Rect area) {
  for (const CViewElement* node = element; node != screenRoot_; node = node->GetParent()) {
    if (!node || !node->IsVisible()) return;
    if (node != element && node->ClipsChildren()) area = area.Intersection(node->GetBounds());
    // A rotated subtree is sampled as one picture, all of which may shift with its outline.
    if (node->GetRotation() != 0)
      area = node->GetRotatedBounds(area.Union(node->GetSubtreeBounds()));
  }
  if (!area.Intersects(GetScreenRect())) return;
  dirty_.Add(area, GetScreenRect());
  CDesktop::GetInstance().RaiseEvent(DESKTOP_EVENT::Compose);
}

void CCompositor::InvalidateScreen() {
  dirty_.Clear();
  InvalidateElement(screenRoot_, GetScreenRect());
}

void CCompositor::OnEvent(DESKTOP_EVENT event, uint32_t /*parameter*/) {
  if (event == DESKTOP_EVENT::Render) Render();
  if (event == DESKTOP_EVENT::Compose) Compose();
}

void CCompositor::Flush() {
  Render();
  Compose();
}

void CCompositor::Render() {
  // Lists lay their rows out in the deferred updates, and a page may be built between two turns.
  CDeferredUpdateList::GetInstance().Run();
  if (screenRoot_ && renderPending_) {
    const uint64_t start = hardware::ReadTimeStampCounter();
    screenRoot_->Render();
    // The frame that composes what this pass painted begins here.
    if (!dirty_.Rects().empty() && !frameStart_) frameStart_ = start;
  }
  renderPending_ = false;
}

uint64_t CCompositor::DirtyPixels() const {
  uint64_t pixels = 0;
  for (const Rect& rect : dirty_.Rects())
    pixels += static_cast<uint64_t>(rect.Width()) * rect.Height();
  return pixels;
}

void CCompositor::Compose() {
  if (dirty_.Rects().empty()) return;
  const uint64_t composing = hardware::ReadTimeStampCounter();
  const uint64_t start = frameStart_ ? frameStart_ : composing;
  frameStart_ = 0;
  CLayerList layers(*screenRoot_, dirty_.Bounds());

  // A blur spreads every change beneath it, and its coming and going change the whole screen.
  if (backdropBlurred_ || layers.HasBackdropBlur()) {
    InvalidateScreen();
    layers = CLayerList(*screenRoot_, GetScreenRect());
    backdropBlurred_ = layers.HasBackdropBlur();
  }

  for (const Rect& rect : dirty_.Rects()) layers.Paint(*screenBitmap_, rect);
  CGopBlitter::GetInstance().BlitRects(dirty_.Rects(), *screenBitmap_);
  if (IsFrameTraceOn()) TraceFrame(start, composing, DirtyPixels());
  dirty_.Clear();
}

}  // namespace qx
