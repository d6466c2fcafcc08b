/*
 * Checks how a cell holding a date is turned into the dd/mm/yy form, with a verdict on what was
 * done or why it was refused. A table of cells covers the verdicts, and a second test covers the
 * form reported beside them.
 */
#include "command/date_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DateCells, SpreadsheetFormsReadDayFirst) {
  struct Case {
    std::string cell;
    // Numbers are read day first. "11/25/2024" is kMonthFirst because 25 cannot be a month but the
    // swapped order works, while "25/13/24" fails both ways and is kNotADate.
    DateVerdict verdict;
    // Stays empty unless the verdict is kAsIs or kConverted.
    std::string date;
  };
  using enum DateVerdict;
  // Both separators have to match, and a year-first date needs two digits for its month. A month
  // name may be short, full or "Sept", in any case; a point may follow "Feb" but not "May", which
  // is already the full name.
  const std::vector<Case> cases = {
      {"05/11/24", kAsIs, "05/11/24"},
      {"31/02/25", kAsIs, "31/02/25"},  // the form is right; the calendar is another matter
      {"05/11/2024", kConverted, "05/11/24"},
      {"5/11/2024", kConverted, "05/11/24"},
      {"5/1/24", kConverted, "05/01/24"},
      {"05.11.2024", kConverted, "05/11/24"},
      {"5.11.24", kConverted, "05/11/24"},
      {"2024-11-05", kConverted, "05/11/24"},
      {"05-Nov-24", kConverted, "05/11/24"},
      {"5-nov-2024", kConverted, "05/11/24"},
      {"31.02.2025", kConverted, "31/02/25"},
      {"11/25/2024", kMonthFirst, ""},
      {"1/13/24", kMonthFirst, ""},
      {"05/11/1999", kYearOutOfRange, ""},
      {"1999-12-31", kYearOutOfRange, ""},
      {"05.11.2100", kYearOutOfRange, ""},
      {"25/13/24", kNotADate, ""},
      {"32/01/23", kNotADate, ""},
      {"2024-13-01", kNotADate, ""},
      {"2024-1-05", kNotADate, ""},
      {"05/11.24", kNotADate, ""},
      {"05/11/024", kNotADate, ""},
      {"05-11-24", kNotADate, ""},
      {"05-Noo-24", kNotADate, ""},
      {"12-Sept-25", kConverted, "12/09/25"},
      {"12-SEP-25", kConverted, "12/09/25"},
      {"5 November 2024", kConverted, "05/11/24"},
      {"30 september 2024", kConverted, "30/09/24"},
      {"1 Feb. 25", kConverted, "01/02/25"},
      {"5-november-24", kConverted, "05/11/24"},
      {"5 Novembre 2024", kNotADate, ""},
      {"5-Nov 2024", kNotADate, ""},
      {"5  Nov 2024", kNotADate, ""},
      {"5 Septe 2024", kNotADate, ""},
      {"5 May. 2024", kNotADate, ""},
      {"November 5 2024", kNotADate, ""},
      {"5 Nov 1999", kYearOutOfRange, ""},
      {"45600", kNotADate, ""},
      {"", kNotADate, ""},
  };
  for (const Case& c : cases) {
    const DateCell date = ReadDateCell(c.cell);
    EXPECT_EQ(date.verdict, c.verdict) << c.cell;
    EXPECT_EQ(date.date, c.date) << c.cell;
  }
  // The number that could not be a month is kept, here the 25 in second place.
  EXPECT_EQ(ReadDateCell("11/25/2024").notAMonth, 25);
}

// The separator alone does not settle the form: "2024-03-05" and "5-Mar-24" both use hyphens but
// differ, while slashes and points both give kDayFirst.
TEST(DateCells, FormByTheOrderOfItsParts) {
  EXPECT_EQ(ReadDateCell("5/3/2024").form, DateForm::kDayFirst);
  EXPECT_EQ(ReadDateCell("5.3.24").form, DateForm::kDayFirst);
  EXPECT_EQ(ReadDateCell("2024-03-05").form, DateForm::kYearFirst);
  EXPECT_EQ(ReadDateCell("5-Mar-24").form, DateForm::kMonthName);
  EXPECT_EQ(ReadDateCell("5 March 2024").form, DateForm::kMonthName);
}

}  // namespace
