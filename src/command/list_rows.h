#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command/csv_table.h"
#include "command/csv_text.h"
#include "command/import_findings.h"
#include "workbook/cell_value.h"

// What the readers of lists share, whatever the list holds (a herd, weighings): a CSV file's text
// and its records, the rows skipped above a header row, the names of the columns not read, and a
// workbook's cells that give no value.

// Larger than any list a farmer keeps; a larger file is refused before it is read whole.
inline constexpr std::size_t kLargestCsvText = std::size_t{8} << 20U;

// Why a CSV file's text cannot be read as a list at all; empty when it can.
std::string_view WhyNotListText(const CsvText& text);

// Said of a file read as Windows-1252.
inline constexpr std::string_view kWindows1252Notice =
    "is not UTF-8 text: read as Windows-1252, as Excel's \"CSV (Comma delimited)\" writes it";

// True for a record of a CSV file that holds no value: blanks and separators alone.
bool IsBlankRecord(std::string_view record);

// Hands each record of a CSV text to `reader` in order, to be split in place:
// reader.Record(std::span<char> text, const CsvRecords::Record& record, int row) with the row
// numbered from 1. Records end at the header row's separator once reader.Separator() gives it;
// until then at any of them.
template <typename Reader>
void ReadCsvRecords(std::string& utf8, Reader& reader) {
  CsvRecords records(utf8);
  CsvRecords::Record record;
  for (int row = 1; records.Next(record); ++row) {
    // The text is split where it is: each record once, in order.
    const auto start = static_cast<std::size_t>(record.text.data() - utf8.data());
    reader.Record(std::span<char>(utf8).subspan(start, record.text.size()), record, row);
    if (const std::optional<char> separator = reader.Separator()) {
      records.UseSeparator(*separator);
    }
  }
}

// The notice that the filled rows from `firstFilled` up to the header row were skipped: "rows 1
// to 3, above the header row (row 4), skipped", the sheet named first in a workbook.
ImportFinding SkippedRowsNotice(const FilePlaces& places, int firstFilled, int headerRow);

// The names of the columns a header row names that are not read, as a notice shows them:
// "\"Time\", \"Notes\"", the first few and then how many more.
class IgnoredNames {
 public:
  void Add(std::string_view name);
  [[nodiscard]] std::string Text() const;

 private:
  static constexpr std::size_t kShown = 6;
  std::size_t count_ = 0;
  std::string shown_;
};

// Why a workbook's cell gives no value to read: an error value, or a formula without its result,
// which `shown` is then given as a spreadsheet shows it ("=D2*2"); none for a cell with a value.
std::optional<std::string_view> WhyNoValue(const CellValue& value, std::string& shown);
