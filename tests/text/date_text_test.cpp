// The date texts of the window program's start date and of the report
// heading.
#include "text/date_text.h"

#include <gtest/gtest.h>

namespace kettle {
namespace {

TEST(StartDate, TwoDigitYearMonthAndDayAfterABlank) {
  struct Case {
    CalendarDate date;
    const char* start;
    const char* shortText;
  };
  for (const Case& c :
       {Case{{2024, 3, 5}, " 24/03/05", "24/03/05"}, Case{{1999, 12, 31}, " 99/12/31", "99/12/31"},
        Case{{2000, 1, 1}, " 00/01/01", "00/01/01"},
        Case{{2105, 10, 9}, " 05/10/09", "05/10/09"}}) {
    EXPECT_EQ(StartDateText(c.date), c.start);
    EXPECT_EQ(ShortDateText(c.date), c.shortText);
  }
}

}  // namespace
}  // namespace kettle
