#include "frontend/toolkit_words.h"

#include <string>
#include <utility>

#include "core/strings/hii_strings.h"
#include "toolkit/widgets/toolkit_words.h"

namespace qx {
namespace {

constexpr StringId kWeekDayIds[kDaysInWeek] = {
    StringId::WeekDaySunday,    StringId::WeekDayMonday,   StringId::WeekDayTuesday,
    StringId::WeekDayWednesday, StringId::WeekDayThursday, StringId::WeekDayFriday,
    StringId::WeekDaySaturday};

// A string that the package lacks leaves the word as it was.
void Take(StringId id, std::u16string& word) {
  std::u16string text = OwnText(id);
  if (!text.empty()) word = std::move(text);
}

}  // namespace

void FillToolkitWords() {
  if (!gOwnHiiHandle) return;
  TOOLKIT_WORDS& words = gToolkitWords;
  for (size_t day = 0; day < kDaysInWeek; ++day) Take(kWeekDayIds[day], words.weekDays[day]);
  Take(StringId::SwitchOn, words.on);
  Take(StringId::SwitchOff, words.off);
  Take(StringId::SwitchOnCapitals, words.onCapitals);
  Take(StringId::SwitchOffCapitals, words.offCapitals);
  Take(StringId::PickerSet, words.set);
  Take(StringId::PickerCancel, words.cancel);
  Take(StringId::FanPointTip, words.fanPointTip);
}

}  // namespace qx
