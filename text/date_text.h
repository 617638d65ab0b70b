// The date texts: the start date the window program shows in EDIT31, and
// the date of the report heading (the window program's and kettle-calc's).
#pragma once

#include <string>

namespace kettle {

struct CalendarDate {
  int year, month, day;
};

// " YY/MM/DD": a blank, the year modulo 100, the month and the day, each two
// digits. 5 March 2024 -> " 24/03/05".
std::string StartDateText(const CalendarDate& date);

// "YY/MM/DD", the same without the blank.
std::string ShortDateText(const CalendarDate& date);

}  // namespace kettle
