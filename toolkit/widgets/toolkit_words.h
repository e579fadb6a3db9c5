// The few words that the toolkit's widgets show of their own: the days of the week, the halves of
// a switch, the picker's buttons and the fan curve's tooltip. English until the front end fills the
// table in the chosen language; a widget reads it each time it shows a word.
#pragma once

#include <array>
#include <string>

namespace qx {

inline constexpr size_t kDaysInWeek = 7;

struct TOOLKIT_WORDS {
  // From Sunday.
  std::array<std::u16string, kDaysInWeek> weekDays = {
      u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  std::u16string on = u"On";
  std::u16string off = u"Off";
  std::u16string onCapitals = u"ON";
  std::u16string offCapitals = u"OFF";
  std::u16string pwm = u"PWM";
  std::u16string dc = u"DC";
  std::u16string set = u"Set";
  std::u16string cancel = u"Cancel";
  // The temperature in degrees and the duty in percent, in that order.
  std::u16string fanPointTip = u"Temperature: %d\u00B0C\nFan Power Duty: %d%%";
};

extern TOOLKIT_WORDS gToolkitWords;

}  // namespace qx
