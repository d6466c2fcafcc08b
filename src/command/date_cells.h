#pragma once

#include <string>
#include <string_view>

// A date cell of a herd list in the forms spreadsheets write, read day first as the herd data
// file's dd/mm/yy is: d/m/yy, dd/mm/yyyy, d.m.yy, dd.mm.yyyy (any of them with one or two digits
// for the day and month), yyyy-mm-dd, and the day, an English month's name and the year with a
// hyphen or a space between them: 5-Nov-24, 12-Sept-2025, 5 November 2024 (the month's
// three-letter abbreviation, "Sept", or its full name, in any case). A four-digit year must be
// one of kCentury to kLastYear, the years the file's two digits keep.
enum class DateVerdict {
  kAsIs,            // already dd/mm/yy
  kConverted,       // another form, read as `date`
  kMonthFirst,      // d/m/y whose second number (`notAMonth`) is above 12: month first
  kYearOutOfRange,  // a four-digit year outside kCentury to kLastYear
  kNotADate,
};

// The form of a date that was read (kConverted), by the order of its parts.
enum class DateForm {
  kDayFirst,   // numbers, day first: d/m/yy, dd.mm.yyyy
  kYearFirst,  // yyyy-mm-dd
  kMonthName,  // with the month's name
};

struct DateCell {
  DateVerdict verdict = DateVerdict::kNotADate;
  std::string date;   // dd/mm/yy
  int notAMonth = 0;  // for kMonthFirst
  DateForm form = DateForm::kDayFirst;
};

DateCell ReadDateCell(std::string_view cell);

// Why a date cell is refused, as every reader of dates says it: one that is no date, one whose
// year the herd data file cannot keep, one that shows its column to be month first.
inline constexpr std::string_view kNotADateReason =
    "must be a date, day first, such as 05/11/24, 5/11/2024, 05.11.2024, 2024-11-05 or 5-Nov-24";
const std::string& YearOutOfRangeReason();
std::string MonthFirstReason(int notAMonth);
