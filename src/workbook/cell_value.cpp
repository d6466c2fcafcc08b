/*
 * Builds typed cell values and converts between numbers, dates and their texts. The value makers
 * fill in the display text together with the typed field, numbers through ShortestNumberText and
 * dates through IsoDateText. Serial numbers become dates by adding days to an epoch, and SerialOf
 * reverses this for the 1900 system; both correct for that system's extra day before 1 March 1900.
 * The readers return nothing for input they can't take whole or that names no real date.
 */
#include "workbook/cell_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "text/number_text.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// 30 December 1899: day 0 of the 1900 system from 1 March 1900 on (serial 61); before it the
// system counts one day more, as it takes 1900 for a leap year.
constexpr sys_days k1900Epoch = sys_days(std::chrono::year(1899) / 12 / 30);
constexpr sys_days k1904Epoch = sys_days(std::chrono::year(1904) / 1 / 1);
constexpr double kFictitiousLeapDay = 60;
constexpr double kLastSerial = 2958465;  // 31 December 9999
// Numbers from here up to 1e21 are written in full, without an exponent.
constexpr double kSmallestPlain = 1e-6;
constexpr double kLargestPlain = 1e21;

}  // namespace

std::string_view CellTypeName(CellType type) {
  switch (type) {
    case CellType::kText: return "text";
    case CellType::kNumber: return "number";
    case CellType::kDate: return "date";
    case CellType::kBoolean: return "boolean";
    case CellType::kError: return "error";
    case CellType::kFormula: return "formula";
  }
  return "text";
}

std::string ShortestNumberText(double value) {
  if (value == 0) {
    return "0";  // -0 too
  }
  std::array<char, 400> digits{};
  const double size = std::fabs(value);
  // Both forms give the shortest digits that read back as the same double; only the notation
  // differs. The fixed form is limited to this range, so its text stays far below the buffer's 400
  // characters, where 1e300 would need 301 digits.
  const std::chars_format form = size >= kSmallestPlain && size < kLargestPlain
                                     ? std::chars_format::fixed
                                     : std::chars_format::general;
  const auto [end, error] = std::to_chars(digits.begin(), digits.end(), value, form);
  return error == std::errc() ? std::string(digits.begin(), end) : std::string();
}

std::optional<double> ReadFiniteNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view number = text.substr(first, last + 1 - first);
  double value = 0;
  const char* end = number.data() + number.size();  // NOLINT(*-pointer-arithmetic)
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  // from_chars stops at the first character it can't use, so "12abc" is caught by comparing stop
  // with end. It also accepts "inf" and "nan", which the finite test turns away.
  if (error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<year_month_day> ReadIsoDate(std::string_view text) {
  const std::size_t dash = text.find('-', 1);  // a year may have a sign
  // In "2024-02-29" the first dash is at 4, so the second must be at 7 and the text at least 10
  // long. This check keeps the fixed offsets below inside the text; what follows the day is
  // ignored.
  if (dash == std::string_view::npos || text.size() < dash + 6 || text[dash + 3] != '-') {
    return std::nullopt;
  }
  const std::optional<int> year = WholeFromText<int>(text.substr(0, dash));
  const std::optional<unsigned> month = WholeFromText<unsigned>(text.substr(dash + 1, 2));
  const std::optional<unsigned> day = WholeFromText<unsigned>(text.substr(dash + 4, 2));
  if (!year || !month || !day) {
    return std::nullopt;
  }
  const year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                            std::chrono::day(*day)};
  // The parts may be numbers and still name no day, such as 30 February, which ok() rejects.
  return date.ok() ? std::optional(date) : std::nullopt;
}

CellValue NumberValue(double value) {
  return {CellType::kNumber, ShortestNumberText(value), value};
}

CellValue TextValue(std::string text) {
  return {CellType::kText, std::move(text)};
}

CellValue BooleanValue(bool value) {
  // The boolean member comes after number and date in CellValue, so it is set by name rather than
  // by position.
  CellValue cell{CellType::kBoolean, value ? "TRUE" : "FALSE"};
  cell.boolean = value;
  return cell;
}

CellValue DateValue(year_month_day date) {
  CellValue cell{CellType::kDate, IsoDateText(date)};
  cell.date = date;
  return cell;
}

CellValue ErrorValue(std::string text) {
  return {CellType::kError, std::move(text)};
}

CellValue FormulaValue(std::string formula) {
  return {CellType::kFormula, std::move(formula)};
}

std::optional<year_month_day> SerialDate(double serial, bool from1904) {
  // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
  // upper bound is one past the last serial to admit a time on the last day, and it keeps the cast
  // to int in range.
  if (!(serial >= 0 && serial < kLastSerial + 1)) {
    return std::nullopt;
  }
  const auto whole = static_cast<int>(std::floor(serial));
  if (from1904) {
    return year_month_day(k1904Epoch + days(whole));
  }
  if (whole == static_cast<int>(kFictitiousLeapDay)) {
    // Returned directly because day arithmetic can't produce this date. Its ok() is false, so
    // SerialOf gives nothing for it, while IsoDateText still writes "1900-02-29".
    return std::chrono::year(1900) / 2 / 29;
  }
  // Serial 59 becomes epoch + 60, which is 28 February 1900; serial 61 needs no shift and gives 1
  // March 1900.
  const int shift = whole < kFictitiousLeapDay ? 1 : 0;
  const year_month_day date(k1900Epoch + days(whole + shift));
  if (date.year() < std::chrono::year(1900)) {
    return std::nullopt;  // serial 0, "0 January 1900"
  }
  return date;
}

std::optional<double> SerialOf(year_month_day date) {
  if (!date.ok() || date.year() < std::chrono::year(1900) ||
      date.year() > std::chrono::year(9999)) {
    return std::nullopt;
  }
  const auto serial = static_cast<double>((sys_days(date) - k1900Epoch).count());
  // The reverse of the shift in SerialDate: 1 January 1900 is 2 days after the epoch and becomes
  // 1, while 1 March 1900 is 61 days after it and stays 61.
  return serial < kFictitiousLeapDay + 1 ? serial - 1 : serial;
}

void AppendPadded(std::string& text, int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  // Taking the minimum keeps the unsigned subtraction from wrapping when the number is longer than
  // the width: 7 in width 2 gives "07", and 12345 in width 4 stays as it is.
  text.append(width - std::min(width, digits.size()), '0');
  text += digits;
}

std::string IsoDateText(year_month_day date) {
  std::string text;
  AppendPadded(text, static_cast<int>(date.year()), 4);
  text += '-';
  AppendPadded(text, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  text += '-';
  AppendPadded(text, static_cast<int>(static_cast<unsigned>(date.day())), 2);
  return text;
}
