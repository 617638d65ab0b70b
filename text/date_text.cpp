#include "text/date_text.h"

#include <cstdio>

namespace kettle {

std::string ShortDateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", ((date.year % 100) + 100) % 100, date.month,
                date.day);
  return text;
}

std::string StartDateText(const CalendarDate& date) { return " " + ShortDateText(date); }

}  // namespace kettle
