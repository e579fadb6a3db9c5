#include "toolkit/widgets/widget.h"

#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/picture_ids.h"
#include "toolkit/widgets/axis.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

bool gTimedRefreshEnabled = true;

namespace {

constexpr int kWidgetShadowMargin = 3;

// The widget whose hover put up the hand. It is only compared, as it may be gone.
const CWidget* gHandShownBy = nullptr;

void ShowCursor(PictureId picture, const CWidget* shownBy = nullptr) {
  gHandShownBy = shownBy;
  if (CViewElement* cursor = CCompositor::GetInstance().GetCursorElement()) {
    cursor->SetImageById(picture);
  }
}

// How far the content has to move.
int ScrollDistance(const CViewElement* child, const CViewElement* viewport, int margin, Axis axis,
                   ScrollEdge edge) {
  return edge == ScrollEdge::Start ? axis.ScreenStart(viewport) - axis.ScreenStart(child) + margin
                                   : axis.ScreenEnd(viewport) - axis.ScreenEnd(child) - margin;
}

}  // namespace

CWidget::CWidget(CViewElement* parent) : CBoxView(parent) {
  SetInsetX(0);
  SetInsetY(0);
  SetCornerRadius(0);
  SetShadowMargin(kWidgetShadowMargin);
  SetFillColor(kTransparent);
  SetFrameColor(kTransparent);

  CViewElement* element = GetElement();
  element->SetAcceptsPointer(true);
  element->SetBoxFill(false);
  element->SetBoxOutline(false);
  element->SetBoxShadow(false);
}

// A widget destroyed under the pointer, as by a click that rebuilds the page, hears no leave.
CWidget::~CWidget() {
  if (gHandShownBy == this) ShowCursor(PictureId::CursorArrow);
}

void CWidget::ApplyProperties(const PropertyList& properties) {
  style_.Read(properties);
  for (const PROPERTY_RECORD& record : properties) ApplyToElement(record);
}

void CWidget::ApplyToElement(const PROPERTY_RECORD& record) {
  using namespace Property;
  CViewElement* element = GetElement();
  // The picture is not drawn until a class switches the element's draw-image flag on.
  const auto giveImage = [element](const WidgetPicture& picture) {
    if (picture.IsSet()) element->SetImage(picture.Load());
  };
  switch (record.Id()) {
    case X: return element->SetX(record.As(X));
    case Y: return element->SetY(record.As(Y));
    case Width: return element->SetWidth(record.As(Width));
    case Height: return element->SetHeight(record.As(Height));
    case InsetX: return SetInsetX(record.As(InsetX));
    case InsetY: return SetInsetY(record.As(InsetY));
    case FitHeight: return element->SetFitHeight(record.As(FitHeight));
    case FitWidth: return element->SetFitWidth(record.As(FitWidth));
    case FitBoth: return element->SetFitBoth(record.As(FitBoth));
    case TextColor: return element->SetForegroundColor(record.As(TextColor));
    case Background: return element->SetBackgroundColor(record.As(Background));
    case Alpha: return element->SetAlpha(record.As(Alpha));
    case InputEnabled: return element->SetInputEnabled(record.As(InputEnabled));
    case MarkRememberedPath: return element->SetMarkRememberedPath(record.As(MarkRememberedPath));
    case ForwardKeys: return element->SetKeyForwarding(record.As(ForwardKeys));
    case BoxFill: return element->SetBoxFill(record.As(BoxFill));
    case BoxFrame: return element->SetBoxOutline(record.As(BoxFrame));
    case BoxShadow: return element->SetBoxShadow(record.As(BoxShadow));
    case ImageFile:
    case ImagePackage:
    case Image: return giveImage(style_.image.normal);
    case FocusImageFile:
    case FocusImagePackage:
    case FocusImage: return giveImage(style_.image.focus);
    case HoverImageFile:
    case HoverImagePackage:
    case HoverImage: return giveImage(style_.image.hover);
    case HoverFocusImageFile:
    case HoverFocusImagePackage:
    case HoverFocusImage: return giveImage(style_.image.hoverFocus);
    default: return;
  }
}

void CWidget::SetValueData(WidgetValue value, uint32_t /*size*/) {
  value_ = std::move(value);
}

void CWidget::SetState(WIDGET_STATE state) {
  state_ = state;
  GetElement()->SetVisible(state != WIDGET_STATE::Hidden);
  GetElement()->SetActive(IsNormal());
}

void CWidget::RegisterFocusItem() {
  if (IsInputEnabled()) CDesktop::GetInstance().AddFocusItem(GetElement(), IsNormal());
}

const KEY_RECORD& CWidget::GetLastKeyRecord() {
  return CDesktop::GetInstance().GetLastKey();
}

Look CWidget::GetLook() const {
  if (state_ == WIDGET_STATE::Grayed) return Look::Grayed;
  if (hovered_) return focused_ ? Look::HoverFocus : Look::Hover;
  return focused_ ? Look::Focus : Look::Normal;
}

void CWidget::UpdateVisualState() {
  const Look look = GetLook();
  if (const Color frame = style_.frame[look]) SetFrameColor(frame);
  if (const Color fill = style_.fill[look]) SetFillColor(fill);
}

void CWidget::OnPointerEnter(const PointerEvent& /*event*/) {
  if (hovered_) return;
  hovered_ = true;
  GetElement()->SendMessage(Notify::PointerEntered);
  if (CanReport()) ShowCursor(PictureId::CursorHand, this);
}

void CWidget::OnPointerLeave(const PointerEvent& /*event*/) {
  hovered_ = false;
  GetElement()->SendMessage(Notify::PointerLeft);
  if (CanReport()) ShowCursor(PictureId::CursorArrow);
}

void CWidget::OnSetFocus() {
  focused_ = true;
  gFocusedElement = GetElement();
  GetElement()->SendMessage(Notify::FocusGained);
}

void CWidget::OnKillFocus() {
  focused_ = false;
  GetElement()->SendMessage(Notify::FocusLost);
}

bool CWidget::OnKeyAction(KEY_ACTION action) {
  const std::optional<Notify> message = MessageOfKey(action);
  if (message) GetElement()->SendMessage(*message);
  return message.has_value();
}

void CWidget::OnNotify(Notify code) {
  if (code == Notify::FocusMoved || code == Notify::FocusGained || code == Notify::FocusLost) {
    GetElement()->SendMessage(code);
  }
}

WidgetValue CWidget::Report(WIDGET_EVENT event, WidgetValue value) {
  if (!callback_) return value;
  const Ref keepAlive(this);
  callback_(record_, event, value);
  return value;
}

void CWidget::FireActivate(WidgetValue value) {
  if (CanReport()) Report(WIDGET_EVENT::Activate, std::move(value));
}

void CWidget::ScrollIntoViewAnimated(CViewElement* content, const CViewElement* child,
                                     const CViewElement* viewport, int margin, Orientation axis,
                                     ScrollEdge edge) {
  Point destination = Axis::PositionOf(content);
  (axis == Orientation::Vertical ? destination.y : destination.x) +=
      ScrollDistance(child, viewport, margin, axis, edge);
  scroll_.Start(content, destination);
}

void CWidget::ScrollIntoView(CViewElement* content, const CViewElement* child,
                             const CViewElement* viewport, int margin, ScrollEdge edge) {
  FinishScroll();
  content->SetY(content->GetY() +
                ScrollDistance(child, viewport, margin, Orientation::Vertical, edge));
}

void CWidget::FillContentHeight(CViewElement* host) {
  CWidget::OnHeightChanged();
  host->SetHeight(GetContentElement()->GetHeight());
}

void CWidget::Reveal(CViewElement* content, const CViewElement* child, int margin,
                     Orientation axis) {
  FinishScroll();
  const CViewElement* viewport = GetContentElement();
  if (const auto edge = EdgeCrossed(child, viewport, axis)) {
    ScrollIntoViewAnimated(content, child, viewport, margin, axis, *edge);
  }
}

}  // namespace qx
