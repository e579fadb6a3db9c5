#include "toolkit/widgets/controls/clock_display.h"

#include <array>

#include "runtime/calendar.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/toolkit_words.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

constexpr int kSmallTextSize = 12;
// A day's name too long for its line is drawn smaller, down to this size, rather than cut off.
constexpr int kSmallestDaySize = 9;
constexpr int kTimeTextSize = 32;
constexpr Rect kButtonArea = Rect::At({152, 0}, {18, 18});
constexpr Size kDateSize{70, 15};
constexpr Size kTimeSize{82, 36};
constexpr int kTimeX = 70;
constexpr int kDateDrop = 4;
constexpr int kTimeRise = 2;
constexpr int kTickPeriod = 1;

struct ClockReading {
  std::u16string date;
  std::u16string time;
  // From Sunday.
  int weekDay = 0;
};

// Nothing when the clock cannot be read.
std::optional<ClockReading> ReadClock() {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return std::nullopt;
  constexpr int kDays = static_cast<int>(kDaysInWeek);
  return ClockReading{FormatValueText(WidgetValue(now), VALUE_KIND::Date).value_or(u""),
                      FormatTimeText(now, false), (GetDayOfWeek(now) % kDays + kDays) % kDays};
}

CTextView* MakeView(CViewElement* parent, int textSize) {
  CTextView* view = CreateController<CTextView>(parent);
  view->SetTextSize(ScaleY(textSize));
  view->GetElement()->SetForegroundColor(kWhite);
  return view;
}

}  // namespace

CClockDisplay::CClockDisplay(CViewElement* parent)
    : CControl(parent),
      time_(MakeView(GetContentElement(), kTimeTextSize)),
      date_(MakeView(GetContentElement(), kSmallTextSize)),
      weekDay_(MakeView(GetContentElement(), kSmallTextSize)),
      button_(CreateController<CPushButton>(GetContentElement())) {
  date_->SetHorizontalAlignment(Alignment::Centre);
  weekDay_->SetHorizontalAlignment(Alignment::Centre);
  SetInputEnabled(true);
  button_->BindControl(static_cast<void*>(this));
  button_->GetElement()->SetPosition(kButtonArea.Origin());
  button_->GetElement()->SetSize(kButtonArea.GetSize());
  button_->SetCallback([](void* clock, WIDGET_EVENT event, WidgetValue&) {
    if (event == WIDGET_EVENT::PointerEntered || event == WIDGET_EVENT::PointerLeft) return;
    static_cast<CClockDisplay*>(clock)->Activate();
  });
  timer_.Start(kTickPeriod);
}

CViewElement* CClockDisplay::GetChildHost() const {
  return date_->GetElement();
}

void CClockDisplay::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  const PerLook<WidgetPicture>& icon = Style().icon;
  for (const PROPERTY_RECORD& record : properties) {
    switch (record.Id()) {
      case Property::IconPackage:
      case Property::Icon: ShowIcon(icon.normal); break;
      case Property::FocusIconPackage:
      case Property::FocusIcon: ShowIcon(icon.focus); break;
      case Property::GrayedIconPackage:
      case Property::GrayedIcon: ShowIcon(icon.grayed); break;
      default: break;
    }
  }
  if (Style().font) {
    for (CTextView* view : {date_, time_, weekDay_}) view->SetFont(Style().font);
  }
  LayOut();
}

void CClockDisplay::ShowIcon(const WidgetPicture& icon) {
  if (icon.id == PictureId{}) return;
  icon.ShowOn(button_->GetElement());
}

void CClockDisplay::LayOut() {
  const int height = GetElement()->GetHeight();
  const auto reading = ReadClock();
  date_->GetElement()->SetSize(kDateSize);
  date_->SetText(kSampleDate);
  date_->GetElement()->SetPosition(
      {0, height / 4 - date_->GetElement()->GetHeight() / 2 + kDateDrop});

  time_->GetElement()->SetSize(kTimeSize);
  time_->SetText(reading ? reading->time : u"");
  time_->GetElement()->SetPosition(
      {kTimeX, height / 2 - time_->GetElement()->GetHeight() / 2 - kTimeRise});

  weekDay_->GetElement()->SetSize(kDateSize);
  if (reading) {
    ShowDay(reading->weekDay);
  } else {
    weekDay_->SetText(u"");
  }
  FitDay();
  weekDay_->GetElement()->SetPosition(
      {0, height / 4 + height / 2 - weekDay_->GetElement()->GetHeight() / 2});
}

void CClockDisplay::OnTick() {
  const auto reading = ReadClock();
  if (!reading) return;
  date_->SetText(reading->date);
  time_->SetText(reading->time);
  ShowDay(reading->weekDay);
}

void CClockDisplay::ShowDay(int day) {
  day_ = day;
  const std::u16string& name = gToolkitWords.weekDays[static_cast<size_t>(day)];
  if (name == weekDay_->GetText()) return;
  weekDay_->SetText(name);
  FitDay();
}

void CClockDisplay::FitDay() {
  const int room = weekDay_->GetElement()->GetWidth();
  int size = kSmallTextSize;
  weekDay_->SetTextSize(ScaleY(size));
  while (size > kSmallestDaySize && weekDay_->MeasureWidth() > room) {
    weekDay_->SetTextSize(ScaleY(--size));
  }
}

void CClockDisplay::SetState(WIDGET_STATE state) {
  CControl::SetState(state);
  // The day in the current language, at once rather than at the next tick.
  if (day_) ShowDay(*day_);
  button_->SetState(state);
}

void CClockDisplay::UpdateVisualState() {
  CControl::UpdateVisualState();
  const PerLook<Color>& text = Style().text;
  const Color color = IsHovered() ? text.hover : IsFocused() ? text.focus : text.normal;
  for (CTextView* view : {date_, time_, weekDay_}) {
    SetForegroundIfGiven(view->GetElement(), color);
  }
  GetElement()->MarkDirty();
}

void CClockDisplay::Activate() {
  FireActivate();
}

void CClockDisplay::OnClick(const PointerEvent& /*event*/) {
  if (IsNormal()) Activate();
}

void CClockDisplay::OnPointerEnter(const PointerEvent& event) {
  if (!IsNormal() || IsHovered()) return;
  CControl::OnPointerEnter(event);
  CElementController::OnPointerEnter(event);
}

void CClockDisplay::OnPointerLeave(const PointerEvent& event) {
  if (!IsNormal()) return;
  CControl::OnPointerLeave(event);
  CElementController::OnPointerLeave(event);
}

}  // namespace qx
