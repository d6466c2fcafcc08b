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
#include "command/import_findings.h"
#include "command/list_rows.h"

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

// Reads one row as a header row, cell by cell, each cell at its place (counted from 0; a cell not
// given is empty). The findings about the columns as a whole (those missing, those ignored) are
// added only by AddColumnFindings, for the one row that becomes the header or the one reported in
// its place: a file without a header row has every row read as one.
class HeaderRowReader {
 public:
  HeaderRowReader(int row, char separator, const FilePlaces& places);

  [[nodiscard]] char Separator() const { return reading_.header.separator; }
  void Cell(std::size_t place, std::string_view name);
  // The row read; `quotesClosed` and `endsInQuotes` as CSV text leaves it (CellSplitter).
  HeaderReading Finish(bool quotesClosed = true, bool endsInQuotes = false);

 private:
  void Ignore(std::string_view name);
  void Unit(std::size_t place, std::string_view name, HerdColumn column, std::string_view unit);
  void Refuse(std::size_t place, std::string_view name, std::string text);

  HeaderReading reading_;
  const FilePlaces& places_;
  std::size_t named_ = 0;
  IgnoredNames ignored_;
};

// Reads a record of CSV text as a header row, split in place (CellSplitter::SplitInPlace);
// `endsInQuotes` is CsvRecords::Record::endsInQuotes for it.
HeaderReading ReadHeaderRow(std::span<char> record, int row, bool endsInQuotes);
void AddColumnFindings(HeaderReading& reading);
