#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command/csv_table.h"
#include "command/herd_columns.h"
#include "exchange/import_findings.h"

// Where each herd column is among a row's cells; kNoPlace for a column the file leaves out.
using ColumnPlaces = std::array<std::size_t, kHerdColumnCount>;
inline constexpr std::size_t kNoPlace = std::numeric_limits<std::size_t>::max();

// The header row of a herd list: its separator, and what each of its columns holds.
struct HerdHeader {
  // What a column of the header holds besides a herd column (whose number it holds otherwise).
  static constexpr std::uint8_t kUnnamed = 0xFE;  // the header cell is empty
  static constexpr std::uint8_t kIgnored = 0xFF;  // a column that is not a herd column

  int row = 0;
  char separator = ',';
  ColumnPlaces places{};
  std::vector<std::uint8_t> columns;  // up to the last header cell with a name

  // A decimal comma (3,85) is read where the comma does not separate cells.
  [[nodiscard]] bool DecimalComma() const { return separator != ','; }
};

// One row read as the header row of a herd list.
struct HeaderReading {
  HerdHeader header;
  int herdColumns = 0;    // how many herd columns it names
  bool complete = false;  // it names every column a herd list must have
  bool quotesClosed = true;
  bool endsInQuotes = false;   // a quoted cell of it runs to the end of the file
  std::string ignoredColumns;  // the names of the columns that are not herd columns, as shown
  FindingList refusals;        // the header cells that cannot be read
  FindingList notices;         // the header cells read with a unit left out
};

// Reads a row as a header row. The findings about the columns as a whole (those missing, those
// ignored) are added only by AddColumnFindings, for the one row that becomes the header or the
// one reported in its place: a file without a header row has every row read as one.
// The record is split in place (CellSplitter::SplitInPlace); `endsInQuotes` is
// CsvRecords::Record::endsInQuotes for it.
HeaderReading ReadHeaderRow(std::span<char> record, int row, bool endsInQuotes);
void AddColumnFindings(HeaderReading& reading);
