#include "exchange/csv_import.h"

#include <algorithm>
#include <cstddef>
#include <istream>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/csv_table.h"
#include "command/csv_text.h"
#include "command/formula_cells.h"
#include "command/herd_columns.h"
#include "exchange/herd_header.h"
#include "exchange/herd_list.h"
#include "records/herd_rules.h"
#include "storage/herd_file_text.h"
#include "text/characters.h"

namespace {

void RefuseFile(HerdImport& result, std::string text) {
  result.refusals.Add({0, -1, "", "", std::move(text)});
}

// Reads a text in place as a stream.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(std::string& text) {
    setg(text.data(), text.data(), text.data() + text.size());  // NOLINT: the stream's pointers
  }
};

// True for the text of a herd data file: a record count on the first line, then the records.
bool IsHerdDataFile(std::string& text) {
  const std::string_view firstLine = std::string_view(text).substr(0, text.find_first_of("\r\n"));
  if (firstLine.empty() || !std::ranges::all_of(firstLine, IsDigit)) {
    return false;
  }
  TextBuffer buffer(text);
  std::istream in(&buffer);
  return ReadHerdFile(in, kHerdCapacity).verdict == HerdFileVerdict::kRecords;
}

// Hands the records of CSV text to the reader of herd lists: each one split into its cells in
// place, as a header row until the header is found, then as a row of animals.
class CsvListReader {
 public:
  explicit CsvListReader(HerdImport& result) : list_(result) {}

  // A record of the file, whose text `text` is split in place (CellSplitter::SplitInPlace).
  void Record(std::span<char> text, const CsvRecords::Record& record, int row) {
    if (list_.SeekingHeader()) {
      const std::string_view whole(text.data(), text.size());
      if (whole.find_first_not_of(" \t,;") != std::string_view::npos) {  // else a blank row
        list_.HeaderRow(ReadHeaderRow(text, row, record.endsInQuotes));
      }
    } else if (list_.HeaderFound()) {
      ReadRow(text, record, row);
    }
  }

  // The separator of the header row, once it is found.
  [[nodiscard]] std::optional<char> Separator() const {
    return list_.HeaderFound() ? std::optional(list_.Header().separator) : std::nullopt;
  }

  void Finish() { list_.Finish(); }

 private:
  void ReadRow(std::span<char> text, const CsvRecords::Record& record, int row) {
    list_.StartRow(row);
    const bool closed = CellSplitter::SplitInPlace(
        text, list_.Header().separator, [this](std::size_t place, std::string_view cell) {
          list_.Cell(place, WithoutTextMark(cell));  // as export marked it
        });
    if (!closed) {
      list_.RefuseRow(row, std::string(UnclosedQuote(record.endsInQuotes)));
      return;
    }
    list_.EndRow();
  }

  HerdListReader list_;
};

}  // namespace

HerdImport ImportHerdCsv(std::string bytes, std::string_view fileName) {
  HerdImport result;
  CsvText text = DecodeCsvText(std::move(bytes));
  if (!text.valid) {
    RefuseFile(result, "starts with the mark of UTF-16 text, but is not valid UTF-16");
    return result;
  }
  if (text.utf8.find('\0') != std::string::npos) {
    RefuseFile(result, "is not a text file");
    return result;
  }
  if (IsHerdDataFile(text.utf8)) {
    RefuseFile(result,
               "is a herd data file, not a CSV file; to write it as a CSV file: herd export " +
                   std::string(fileName) + " CSVFILE");
    return result;
  }
  result.encoding = text.encoding;
  if (text.encoding == TextEncoding::kWindows1252) {
    result.notices.AddAboutFile({0, -1, "", "",
                                 "is not UTF-8 text: read as Windows-1252, as Excel's \"CSV (Comma "
                                 "delimited)\" writes it"});
  }
  CsvListReader reader(result);
  CsvRecords records(text.utf8);
  CsvRecords::Record record;
  for (int row = 1; records.Next(record); ++row) {
    // The text is split where it is: each record once, in order.
    const auto start = static_cast<std::size_t>(record.text.data() - text.utf8.data());
    reader.Record(std::span<char>(text.utf8).subspan(start, record.text.size()), record, row);
    if (const std::optional<char> separator = reader.Separator()) {
      records.UseSeparator(*separator);
    }
  }
  reader.Finish();
  if (!result.refusals.empty()) {
    result.records.clear();
  }
  return result;
}
