/*
 * Checks the exchange side's conversion of cell text to prices, whole numbers, identifiers and
 * dates, and the splitting of CSV text into rows of cells. Bad values come back as an empty
 * optional or a verdict, never as a guessed number. The CSV tests cover the step before that,
 * where the separator is chosen from the header and quotes decide which blanks and separators
 * belong to a cell.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/csv_table.h"
#include "exchange/herd_values.h"

namespace {

TEST(ExchangeValues, PriceTakesWholeDecimalNumbersOnly) {
  struct Case {
    std::string text;
    bool decimalComma;
    std::optional<float> price;
  };
  // No case is accepted in part: 1e has no exponent digits and 1 000 has a blank inside, so both
  // are refused instead of giving 1.
  const std::vector<Case> cases = {
      {"3.85", false, 3.85F},
      {"-2", false, -2.0F},
      {".5", false, 0.5F},
      {"5.", false, 5.0F},
      {"1e+06", false, 1e6F},
      {"1.00E+06", false, 1e6F},
      {"1e-05", false, 1e-5F},
      {"3,85", true, 3.85F},
      {"3,85", false, std::nullopt},
      {"1.234,5", true, std::nullopt},
      {"", false, std::nullopt},
      {"-", false, std::nullopt},
      {".", false, std::nullopt},
      {"e5", false, std::nullopt},
      {"1e", false, std::nullopt},
      {"+1", false, std::nullopt},
      {"--1", false, std::nullopt},
      {"1 000", false, std::nullopt},
      {"inf", false, std::nullopt},
      {"nan", false, std::nullopt},
      {"1e39", false, std::nullopt},
      {"0x10", false, std::nullopt},
      {"3.85kg", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePrice(c.text, c.decimalComma), c.price) << '"' << c.text << '"';
  }
}

TEST(ExchangeValues, WholeNumberIsNeverCut) {
  // The smallest int is accepted, and one step beyond either limit is reported as too large, apart
  // from text that is no whole number at all. The last text below is a digit outside ASCII, which
  // does not count as one.
  EXPECT_EQ(ParseWholeNumber("-2147483648").value, -2147483648);
  EXPECT_EQ(ParseWholeNumber("2147483648").verdict, WholeNumberVerdict::kTooLarge);
  EXPECT_EQ(ParseWholeNumber("-2147483649").verdict, WholeNumberVerdict::kTooLarge);
  for (const char* text : {"", "-", "1,050", "3.85", "12 ", "1e3", "+5", "٣"}) {
    EXPECT_EQ(ParseWholeNumber(text).verdict, WholeNumberVerdict::kNotWhole) << text;
  }
}

// A float goes through its six-digit text and back unchanged, which the round trip needs.
TEST(ExchangeValues, PriceTextIsStable) {
  for (const float value : {3.1234567F, 1990.4567F, 1e-5F, 123456789.0F, -0.1F, 85477.19F}) {
    const std::string text = FormatPrice(value);
    const std::optional<float> parsed = ParsePrice(text, false);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(FormatPrice(*parsed), text);
  }
}

TEST(ExchangeValues, SpreadsheetChangesUndone) {
  EXPECT_EQ(RestoreDroppedZeros("1"), "000000000001");
  EXPECT_EQ(RestoreDroppedZeros("12345678901"), "012345678901");
  EXPECT_EQ(RestoreDroppedZeros("123456789012"), std::nullopt);
  EXPECT_EQ(RestoreDroppedZeros(""), std::nullopt);
  EXPECT_EQ(RestoreDroppedZeros("1.2E+11"), std::nullopt);
  // Year, month and day are turned round and the century dropped, so 1999-12-31 becomes 31/12/99.
  // The shape must be exact: a one-digit month or a two-digit year is refused.
  EXPECT_EQ(RestoreIsoDate("2024-03-12"), "12/03/24");
  EXPECT_EQ(RestoreIsoDate("1999-12-31"), "31/12/99");
  for (const char* date : {"2024-13-01", "2024-01-32", "2024-1-05", "24-01-05", "2024/01/05"}) {
    EXPECT_EQ(RestoreIsoDate(date), std::nullopt) << date;
  }
}

TEST(ExchangeCsv, QuotesBlanksAndLineEnds) {
  // The byte order mark is not part of the first cell. Blanks around a bare x are trimmed, but
  // those inside quotes stay; within quotes a semicolon is text and a doubled quote stands for
  // one, giving y;"z" and a blank.
  const CsvTable table = SplitCsv(
      "\xef\xbb\xbf"
      "a;\" b \";c\r\n"
      " x ; \"y;\"\"z\"\" \" ;\r\n"
      "\"open;1\r\n"
      "\n"
      ";;\r\n");
  EXPECT_EQ(table.separator, ';');
  EXPECT_EQ(table.header.cells, (std::vector<std::string>{"a", " b ", "c"}));
  ASSERT_EQ(table.rows.size(), 2U);  // the blank rows at the end are left out
  // Row numbers count the header as row 1, so the first data row is 2.
  EXPECT_EQ(table.rows[0].number, 2);
  EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"x", "y;\"z\" ", ""}));
  EXPECT_TRUE(table.rows[1].quoteNotClosed);
  EXPECT_EQ(table.rows[1].number, 3);
}

TEST(ExchangeCsv, CommaUnlessTheHeaderHasOnlySemicolons) {
  EXPECT_EQ(SplitCsv("a,b\n").separator, ',');
  // A header with both marks is split at the comma, leaving "a;b" as one cell.
  EXPECT_EQ(SplitCsv("a;b,c\n").separator, ',');
  EXPECT_EQ(SplitCsv("a\n").separator, ',');
  EXPECT_TRUE(SplitCsv("").header.cells.empty());
  EXPECT_TRUE(SplitCsv("\xef\xbb\xbf").header.cells.empty());
}

}  // namespace
