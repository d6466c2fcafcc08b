#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The herd's dates, in one place: the form "dd/mm/yy" in which they are typed, kept and written,
// the sale year "/yy" by which they are totalled, the century of their two-digit years, and the
// days of the calendar they name. A reader of another form of date (a spreadsheet's) finds its
// day, month and year and hands them to HerdDateText.

// The century of every two-digit year: yy is the year 2000 + yy.
inline constexpr int kCentury = 2000;
// The last year that two digits keep.
inline constexpr int kLastYear = kCentury + 99;

// The form "dd/mm/yy" alone, as typed entry checks it, by position: day 00 to 31, month 00 to 12,
// any two-digit year. A date of the right form may still name no day at all: 31/02/25, 00/01/25.
bool IsHerdDate(std::string_view text);

// The sale year "/yy" stands at positions 6 to 8 of a date (from 1): a longer text is looked at
// in the same place, a shorter one holds no year (empty).
inline constexpr std::size_t kYearKeyAt = 5;
inline constexpr std::size_t kYearKeyLength = 3;

constexpr std::string_view YearKeyOf(std::string_view date) {
  return date.size() < kYearKeyAt + kYearKeyLength ? std::string_view()
                                                   : date.substr(kYearKeyAt, kYearKeyLength);
}

// A sale year as the totals take it: '/' and two digits.
bool IsYearKey(std::string_view key);

// The year a sale-year key names, 2000 + yy; the key must be one (IsYearKey).
int YearOfKey(std::string_view key);

// "dd/mm/yy": the day and month (0 to 99 each) in two digits, and the last two of the year (one
// of kCentury to kLastYear). Check the result with IsHerdDate: nothing here checks the numbers.
std::string HerdDateText(int day, int month, int year);

// "dd/mm/yyyy": a day of the calendar with its year in full (four digits at least), for readers
// outside the herd.
std::string FullDateText(const std::chrono::year_month_day& day);

// The day a date names; none when it is not of the form or names no day of the calendar.
std::optional<std::chrono::year_month_day> CalendarDay(std::string_view date);

// Whole days from `from` to `to` (negative when `to` comes first); none unless both are days.
std::optional<int> DaysBetween(std::string_view from, std::string_view to);
