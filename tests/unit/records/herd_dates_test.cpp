/*
 * Checks the date helpers, which work on dd/mm/yy texts: reading them as calendar days, counting
 * the days between two, cutting out the year key and writing dates back. Two-digit years belong to
 * 2000 to 2099 throughout.
 */
#include "records/herd_dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(HerdDates, CalendarDaysAndTheDaysBetweenThem) {
  EXPECT_EQ(DaysBetween("28/02/24", "01/03/24"), 2);  // 2024 is a leap year
  EXPECT_EQ(DaysBetween("01/03/25", "28/02/25"), -1);
  // 99 is read as 2099, so the second date is the earlier one. The century has 36525 days, and
  // from its last day back to its first is one fewer.
  EXPECT_EQ(DaysBetween("31/12/99", "01/01/00"), -36524);
  for (const char* notADay : {"31/02/25", "00/01/25", "01/00/25", "29/02/25", "##/##/##"}) {
    EXPECT_FALSE(CalendarDay(notADay)) << notADay;
  }
  EXPECT_TRUE(CalendarDay("29/02/24"));
}

TEST(HerdDates, SaleYearKeyOfADate) {
  struct YearCase {
    std::string_view date;
    std::string_view key;  // what the totals look at
    std::optional<int> year;
  };
  // The key is cut from the sixth to the eighth character without being judged, so "unfilled"
  // gives "led"; IsYearKey then decides whether it names a year. "05/11/2" has only seven
  // characters and gives an empty key.
  const std::vector<YearCase> cases = {
      {"05/11/24", "/24", 2024},
      {"31/12/99", "/99", 2099},
      {"01/01/00", "/00", 2000},
      {"05/11/2024", "/20", 2020},  // a longer text is looked at in the same place
      {"##/##/##", "/##", std::nullopt},
      {"unfilled", "led", std::nullopt},
      {"05/11/2", "", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const YearCase& c : cases) {
    EXPECT_EQ(YearKeyOf(c.date), c.key) << c.date;
    EXPECT_EQ(IsYearKey(c.key), c.year.has_value()) << c.date;
    if (c.year) {
      // Asked only for a key that names a year.
      EXPECT_EQ(YearOfKey(c.key), *c.year) << c.date;
    }
  }
  for (const std::string_view notAKey : {"24", "/2", "/245", "//24", "/2a", "\\24"}) {
    EXPECT_FALSE(IsYearKey(notAKey)) << notAKey;
  }
}

TEST(HerdDates, WrittenWithTwoAndWithFourDigitYears) {
  EXPECT_EQ(HerdDateText(5, 11, 2024), "05/11/24");
  EXPECT_EQ(HerdDateText(31, 12, kLastYear), "31/12/99");
  EXPECT_EQ(HerdDateText(0, 0, kCentury), "00/00/00");
  EXPECT_EQ(HerdDateText(45, 13, 2024), "45/13/24");  // written, but not of the form
  EXPECT_FALSE(IsHerdDate(HerdDateText(45, 13, 2024)));
  // Read as days of the calendar and written back.
  for (const std::string_view date : {"05/11/24", "29/02/00", "31/12/99"}) {
    const std::optional<std::chrono::year_month_day> day = CalendarDay(date);
    ASSERT_TRUE(day) << date;
    // The chrono day and month convert to unsigned only when cast explicitly, and from there to
    // the int that HerdDateText is given.
    EXPECT_EQ(HerdDateText(static_cast<int>(static_cast<unsigned>(day->day())),
                           static_cast<int>(static_cast<unsigned>(day->month())),
                           static_cast<int>(day->year())),
              date);
  }
  EXPECT_EQ(FullDateText(*CalendarDay("05/11/24")), "05/11/2024");
  EXPECT_EQ(FullDateText(*CalendarDay("01/01/00")), "01/01/2000");
  // The full form pads the year to four digits, so the year 44 becomes 0044.
  EXPECT_EQ(FullDateText(std::chrono::year(44) / 3 / 15), "15/03/0044");
}

}  // namespace
