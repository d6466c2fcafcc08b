#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a column of a written sheet holds, which sets how its cells are shown.
enum class ColumnKind {
  kText,
  kIdentifier,  // text kept exactly as written (format "@" in .xlsx): an ID keeps its zeros
  kAmount,      // numbers shown with two decimals
  kWhole,       // numbers shown without decimals
  kDate,        // dates shown dd/mm/yyyy
};

struct ColumnToWrite {
  std::string heading;
  double width = 10;  // in characters
  ColumnKind kind = ColumnKind::kText;
};

// One cell to write: empty, text, a number shown with two decimals or none, or a date.
struct CellToWrite {
  enum class Type { kEmpty, kText, kAmount, kWhole, kDate };

  static CellToWrite Empty() { return {}; }
  static CellToWrite Text(std::string text) { return {Type::kText, std::move(text)}; }
  static CellToWrite Amount(double number) { return {Type::kAmount, {}, number}; }
  static CellToWrite Whole(double number) { return {Type::kWhole, {}, number}; }
  static CellToWrite Date(std::chrono::year_month_day date) { return {Type::kDate, {}, 0, date}; }

  Type type = Type::kEmpty;
  std::string text;
  double number = 0;
  std::chrono::year_month_day date{};
};

// A workbook of one sheet: its name, its columns (their headings make the first row, bold and
// frozen), and its rows of cells, column by column (a row may be shorter than the columns).
struct SheetToWrite {
  std::string name;
  std::vector<ColumnToWrite> columns;
  std::vector<std::vector<CellToWrite>> rows;
};

// A cell whose text was changed on the way into the file, by its place as the file shows it: the
// headings are row 1, the first row of cells row 2; the column is 0-based.
struct ChangedCell {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
};

struct WrittenWorkbook {
  std::string bytes;
  std::vector<ChangedCell> changed;
};
