/*
 * Sorts one date cell of a herd list into a DateVerdict and rewrites other accepted forms as
 * dd/mm/yy. ReadDateCell first lets through a cell already in that form, then has ReadNumbers take
 * the cell apart with a Pieces cursor. Each successful read on the cursor cuts what it matched off
 * the front, so the order of the calls is the grammar of the dates. ReadNumbers settles the form;
 * ReadDateCell then judges month, year and calendar. The last two functions word refusals.
 */
#include "command/date_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "records/herd_dates.h"
#include "text/characters.h"
#include "text/number_text.h"

namespace {

constexpr int kMonths = 12;
constexpr int kLongestMonth = 31;

// The months' names; each is also written as its first three letters, and September as "Sept".
constexpr std::array<std::string_view, kMonths> kMonthNames = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
constexpr std::size_t kAbbreviation = 3;

// The word must be in lower case already, as MonthName passes it. "nov" and "november" match,
// "nove" does not.
bool NamesMonth(std::string_view word, std::string_view month) {
  return word == month || word == month.substr(0, kAbbreviation) ||
         (month == "september" && word == "sept");
}

// Reads the cell from the front, one piece at a time.
class Pieces {
 public:
  explicit Pieces(std::string_view text) : text_(text) {}

  // A number of `fewest` to `most` digits; -1 where there is none.
  int Number(std::size_t fewest, std::size_t most) {
    std::size_t length = 0;
    while (length < text_.size() && IsDigit(text_[length])) {
      ++length;
    }
    // A run of the wrong length stays in the text whole instead of being cut: Number(1, 2) gives
    // -1 for "123", not 12. digits_ then still holds the length of an earlier number.
    if (length < fewest || length > most) {
      return -1;
    }
    const int value = WholeFromText<int>(text_.substr(0, length)).value_or(-1);
    digits_ = length;
    text_.remove_prefix(length);
    return value;
  }

  // The month of an English month's name or abbreviation (which may end in a full stop), 1 to
  // 12; -1 where there is none.
  int MonthName() {
    std::size_t length = 0;
    while (length < text_.size() && IsLetter(text_[length])) {
      ++length;
    }
    const std::string word = LowerAscii(text_.substr(0, length));
    const auto* const month = std::ranges::find_if(
        kMonthNames, [&word](std::string_view name) { return NamesMonth(word, name); });
    if (month == kMonthNames.end()) {
      return -1;
    }
    text_.remove_prefix(length);
    // A full stop goes only with a shortened name; after a full name it stays, and the separator
    // that ReadNumbers expects next is not found.
    if (word != *month && text_.starts_with('.')) {
      text_.remove_prefix(1);
    }
    return static_cast<int>(month - kMonthNames.begin()) + 1;
  }

  bool Separator(char separator) {
    if (!text_.starts_with(separator)) {
      return false;
    }
    text_.remove_prefix(1);
    return true;
  }

  [[nodiscard]] bool Ended() const { return text_.empty(); }
  // How many digits the last number had.
  [[nodiscard]] std::size_t Digits() const { return digits_; }

 private:
  // A view that shrinks from the front, so the cell's characters must outlive this object.
  std::string_view text_;
  std::size_t digits_ = 0;
};

struct DayMonthYear {
  int day = -1;
  int month = -1;
  int year = -1;  // in full: a two-digit year is read as the herd reads it
  DateForm form = DateForm::kDayFirst;
};

// The year at the end: two digits, or four.
bool ReadYear(Pieces& pieces, DayMonthYear& date) {
  // Number lets three digits through, so the return below refuses them by their count. "24"
  // becomes kCentury + 24, while "2024" stands as it is.
  const int year = pieces.Number(2, 4);
  date.year = pieces.Digits() == 2 ? kCentury + year : year;
  return year >= 0 && pieces.Digits() != 3 && pieces.Ended();
}

bool ReadIso(Pieces& pieces, int year, DayMonthYear& date) {
  date.year = year;
  date.month = pieces.Number(2, 2);
  date.day = pieces.Separator('-') ? pieces.Number(2, 2) : -1;
  return date.month >= 0 && date.day >= 0 && pieces.Ended();
}

std::optional<DayMonthYear> ReadNumbers(std::string_view cell) {
  DayMonthYear date;
  Pieces pieces(cell);
  const int first = pieces.Number(1, 4);
  if (first < 0) {
    return std::nullopt;
  }
  // Four digits at the front can only be a year, one or two only a day; three fit no form.
  if (pieces.Digits() == 4) {
    date.form = DateForm::kYearFirst;
    return pieces.Separator('-') && ReadIso(pieces, first, date) ? std::optional(date)
                                                                 : std::nullopt;
  }
  if (pieces.Digits() > 2) {
    return std::nullopt;
  }
  date.day = first;
  // The same separator is asked for again after the month, so 5-Nov 24 is refused. Once the first
  // one matches, the function returns either way: 5-11-24 fails here, as a hyphen after the day
  // calls for a month's name.
  for (const char separator : {'-', ' '}) {  // d-Mon-yy, d Month yyyy
    if (pieces.Separator(separator)) {
      date.form = DateForm::kMonthName;
      date.month = pieces.MonthName();
      const bool read = date.month > 0 && pieces.Separator(separator) && ReadYear(pieces, date);
      return read ? std::optional(date) : std::nullopt;
    }
  }
  for (const char separator : {'/', '.'}) {
    if (pieces.Separator(separator)) {
      date.month = pieces.Number(1, 2);
      const bool read = date.month >= 0 && pieces.Separator(separator) && ReadYear(pieces, date);
      return read ? std::optional(date) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

DateCell ReadDateCell(std::string_view cell) {
  constexpr std::size_t kLongestDate = 17;  // 30 September 2024
  if (cell.size() > kLongestDate) {
    return {};
  }
  if (IsHerdDate(cell)) {
    return {DateVerdict::kAsIs, std::string(cell), 0};
  }
  const std::optional<DayMonthYear> read = ReadNumbers(cell);
  if (!read) {
    return {};
  }
  const DayMonthYear& date = *read;
  // Comes before the year and calendar checks, so that 11/25/2024 gives kMonthFirst with notAMonth
  // 25 and not a plain kNotADate. In 25/13/2024 the first number is no month either, so that cell
  // goes on to the checks below.
  if (date.form == DateForm::kDayFirst && date.month > kMonths && date.month <= kLongestMonth &&
      date.day >= 1 && date.day <= kMonths) {
    return {DateVerdict::kMonthFirst, {}, date.month};
  }
  if (date.year < kCentury || date.year > kLastYear) {
    return {DateVerdict::kYearOutOfRange, {}, 0};
  }
  std::string text = HerdDateText(date.day, date.month, date.year);
  // ReadNumbers does not hold day and month against the calendar, so the rewritten text must pass
  // the same test as a cell that came in this form.
  if (!IsHerdDate(text)) {
    return {};
  }
  return {DateVerdict::kConverted, std::move(text), 0, date.form};
}

const std::string& YearOutOfRangeReason() {
  // Built on the first call and kept, so the returned reference stays valid after the call.
  static const std::string reason = "must have a year from " + std::to_string(kCentury) + " to " +
                                    std::to_string(kLastYear) +
                                    ", as the herd data file keeps only its last two digits";
  return reason;
}

std::string MonthFirstReason(int notAMonth) {
  return "shows that the column holds dates month first (" + std::to_string(notAMonth) +
         " is no month); this program reads dates day first: give the column a day-first date "
         "format such as dd/mm/yyyy and save the file again";
}
