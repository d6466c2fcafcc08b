/*
 * Checks, takes apart and builds the herd's dates by fixed character positions, and turns to the
 * chrono calendar only where a real day is needed. The form check comes first throughout: the
 * digit helpers index without looking, so text reaches them only once its length and digits are
 * known. CalendarDay builds on IsHerdDate and adds the calendar test, and DaysBetween builds on
 * CalendarDay.
 */
#include "records/herd_dates.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/characters.h"

namespace {

// Where the parts of "dd/mm/yy" stand.
constexpr std::size_t kDateLength = 8;
constexpr std::size_t kDayAt = 0;
constexpr std::size_t kMonthAt = 3;
constexpr std::size_t kYearAt = 6;
constexpr std::size_t kFirstSlashAt = 2;
constexpr std::size_t kSecondSlashAt = 5;

bool IsOneOf(char c, std::string_view allowed) {
  return allowed.find(c) != std::string_view::npos;
}

// 00 to 31, and 00 to 12: by position, not by calendar.
bool IsDayDigits(std::string_view day) {
  // A first digit of 3 narrows the second to 0 or 1: "31" passes, "32" does not, and "00" passes.
  return IsOneOf(day[0], "0123") && IsDigit(day[1]) && (day[0] != '3' || IsOneOf(day[1], "01"));
}

bool IsMonthDigits(std::string_view month) {
  return IsOneOf(month[0], "01") && IsDigit(month[1]) &&
         (month[0] != '1' || IsOneOf(month[1], "012"));
}

// The two digits at `at`, which the caller has seen to be digits (IsHerdDate, IsYearKey): worked
// out directly, as this runs for every date of every total and page.
int TwoDigits(std::string_view text, std::size_t at) {
  return ((text[at] - '0') * 10) + (text[at + 1] - '0');
}

// Right for 0 to 99 only: 7 gives "07", but 100 would put a character past '9' first.
void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + (value / 10));
  text += static_cast<char>('0' + (value % 10));
}

}  // namespace

bool IsHerdDate(std::string_view text) {
  // The length is tested first, so that every position read after it exists.
  if (text.size() != kDateLength || text[kFirstSlashAt] != '/' || text[kSecondSlashAt] != '/') {
    return false;
  }
  return IsDayDigits(text.substr(kDayAt, 2)) && IsMonthDigits(text.substr(kMonthAt, 2)) &&
         IsDigit(text[kYearAt]) && IsDigit(text[kYearAt + 1]);
}

bool IsYearKey(std::string_view key) {
  return key.size() == kYearKeyLength && key[0] == '/' && IsDigit(key[1]) && IsDigit(key[2]);
}

int YearOfKey(std::string_view key) {
  // "/25" gives 2000 + 25 = 2025; the digits start at 1, after the slash.
  return kCentury + TwoDigits(key, 1);
}

std::string HerdDateText(int day, int month, int year) {
  std::string text;
  text.reserve(kDateLength);
  AppendTwoDigits(text, day);
  text += '/';
  AppendTwoDigits(text, month);
  text += '/';
  AppendTwoDigits(text, year - kCentury);
  return text;
}

std::string FullDateText(const std::chrono::year_month_day& day) {
  std::string text;
  AppendTwoDigits(text, static_cast<int>(static_cast<unsigned>(day.day())));
  text += '/';
  AppendTwoDigits(text, static_cast<int>(static_cast<unsigned>(day.month())));
  text += '/';
  constexpr std::size_t kYearDigits = 4;
  const int year = static_cast<int>(day.year());
  const std::string digits = std::to_string(year);
  // A negative year is left unpadded, as zeros would land in front of its minus sign.
  if (year >= 0 && digits.size() < kYearDigits) {
    text.append(kYearDigits - digits.size(), '0');  // 0044, never read as a year of two digits
  }
  return text + digits;
}

std::optional<std::chrono::year_month_day> CalendarDay(std::string_view date) {
  if (!IsHerdDate(date)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day day{
      std::chrono::year{kCentury + TwoDigits(date, kYearAt)},
      std::chrono::month{static_cast<unsigned>(TwoDigits(date, kMonthAt))},
      std::chrono::day{static_cast<unsigned>(TwoDigits(date, kDayAt))}};
  // Refuses what the form lets through: 29/02/24 is a day, 29/02/25 and 00/01/25 are not.
  if (!day.ok()) {
    return std::nullopt;
  }
  return day;
}

std::optional<int> DaysBetween(std::string_view from, std::string_view to) {
  const std::optional<std::chrono::year_month_day> first = CalendarDay(from);
  const std::optional<std::chrono::year_month_day> last = CalendarDay(to);
  if (!first || !last) {
    return std::nullopt;
  }
  // Going through sys_days counts real days, leap days included: 28/02/24 to 01/03/24 is 2.
  return static_cast<int>((std::chrono::sys_days{*last} - std::chrono::sys_days{*first}).count());
}
