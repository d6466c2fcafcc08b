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
#include "command/list_rows.h"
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
      if (!IsBlankRecord(whole)) {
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
  if (const std::string_view why = WhyNotListText(text); !why.empty()) {
    RefuseFile(result, std::string(why));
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
    result.notices.AddAboutFile({0, -1, "", "", std::string(kWindows1252Notice)});
  }
  CsvListReader reader(result);
  ReadCsvRecords(text.utf8, reader);
  reader.Finish();
  if (!result.refusals.empty()) {
    result.records.clear();
  }
  return result;
}
