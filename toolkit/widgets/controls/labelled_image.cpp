#include "toolkit/widgets/controls/labelled_image.h"

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

constexpr int kLabelTextSize = 9;
constexpr int kTextWidth = 50;
// Taken from the content's width before centring, for the picture's frame.
constexpr int kCentringAllowance = 3;

}  // namespace

CLabelledImage::CLabelledImage(CViewElement* parent)
    : CStateImage(parent), text_(CreateController<CTextView>(GetContentElement())) {}

void CLabelledImage::ApplyProperties(const PropertyList& properties) {
  CStateImage::ApplyProperties(properties);
  properties.Read(Property::LabelX, position_.x);
  properties.Read(Property::LabelY, position_.y);
  CViewElement* text = text_->GetElement();
  SetBackgroundIfGiven(text, Style().background.normal);
  const int size = Style().textSize;
  text_->SetTextSize(size != 0 ? size : ScaleY(kLabelTextSize));
  text_->SetVerticalAlignment(Alignment::Centre);
  text->SetFitBoth(true);
  text->SetWidth(kTextWidth);
  text->SetForegroundColor(kWhite);
}

void CLabelledImage::SetValueData(WidgetValue value, uint32_t size) {
  CStateImage::SetValueData(std::move(value), size);
  if (!GetValueData()) return;
  text_->SetText(FormatValueText(GetValueData(), VALUE_KIND::Text).value_or(u""));
  CViewElement* text = text_->GetElement();
  const Size content = GetContentElement()->GetSize();
  const bool centred = position_ == Point{kCentred, kCentred};
  // A text wider than the picture stops at its edges, and is drawn to fit within them.
  const int room = centred ? content.width - kCentringAllowance : content.width - position_.x;
  if (room > 0 && text->GetWidth() > room) text->SetWidth(room);
  if (!centred) return text->SetPosition(position_);
  text->SetPosition({(content.width - kCentringAllowance) / 2 - text->GetWidth() / 2,
                     content.height / 2 - text->GetHeight() / 2});
}

void CLabelledImage::SetState(WIDGET_STATE state) {
  CStateImage::SetState(state);
  text_->GetElement()->SetVisible(state != WIDGET_STATE::Hidden);
}

}  // namespace qx
