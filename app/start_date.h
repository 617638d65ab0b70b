// The date texts of the program: the start date in EDIT31 and the report
// date.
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
