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
#include "command/file_kinds.h"
#include "command/formula_cells.h"
#include "command/herd_columns.h"
#include "exchange/herd_header.h"
#include "exchange/herd_row.h"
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

std::string ColumnList() {
  std::string list;
  for (const std::string_view name : kHerdColumnNames) {
    list.append(list.empty() ? "" : ", ").append(name);
  }
  return list;
}

bool IsTotalsLabel(std::string_view cell) {
  constexpr std::size_t kLongest = 7;
  if (cell.size() > kLongest) {
    return false;
  }
  const std::string lower = LowerAscii(cell);
  return lower == "total" || lower == "totals" || lower == "total:" || lower == "totals:";
}

// Reads a herd list line by line: first the rows up to its header row, then the animals.
class HerdListReader {
 public:
  explicit HerdListReader(HerdImport& result) : result_(result) {}

  // A record of the file, whose text `text` is split in place (CellSplitter::SplitInPlace).
  void Record(std::span<char> text, const CsvRecords::Record& record, int row) {
    if (refusedHeader_) {
      return;
    }
    record_ = record;
    if (header_) {
      ReadRow(text, row);
    } else {
      SeekHeader(text, row);
    }
  }

  // The separator of the header row, once it is found.
  [[nodiscard]] std::optional<char> Separator() const {
    return header_ ? std::optional(header_->separator) : std::nullopt;
  }

  void Finish() {
    if (refusedHeader_) {
      return;
    }
    if (!header_) {
      RefuseWithoutHeader();
      return;
    }
    if (animals_ == 0) {
      RefuseFile(result_, "holds no animals");
    } else if (animals_ > kHerdCapacity) {
      RefuseFile(result_, "holds " + std::to_string(animals_) + " animals, more than the " +
                              std::to_string(kHerdCapacity) + " a herd data file may hold");
    }
  }

 private:
  // The header row is the first row that names every column a herd list must have; the rows
  // above it (a title, a date) are skipped.
  void SeekHeader(std::span<char> record, int row) {
    if (std::string_view(record.data(), record.size()).find_first_not_of(" \t,;") ==
        std::string_view::npos) {
      return;  // a blank row
    }
    HeaderReading reading = ReadHeaderRow(record, row, record_.endsInQuotes);
    if (reading.header.columns.empty() && reading.quotesClosed) {
      return;  // a blank row
    }
    if (firstFilledRow_ == 0) {
      firstFilledRow_ = row;
    }
    if (!reading.complete) {
      if (!best_ || reading.herdColumns > best_->herdColumns) {
        best_ = std::move(reading);
      }
      return;
    }
    AddColumnFindings(reading);
    if (!reading.refusals.empty()) {
      TakeFindings(reading.refusals, result_.refusals);
      refusedHeader_ = true;
      return;
    }
    for (const ImportFinding& finding : reading.notices.Kept()) {
      result_.notices.AddAboutFile(finding);
    }
    header_ = std::move(reading.header);
    best_.reset();
    if (firstFilledRow_ < row) {
      const std::string rows =
          firstFilledRow_ + 1 == row
              ? "row " + std::to_string(firstFilledRow_)
              : "rows " + std::to_string(firstFilledRow_) + " to " + std::to_string(row - 1);
      result_.notices.AddAboutFile(
          {0, -1, "", "",
           rows + ", above the header row (row " + std::to_string(row) + "), skipped"});
    }
  }

  void RefuseWithoutHeader() {
    if (!best_) {
      RefuseFile(result_, "is empty; its first row must name the columns");
    } else if (!best_->quotesClosed && best_->herdColumns == 0) {
      RefuseFile(result_, "row " + std::to_string(best_->header.row) + ": " +
                              std::string(UnclosedQuote(best_->endsInQuotes)) +
                              ", so no header row naming the columns can be read");
    } else if (best_->herdColumns == 0) {
      RefuseFile(result_, "has no header row naming the columns of a herd list (" + ColumnList() +
                              "); is it a herd list?");
    } else {
      AddColumnFindings(*best_);
      TakeFindings(best_->refusals, result_.refusals);
    }
  }

  static void TakeFindings(const FindingList& from, FindingList& to) {
    for (const ImportFinding& finding : from.Kept()) {
      to.Add(finding);
    }
  }

  // Splits a row into the cells under the herd columns; false when it is not read further.
  bool SplitRow(std::span<char> record, int row) {
    cells_.number = row;
    cells_.cells.fill({});
    cells_.lineBreaks = record_.lineBreaks;
    bool anyValue = false;
    bool anyHerdValue = false;
    std::optional<std::size_t> unnamed;
    const std::vector<std::uint8_t>& columns = header_->columns;
    const bool closed = CellSplitter::SplitInPlace(
        record, header_->separator, [&](std::size_t place, std::string_view cell) {
          if (cell.empty()) {
            return;
          }
          anyValue = true;
          const std::uint8_t column =
              place < columns.size() ? columns[place] : HerdHeader::kUnnamed;
          if (column < kHerdColumnCount) {
            cells_.cells.at(column) = WithoutTextMark(cell);  // as export marked it
            anyHerdValue = true;
          } else if (column == HerdHeader::kUnnamed && !unnamed) {
            unnamed = place;
          }
        });
    if (!closed) {
      ++animals_;
      RefuseRow(row, std::string(UnclosedQuote(record_.endsInQuotes)));
      return false;
    }
    if (!anyValue) {
      return false;  // a blank row
    }
    if (unnamed) {
      ++animals_;
      RefuseRow(row,
                *unnamed >= columns.size()
                    ? std::string("has a value to the right of the last column the header names")
                    : "has a value in column " + std::to_string(*unnamed + 1) +
                          ", whose header cell is empty; name the column or delete the value");
      return false;
    }
    if (!anyHerdValue) {
      result_.notices.AddWarning(
          {row, -1, "", "", "holds values only in columns that are not herd columns; skipped"});
      return false;
    }
    return true;
  }

  void ReadRow(std::span<char> record, int row) {
    if (!SplitRow(record, row)) {
      return;
    }
    if (IsTotalsLabel(cells_.cells.at(static_cast<std::size_t>(HerdColumn::kAnimalId)))) {
      result_.notices.AddWarning(CellFinding(HerdColumn::kAnimalId, "a totals row, skipped"));
      return;
    }
    ++animals_;
    HerdRowReader reader(cells_, *header_, dateColumns_, result_);
    std::optional<FarmAnimal> animal = reader.Read();
    if (animal) {
      Keep(std::move(*animal));
    }
  }

  // A record whose ID no earlier row holds; only as many as a herd data file may hold are kept.
  void Keep(FarmAnimal record) {
    const std::string& id = record.getAnimalid();
    if (ids_.Holds(id)) {
      const auto earlier = std::ranges::find(result_.records, id, &FarmAnimal::getAnimalid);
      const int earlierRow =
          rowOfRecord_[static_cast<std::size_t>(earlier - result_.records.begin())];
      const std::string_view idCell =
          cells_.cells.at(static_cast<std::size_t>(HerdColumn::kAnimalId));
      Refuse(HerdColumn::kAnimalId, (id == idCell ? "" : "read as " + id + ", which ") +
                                        "is also the Animal ID of row " +
                                        std::to_string(earlierRow));
      return;
    }
    if (std::ssize(result_.records) < kHerdCapacity) {
      ids_.Add(id);
      rowOfRecord_.push_back(cells_.number);
      result_.records.push_back(std::move(record));
    }
  }

  ImportFinding CellFinding(HerdColumn column, std::string text) const {
    const auto index = static_cast<std::size_t>(column);
    return {cells_.number, static_cast<int>(header_->places.at(index)),
            std::string(ColumnName(column)), ShownValue(cells_.cells.at(index)), std::move(text)};
  }

  void Refuse(HerdColumn column, std::string text) {
    result_.refusals.Add(CellFinding(column, std::move(text)));
  }

  void RefuseRow(int row, std::string text) {
    result_.refusals.Add({row, -1, "", "", std::move(text)});
  }

  HerdImport& result_;
  std::optional<HerdHeader> header_;
  std::optional<HeaderReading> best_;  // the row that named the most columns, while none is whole
  bool refusedHeader_ = false;
  int firstFilledRow_ = 0;
  HerdRowCells cells_;
  DateColumns dateColumns_;
  AnimalIdTally ids_;
  std::vector<int> rowOfRecord_;
  long long animals_ = 0;
  CsvRecords::Record record_;  // the one being read
};

}  // namespace

HerdImport ImportHerdCsv(std::string bytes, std::string_view fileName) {
  HerdImport result;
  if (const std::optional<SpreadsheetKind> spreadsheet = FindSpreadsheetKind(bytes)) {
    RefuseFile(result, "is " + std::string(spreadsheet->name) +
                           ", not a CSV file; open it in its spreadsheet program, save it as CSV "
                           "(File, Save As, " +
                           std::string(spreadsheet->saveAsCsv) + ") and import that file");
    return result;
  }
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
  HerdListReader reader(result);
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
