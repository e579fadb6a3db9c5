// The Gregorian calendar.
#pragma once

#include "uefi/base.h"

namespace qx {

// 0 for Sunday up to 6 for Saturday. The date is not checked.
constexpr int GetDayOfWeek(const EFI_TIME& time) {
  // Counting months from March puts the leap day at the end of the year.
  const bool beforeMarch = time.Month <= 2;
  const int month = time.Month + (beforeMarch ? 10 : -2);
  const int year = time.Year - (beforeMarch ? 1 : 0);
  const int century = year / 100;
  const int rest = year % 100;
  return (rest + 5 * century + (13 * month - 1) / 5 + century / 4 + rest / 4 + time.Day) % 7;
}

constexpr bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int DaysInMonth(int year, int month) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

}  // namespace qx
