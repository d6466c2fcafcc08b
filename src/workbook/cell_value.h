#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A cell's value as the workbook stores it, whatever its display format.
enum class CellType {
  kText,
  kNumber,
  kDate,
  kBoolean,
  kError,    // an error value such as #N/A or #DIV/0!, or LibreOffice's Err:502
  kFormula,  // a formula without a saved result
};

// The type's name in lower case: "text", "number", "date", "boolean", "error", "formula".
std::string_view CellTypeName(CellType type);

// One typed value. `text` always holds something to show: the text itself, a number's shortest
// text ("3.85"), a date as yyyy-mm-dd, "TRUE" or "FALSE", an error's text, a formula as written
// (empty where the workbook gives none).
struct CellValue {
  CellType type = CellType::kText;
  std::string text;
  double number = 0;                   // kNumber: as stored
  std::chrono::year_month_day date{};  // kDate: the calendar date (a time of day left out)
  bool boolean = false;                // kBoolean
};

// A cell that holds a value, by its 0-based column.
struct SheetCell {
  std::uint32_t column = 0;
  CellValue value;
};

// A row that holds at least one value: its 1-based number and its cells, left to right.
struct SheetRow {
  std::uint32_t number = 0;
  std::vector<SheetCell> cells;
};

// Takes each row that holds a value, in order; returns false to stop reading the sheet.
using RowHandler = std::function<bool(const SheetRow&)>;

// The shortest text that reads back as the same double ("3.85" for 3.8500000000000001), without
// an exponent for the numbers a sheet usually holds (an ID of 12 digits is all its digits).
std::string ShortestNumberText(double value);

CellValue NumberValue(double value);
CellValue TextValue(std::string text);
CellValue BooleanValue(bool value);
CellValue DateValue(std::chrono::year_month_day date);
CellValue ErrorValue(std::string text);
CellValue FormulaValue(std::string formula);

// The date of a serial number of Excel's 1900 system (1 is 1 January 1900, 60 the fictitious
// 29 February 1900, which is given as such) or of its 1904 system (0 is 1 January 1904); the
// fraction, a time of day, is left out. None for serials out of the years 1900 to 9999.
std::optional<std::chrono::year_month_day> SerialDate(double serial, bool from1904);

// The 1900 system's serial number of a date in the years 1900 to 9999; none for others.
std::optional<double> SerialOf(std::chrono::year_month_day date);

// The whole text as a finite double (blanks around it allowed); none for anything else.
std::optional<double> ReadFiniteNumber(std::string_view text);

// The date of a text that starts yyyy-mm-dd (an ISO 8601 date, a time after it left out); none
// where it is no calendar date.
std::optional<std::chrono::year_month_day> ReadIsoDate(std::string_view text);

// The number in decimal, with zeros before it up to `width` digits.
void AppendPadded(std::string& text, int value, std::size_t width);

// The date as yyyy-mm-dd.
std::string IsoDateText(std::chrono::year_month_day date);
