/*
 * Checks the small rules that turn stored cell data into what a user sees and back: number texts,
 * serial dates, cell and sheet references, date format codes and the escapes of xlsx text. Each
 * test runs a table of inputs through free functions that share no state. Where a rule works both
 * ways, both directions are tested. The tables gather around the edges, such as the last column or
 * the first serial number.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "workbook/cell_reference.h"
#include "workbook/cell_value.h"
#include "workbook/number_formats.h"
#include "workbook/xlsx_escapes.h"
#include "workbook/xml_text.h"

namespace {

using std::chrono::year;

TEST(CellRules, NumbersAreTheirShortestTextWithoutAnExponentForEverydayNumbers) {
  // The text is the shortest that reads back as the same double, so 0.1 + 0.2 keeps its 17 digits.
  // Exponents appear at 1e21 but not at 1e20, and at 1.5e-7 but not at 0.000001.
  const std::vector<std::pair<double, std::string>> cases = {{3.8500000000000001, "3.85"},
                                                             {0.1 + 0.2, "0.30000000000000004"},
                                                             {372000000000, "372000000000"},
                                                             {-0.0, "0"},
                                                             {1e20, "100000000000000000000"},
                                                             {1e21, "1e+21"},
                                                             {0.000001, "0.000001"},
                                                             {1.5e-7, "1.5e-07"},
                                                             {-1234.5, "-1234.5"}};
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(ShortestNumberText(number), text) << text;
  }
}

TEST(CellRules, SerialNumbersAreDatesOfTheirSystem) {
  struct Case {
    double serial;
    bool from1904;
    std::optional<std::chrono::year_month_day> date;
  };
  // The 1900 system counts a 29 February 1900 that never was, as serial 60, so from 61 on serials
  // are one higher than the true count of days. The 1904 system starts at 0 and lies 1462 days
  // off: 1 May 2024 is 45413 in one and 43951 in the other. A fraction is the time of day and is
  // dropped.
  const std::vector<Case> cases = {
      {1, false, year(1900) / 1 / 1},
      {59, false, year(1900) / 2 / 28},
      {60, false, year(1900) / 2 / 29},
      {61, false, year(1900) / 3 / 1},
      {45413.75, false, year(2024) / 5 / 1},
      {2958465, false, year(9999) / 12 / 31},
      {0, false, std::nullopt},
      {-1, false, std::nullopt},
      {2958466, false, std::nullopt},
      {0, true, year(1904) / 1 / 1},
      {43951, true, year(2024) / 5 / 1},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(SerialDate(test.serial, test.from1904), test.date) << test.serial;
  }
  EXPECT_EQ(SerialOf(year(1900) / 1 / 1), 1);
  EXPECT_EQ(SerialOf(year(1900) / 3 / 1), 61);
  EXPECT_EQ(SerialOf(year(2024) / 5 / 1), 45413);
  // A day before serial 1 and a day that is not in the calendar have no serial number.
  EXPECT_EQ(SerialOf(year(1899) / 12 / 31), std::nullopt);
  EXPECT_EQ(SerialOf(year(2023) / 2 / 29), std::nullopt);
}

TEST(CellRules, ReferencesAsTheSpreadsheetShowsThem) {
  // Columns count from 0 and their letters have no zero digit: 26 single letters and 676 pairs
  // come first, so 702 is the first with three letters.
  const std::vector<std::pair<std::uint32_t, std::string>> columns = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}, {16384, "XFE"}};
  for (const auto& [column, letters] : columns) {
    EXPECT_EQ(ColumnLetters(column), letters);
    // The column limit is set wide here so that XFE can be read; with 16384 columns, as below, it
    // is one too far.
    const std::optional<CellPlace> place = ReadCellReference(letters + "7", 1048576, 1U << 20U);
    ASSERT_TRUE(place) << letters;
    EXPECT_EQ(place->column, column);
    EXPECT_EQ(place->row, 7U);
  }
  // The row comes first and counts from 1; the column counts from 0, so 3 is D.
  EXPECT_EQ(CellReference(7, 3), "D7");
  EXPECT_TRUE(ReadCellReference("$d$7", 10, 10));
  for (const char* wrong : {"", "A", "7", "A0", "A1B", "XFE1", "A1048577", "A-1"}) {
    EXPECT_FALSE(ReadCellReference(wrong, 1048576, 16384)) << wrong;
  }
  // A sheet's name before the "!": in apostrophes where a reference needs them.
  const std::vector<std::pair<std::string, std::string>> sheets = {
      {"Herd", "Herd"},
      {"Herd_2025", "Herd_2025"},
      {"B\xC3\xA9tail", "B\xC3\xA9tail"},
      {"Herd 2025", "'Herd 2025'"},
      {"Tom's", "'Tom''s'"},
      {"2025", "'2025'"},
      {"AB12", "'AB12'"},
      {"Cost-price", "'Cost-price'"},
      {"", "''"}};
  // Left bare, AB12 would read as a cell and Cost-price as a subtraction. An apostrophe within the
  // name is doubled.
  for (const auto& [name, shown] : sheets) {
    EXPECT_EQ(SheetInReference(name), shown);
  }
}

TEST(CellRules, DateFormatsAreToldByTheirCodes) {
  // Letters count only as date parts: those in colour brackets, in quotes, after a backslash or
  // after an underscore do not. An m beside hours or seconds means minutes, so "mm:ss" is no date
  // while "mmm" is.
  const std::vector<std::pair<const char*, bool>> codes = {
      {"dd/mm/yyyy", true},
      {"m/d/yy", true},
      {"[$-409]d-mmm-yy;@", true},
      {"[Red]yyyy-mm-dd", true},
      {"mmm", true},
      {"DD.MM.YYYY", true},
      {"[h]:mm", false},
      {"h:mm:ss", false},
      {"mm:ss", false},
      {"0.00", false},
      {"General", false},
      {"#,##0 \"days\"", false},
      {"0\\d", false},
      {"_d0", false},
      {"[$-F800]dddd", true},
      {"\"yes\";\"yes\";\"no\"", false},
  };
  for (const auto& [code, date] : codes) {
    EXPECT_EQ(IsDateFormatCode(code), date) << code;
  }
  // These ids and the refused ones below mark the edges of two ranges, 14 to 22 and 45 to 47.
  for (const std::uint32_t id : {14U, 17U, 22U, 45U, 47U}) {
    EXPECT_TRUE(IsBuiltInDateFormat(id)) << id;
  }
  for (const std::uint32_t id : {0U, 2U, 13U, 23U, 44U, 48U, 49U, 164U}) {
    EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
  }
}

TEST(CellRules, XlsxEscapesDecodeAndEncodeToTheSameText) {
  // Decoding goes over the text once: _x005F_ gives an underscore, and the x0041_ after it is not
  // decoded again. A surrogate pair becomes one character, and half a pair becomes U+FFFD.
  const std::vector<std::pair<std::string, std::string>> decoded = {
      {"a_x000D_b", "a\rb"},
      {"_x0041__x0042_", "AB"},
      {"_x005F_x0041_", "_x0041_"},
      {"_xD83D__xDC04_", "\xF0\x9F\x90\x84"},
      {"_xD83D_", "\xEF\xBF\xBD"},
      {"_x00e9_", "\xC3\xA9"},
      {"_x12G4_ _x123_", "_x12G4_ _x123_"},
  };
  for (const auto& [text, expected] : decoded) {
    EXPECT_EQ(DecodeXlsxEscapes(text), expected) << text;
  }
  for (const std::string& text :
       {"bell\x07 cr\r nul" + std::string(1, '\0'), std::string("_x0041_ _X00a9_"),
        std::string("tab\tlf\n\xEF\xBF\xBE")}) {
    bool changed = false;
    EXPECT_EQ(DecodeXlsxEscapes(EscapeForXlsx(text, changed)), text);
  }
  bool changed = false;
  EXPECT_EQ(EscapeForXlsx("_x0041_ tab\t", changed), "_x005F_x0041_ tab\t");
  EXPECT_FALSE(changed) << "a literal escape is kept, not changed";
  // The byte E9 alone is not UTF-8. Its escape decodes to the two bytes C3 A9, so the original
  // does not come back and the change is reported.
  EXPECT_EQ(EscapeForXlsx("\x1B[2J \xE9", changed), "_x001B_[2J _x00E9_");
  EXPECT_TRUE(changed);
  // Reset because the call above left it true, and the last check would then prove nothing.
  changed = false;
  EXPECT_EQ(ReplaceUnfitCharacters("a\x1B\r\xE9\tb\n", changed),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\tb\n");
  EXPECT_TRUE(changed);
}

}  // namespace
