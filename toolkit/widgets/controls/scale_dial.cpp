#include "toolkit/widgets/controls/scale_dial.h"

#include <SkCanvas.h>

#include <cmath>

#include "runtime/text.h"
#include "toolkit/desktop/desktop_host.h"
#include "toolkit/elements/surface.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

using namespace Property;

// The scale's colours read on the dark pages: the major ticks in the accent, the rest light.
constexpr Color kMajorTickColor = kAccentColor;
constexpr Color kMinorTickColor = 0xFFC8CCD2;
constexpr Color kLabelColor = 0xFFC8CCD2;
constexpr Color kValueColor = 0xFFE6E8EB;

constexpr int kValueTextSize = 18;
constexpr int kLabelTextSize = 10;
constexpr int kPivot = 100;
constexpr float kValueViewPlace = 0.57f;
// From the inner end of a major tick to the middle of its number.
constexpr int kLabelDistance = 12;

void RotateAbout(SkCanvas& canvas, float degrees, float x, float y) {
  canvas.translate(x, y);
  canvas.rotate(degrees);
  canvas.translate(-x, -y);
}

}  // namespace

CScaleDial::CScaleDial(CViewElement* parent)
    : CWidget(parent),
      hands_{CViewElement::Create(GetContentElement()), CViewElement::Create(GetContentElement())},
      valueView_(CreateController<CTextView>(GetContentElement())),
      major_{3, 8, kMajorTickColor},
      minor_{2, 5, kMinorTickColor},
      labelTextSize_(kLabelTextSize),
      labelColor_(kLabelColor) {
  valueView_->SetText(u"0");
  valueView_->SetTextSize(ScaleY(kValueTextSize));
  valueView_->SetHorizontalAlignment(Alignment::Centre);
  valueView_->GetElement()->SetFitBoth(true);
  valueView_->GetElement()->SetForegroundColor(kValueColor);
  for (CViewElement* hand : hands_) {
    hand->SetPivotX(kPivot);
    hand->SetPivotY(kPivot);
  }
  GetElement()->SetHasContent(true);
}

void CScaleDial::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  const struct {
    CViewElement* element;
    PropertyKey<EFI_GUID> file;
    PropertyKey<EFI_GUID> package;
    PropertyKey<PictureId> picture;
  } pictures[] = {{GetElement(), DialFaceFile, DialFacePackage, DialFace},
                  {hands_[0], DialFirstHandFile, DialFirstHandPackage, DialFirstHand},
                  {hands_[1], DialSecondHandFile, DialSecondHandPackage, DialSecondHand}};
  for (const auto& [element, file, package, id] : pictures) {
    WidgetPicture picture;
    if (const auto key = properties.Get(file)) picture.file = *key;
    properties.Read(package, picture.package);
    properties.Read(id, picture.id);
    picture.ShowOn(element);
  }
  properties.Read(StartAngle, startAngle_);
  properties.Read(EndAngle, endAngle_);
  if (const auto color = properties.Get(TextColor); color && *color) {
    valueView_->GetElement()->SetForegroundColor(*color);
  }
}

void CScaleDial::SetValueRecord(ValueRecord record) {
  CWidget::SetValueRecord(std::move(record));
  TakeDisplayFormat();
}

void CScaleDial::SetValueKind(VALUE_KIND kind) {
  CWidget::SetValueKind(kind);
  TakeDisplayFormat();
}

// Signed values show as their range says.
void CScaleDial::TakeDisplayFormat() {
  const NumberRange* range = GetValueRecord<NumberRange>();
  if (range && IsSignedKind(GetValueKind())) format_ = range->format;
}

void CScaleDial::SetValueData(WidgetValue value, uint32_t size) {
  CWidget::SetValueData(std::move(value), size);
  const auto number = static_cast<uint16_t>(GetValueData() ? GetValueData().Number() : 0);
  const auto angle =
      static_cast<int>(static_cast<double>(endAngle_ - startAngle_) * number / kFullScale +
                       startAngle_ + kPictureTurn);
  for (CViewElement* hand : hands_) hand->SetRotation(angle);
  if (const auto text = FormatValueText(WidgetValue(number), GetValueKind(), format_)) {
    valueView_->SetText(*text);
  }
}

void CScaleDial::OnWidthChanged() {
  CWidget::OnWidthChanged();
  const int width = GetContentElement()->GetWidth();
  for (CViewElement* hand : hands_) hand->SetWidth(width);
  valueView_->GetElement()->SetX(static_cast<int>(kValueViewPlace * width));
}

void CScaleDial::OnHeightChanged() {
  CWidget::OnHeightChanged();
  const int height = GetContentElement()->GetHeight();
  for (CViewElement* hand : hands_) hand->SetHeight(height);
  valueView_->GetElement()->SetY(static_cast<int>(kValueViewPlace * height));
}

void CScaleDial::Draw(CSurface& surface) {
  const auto [width, height] = GetElement()->GetSize();
  const float centreX = width / 2.f;
  const float centreY = height / 2.f;
  SkCanvas& canvas = surface.Canvas();
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setColor(kBlack);

  const SkAutoCanvasRestore restore(&canvas, true);
  RotateAbout(canvas, kPictureTurn + startAngle_, centreX, centreY);
  const float start = startAngle_;
  const float end = endAngle_;
  const double labelStep = end > start ? kFullScale * majorInterval_ / (end - start) : 0;
  const float top = height * (1 - scaleRatio_) * 0.5f;
  double label = 0;
  for (float angle = start; angle <= end; angle += minorInterval_) {
    const float along = angle - start;
    const bool isMajor = along == std::trunc(along / majorInterval_) * majorInterval_;
    const Tick& tick = isMajor ? major_ : minor_;
    paint.setStrokeWidth(tick.width);
    paint.setColor(tick.color);
    canvas.drawLine(centreX, top, centreX, top + tick.length, paint);
    // A full circle's last number would cover its first.
    if (isMajor && !(angle == end && end - start == 360)) {
      DrawLabel(surface, static_cast<int>(label), kPictureTurn + angle);
      label += labelStep;
    }
    RotateAbout(canvas, minorInterval_, centreX, centreY);
  }
}

// Upright, at the place on the circle that the scale has turned to. Zero has no digits, so the
// first number is left out.
void CScaleDial::DrawLabel(CSurface& surface, int number, double angle) const {
  if (number == 0) return;
  const auto [width, height] = GetElement()->GetSize();
  const double radius =
      height / 2.0 - (height * (1 - scaleRatio_) * 0.5 + major_.length + kLabelDistance);
  const double radians = angle * M_PI / 180;
  const Point centre{static_cast<int>(width / 2.0 + radius * std::sin(radians)),
                     static_cast<int>(height / 2.0 - radius * std::cos(radians))};
  const std::u16string text = ValueToText(static_cast<uint64_t>(number));
  const TextStyle style{.size = labelTextSize_, .color = labelColor_};
  const int box = 4 * labelTextSize_;
  const TextBlock block{.area = Rect::At({centre.x - box / 2, centre.y - box / 2}, {box, box}),
                        .flow = {.multiLine = false, .wordBreak = false},
                        .lineHeight = labelTextSize_ + 2,
                        .horizontal = Alignment::Centre,
                        .vertical = Alignment::Centre};
  TextLayoutDraw(TextLayoutSetText(text, style, block), surface, {text, {}}, style);
}

}  // namespace qx
