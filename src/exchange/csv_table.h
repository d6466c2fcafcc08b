#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row of a CSV file, numbered as a spreadsheet numbers it (the header is row 1).
struct CsvRow {
  int number = 0;
  std::vector<std::string> cells;
  bool quoteNotClosed = false;  // the row could not be split into cells
};

// A CSV file split into cells: UTF-8 with or without a byte-order mark, CRLF or LF line ends,
// RFC 4180 quotes within a line. The separator is a semicolon when the header row has one and
// no comma, a comma otherwise. Blanks around a cell are dropped, blanks inside quotes kept.
struct CsvTable {
  char separator = ',';
  CsvRow header;             // no cells when the text has no line at all
  std::vector<CsvRow> rows;  // blank rows at the end are left out
};

CsvTable SplitCsv(std::string_view text);

// True when every cell of the row is empty.
bool IsBlankRow(const CsvRow& row);
