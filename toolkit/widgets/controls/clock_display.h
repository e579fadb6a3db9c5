// The date, the time and the day of the week from the real-time clock, read again at every tick
// of the timer service, with a small button beside the time. Activating the clock or its button
// reports Activate, so that a page can open its date and time settings from it.
#pragma once

#include "toolkit/desktop/timer_service.h"
#include "toolkit/widgets/control.h"

namespace qx {

class CTextView;
class CPushButton;

class CClockDisplay final : public CControl {
 public:
  // Shown in the date line until the first tick.
  static constexpr std::u16string_view kSampleDate = u"20130101";

  explicit CClockDisplay(CViewElement* parent);

  CTextView* GetDateView() const { return date_; }
  CTextView* GetTimeView() const { return time_; }
  CTextView* GetWeekDayView() const { return weekDay_; }
  CPushButton* GetButton() const { return button_; }

  void ApplyProperties(const PropertyList& properties) override;
  void SetState(WIDGET_STATE state) override;
  void UpdateVisualState() override;
  void Activate() override;
  CViewElement* GetChildHost() const override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override { return ActivateOnEnter(action); }

 private:
  void OnTick();
  void LayOut();
  void ShowIcon(const WidgetPicture& icon);
  // The day's name from the toolkit's words; the day is kept for a change of language.
  void ShowDay(int day);
  // A name too long for its line is drawn smaller.
  void FitDay();

  CTextView* const time_;
  CTextView* const date_;
  CTextView* const weekDay_;
  CPushButton* const button_;
  std::optional<int> day_;
  CCallbackTimer timer_{[this] { OnTick(); }};
};

}  // namespace qx
