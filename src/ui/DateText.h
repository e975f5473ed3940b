// Dates as the screens write them: "June", "Sunday", "June 15", "Jun 15",
// "Sunday, June 15".
#pragma once
#include <string>

#include "game/words/CalendarDate.h"

namespace datetext {

std::string MonthName(int month);      // 1..12
std::string WeekdayName(int weekday);  // 0 = Monday .. 6 = Sunday
std::string MonthDay(const words::CalendarDate& date);
std::string ShortMonthDay(const words::CalendarDate& date);  // "Jun 15"
std::string Long(const words::CalendarDate& date);

}  // namespace datetext
