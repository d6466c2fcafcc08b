/*
 * Splits CSV text into a header row and numbered rows of cells. The header line alone decides the
 * separator for the whole table. As each line is split on its own, a quoted cell cannot run over a
 * line end: its row is marked as unclosed and reading goes on with the next line.
 */
#include "exchange/csv_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// The library reads on a worker thread unless told not to; a herd list is small.
#define CSV_IO_NO_THREAD
#include <libfccp/csv.h>

namespace {

using Blanks = io::trim_chars<' ', '\t'>;

// Splits one line into its cells with the library's quote rules; the line is changed in place.
template <char Separator>
std::vector<std::string> SplitLine(char* line) {
  using Quotes = io::double_quote_escape<Separator, '"'>;
  std::vector<std::string> cells;
  for (;;) {
    char* begin = line;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the library's C strings
    char* end = begin + (Quotes::find_next_column_end(begin) - begin);
    // Read before the trim, which writes a NUL at the cell's end and would make the first cell
    // look like the last.
    const bool last = *end == '\0';
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    char* next = end + 1;
    Blanks::trim(begin, end);
    Quotes::unescape(begin, end);
    cells.emplace_back(begin, end);
    if (last) {
      return cells;
    }
    line = next;
  }
}

// A comma anywhere in the line wins: a;b gives a semicolon, but a;b,c gives a comma.
char SeparatorOf(std::string_view headerLine) {
  const bool semicolon = headerLine.find(';') != std::string_view::npos;
  return semicolon && headerLine.find(',') == std::string_view::npos ? ';' : ',';
}

CsvRow ReadRow(char* line, int number, char separator) {
  CsvRow row{number, {}, false};
  try {
    row.cells = separator == ';' ? SplitLine<';'>(line) : SplitLine<','>(line);
  } catch (const io::error::escaped_string_not_closed&) {
    row.quoteNotClosed = true;
  }
  return row;
}

void DropBlankRowsAtEnd(std::vector<CsvRow>& rows) {
  while (!rows.empty() && IsBlankRow(rows.back())) {
    rows.pop_back();
  }
}

}  // namespace

// A row with an unclosed quote has no cells, which all_of alone would pass as blank, so its mark
// is tested too.
bool IsBlankRow(const CsvRow& row) {
  return !row.quoteNotClosed && std::ranges::all_of(row.cells, &std::string::empty);
}

CsvTable SplitCsv(std::string_view text) {
  CsvTable table;
  io::LineReader lines("", text.data(), text.data() + text.size());
  char* headerLine = lines.next_line();
  if (headerLine == nullptr) {
    return table;
  }
  table.separator = SeparatorOf(headerLine);
  table.header = ReadRow(headerLine, 1, table.separator);
  // The header is row 1, so the first row after it gets 2.
  int number = 1;
  while (char* line = lines.next_line()) {
    table.rows.push_back(ReadRow(line, ++number, table.separator));
  }
  DropBlankRowsAtEnd(table.rows);
  return table;
}
