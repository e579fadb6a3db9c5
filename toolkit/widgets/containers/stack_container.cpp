#include "toolkit/widgets/containers/stack_container.h"

#include "toolkit/desktop/focus_list.h"

namespace qx {

CStackContainer::CStackContainer(CViewElement* parent)
    : CScrollingContainer(parent, Orientation::Horizontal, AxisMode::Both) {
  List()->SetLayoutManager(layout_);
}

void CStackContainer::ApplyProperties(const PropertyList& properties) {
  CScrollingContainer::ApplyProperties(properties);
  const LayoutParameters& parameters = Style().layout;
  if (parameters.direction) {
    const Axis axis = *parameters.direction;
    SetOrientation(*parameters.direction);
    layout_->SetOrientation(*parameters.direction);
    layout_->SetStartOffset(axis.Scale(parameters.startOffset));
    layout_->SetGap(axis.Scale(parameters.gap));

    const Axis across = axis.Across();
    across.SetLength(Viewport(), across.Length(GetElement()) + parameters.extraBreadth);
    FollowViewport();
  }
  layout_->Relayout(List());
}

void CStackContainer::SetValueData(WidgetValue value, uint32_t size) {
  CWidget::SetValueData(std::move(value), size);
  const std::span<const uint16_t> ids = GetValueData().Order();
  const std::vector<CViewElement*>& tiles = layout_->GetItems();
  for (size_t i = 0; i < std::min(ids.size(), tiles.size()); ++i) tiles[i]->SetId(ids[i]);
}

void CStackContainer::ResetScroll() {
  Settle();
  layout_->Relayout(List());
  List()->SetPosition({0, 0});
}

void CStackContainer::OnLeftUp(const PointerEvent& /*event*/) {
  const std::vector<CViewElement*>& tiles = layout_->GetItems();
  if (tiles.empty()) return;
  layout_->Drop();
  ReorderFocusItems(tiles);

  TileOrder ids;
  for (const CViewElement* tile : tiles) ids.push_back(static_cast<uint16_t>(tile->GetId()));
  if (IsBound()) Report(WIDGET_EVENT::Activate, std::move(ids));
}

bool CStackContainer::OnKeyAction(KEY_ACTION action) {
  if (const auto step = StepOfArrow(action)) {
    if (!RevealAndFocus(FocusableBeside(GetElement()->GetRememberedChild(), *step))) {
      GetElement()->SendMessage(step == Step::Forward ? Notify::Down : Notify::Up);
    }
    return true;
  }
  if (action == KEY_ACTION::Home) return FocusFirstEnabled();
  return action == KEY_ACTION::End && FocusLastEnabled();
}

// Whether a tile's key stays in the stack, even if nothing comes of it.
bool CStackContainer::HandlesKey(KEY_ACTION action) const {
  const bool sideways = action == KEY_ACTION::Left || action == KEY_ACTION::Right;
  if (GetOrientation() == Orientation::Horizontal) return sideways;
  return !sideways && action != KEY_ACTION::Tab;
}

void CStackContainer::OnNotify(Notify code) {
  if (const auto key = KeyOfMessage(code); key && HandlesKey(*key)) {
    OnKeyAction(*key);
  } else if (code == Notify::FocusGained) {
    RememberFocusedChild(GetElement());
    GetElement()->UpdateHighlight();
  } else if (code != Notify::FocusLost) {
    GetElement()->SendMessage(code);
  }
}

}  // namespace qx
