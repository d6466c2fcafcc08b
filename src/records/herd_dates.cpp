#include "records/herd_dates.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "records/farm_animal.h"

namespace {

constexpr int kCentury = 2000;

int TwoDigits(std::string_view text, std::size_t at) {
  return ((text[at] - '0') * 10) + (text[at + 1] - '0');
}

}  // namespace

std::optional<std::chrono::year_month_day> CalendarDay(std::string_view date) {
  if (!FarmAnimal::CheckIfDateIsValid(std::string(date))) {
    return std::nullopt;
  }
  const std::chrono::year_month_day day{
      std::chrono::year{kCentury + TwoDigits(date, 6)},
      std::chrono::month{static_cast<unsigned>(TwoDigits(date, 3))},
      std::chrono::day{static_cast<unsigned>(TwoDigits(date, 0))}};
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
  return static_cast<int>((std::chrono::sys_days{*last} - std::chrono::sys_days{*first}).count());
}
