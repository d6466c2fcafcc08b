#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// The herd's dates "dd/mm/yy" as days of the calendar, the year being 2000 + yy. The form alone
// is what typed entry checks (day 00 to 31, month 00 to 12, any two-digit year), so a date of the
// right form may still name no day at all: 31/02/25, 00/01/25.

// The day a date names; none when it is not of the form or names no day of the calendar.
std::optional<std::chrono::year_month_day> CalendarDay(std::string_view date);

// Whole days from `from` to `to` (negative when `to` comes first); none unless both are days.
std::optional<int> DaysBetween(std::string_view from, std::string_view to);
