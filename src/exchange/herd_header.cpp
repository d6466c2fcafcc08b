/*
 * Reads a row as the header row of a herd list: matches its cells to herd columns, notes units and
 * ignored names, and judges whether the columns a list needs are there. Cells go to
 * HeaderRowReader in rising order of place, and Finish then hands over the reading; ReadHeaderRow
 * does this for a CSV record. AddColumnFindings is a separate, later step that adds the messages
 * about missing and ignored columns to a finished reading.
 */
#include "exchange/herd_header.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "command/herd_columns.h"
#include "command/import_findings.h"
#include "text/characters.h"

namespace {

// The columns a header row leaves out that a herd list must have: every column but the optional
// ones, except that a list may leave out all of the sale details (a purchase list).
std::bitset<kHerdColumnCount> MissingColumns(const HerdHeader& header) {
  const auto named = [&header](HerdColumn column) {
    return header.places.at(static_cast<std::size_t>(column)) != kNoPlace;
  };
  const bool saleDetailsNamed = std::ranges::any_of(kSaleDetails, named);
  std::bitset<kHerdColumnCount> missing;
  for (const FieldRow& field : kRecordFields) {
    const HerdColumn column = field.field;
    missing[static_cast<std::size_t>(column)] =
        !named(column) && !IsOptionalColumn(column) && (saleDetailsNamed || !IsSaleDetail(column));
  }
  return missing;
}

// `word` must be in lower case, as only the text is lowered. A letter on either side rules the
// match out: "(lb)" holds "lb" but "lbs" does not, which is why both are looked for.
bool HoldsWord(std::string_view text, std::string_view word) {
  const std::string lower = LowerAscii(text);
  const std::size_t at = lower.find(word);
  const auto isLetter = [&lower](std::size_t i) { return lower[i] >= 'a' && lower[i] <= 'z'; };
  return at != std::string::npos && (at == 0 || !isLetter(at - 1)) &&
         (at + word.size() == lower.size() || !isLetter(at + word.size()));
}

// Why a unit in a header cell cannot be read into the column; none when it can.
std::optional<std::string> WrongUnit(HerdColumn column, std::string_view unit) {
  const Quantity quantity = QuantityOf(column);
  const bool money = quantity == Quantity::kMoney || quantity == Quantity::kPricePerKg;
  if (money && (unit.find('$') != std::string_view::npos ||
                unit.find("\xC2\xA3") != std::string_view::npos || HoldsWord(unit, "gbp") ||
                HoldsWord(unit, "usd"))) {
    return "is not in euros; this program keeps euros: convert the column to euros";
  }
  // A price per kg is tested as money and as weight; with "$ per lb" the money message wins,
  // because that test comes first.
  const bool weight = quantity == Quantity::kWeight || quantity == Quantity::kPricePerKg;
  if (weight && (HoldsWord(unit, "lb") || HoldsWord(unit, "lbs") || HoldsWord(unit, "pounds"))) {
    return "is not in kilograms; this program keeps kilograms: convert the column to kilograms";
  }
  return std::nullopt;
}

}  // namespace

HeaderRowReader::HeaderRowReader(int row, char separator, const FilePlaces& places)
    : places_(places) {
  reading_.header.row = row;
  reading_.header.separator = separator;
  reading_.header.places.fill(kNoPlace);
}

// Places must rise from call to call, since a smaller one would make the resize cut off columns
// already read. After place 0, a cell at place 3 first fills 1 and 2 as unnamed.
void HeaderRowReader::Cell(std::size_t place, std::string_view name) {
  std::vector<std::uint8_t>& columns = reading_.header.columns;
  // A workbook gives only the cells that hold a value: those between are empty.
  columns.resize(place, HerdHeader::kUnnamed);
  if (name.empty()) {
    columns.push_back(HerdHeader::kUnnamed);
    return;
  }
  // Stands as an ignored column for now; a herd column's number replaces it only once the name is
  // recognised and is not a duplicate.
  columns.push_back(HerdHeader::kIgnored);
  named_ = columns.size();
  const HeaderName header = ReadHeaderName(name);
  if (!header.column) {
    Ignore(name);
    return;
  }
  std::size_t& slot = reading_.header.places.at(static_cast<std::size_t>(*header.column));
  if (slot != kNoPlace) {
    Refuse(place, name,
           "names the same column as " + places_.HeaderCell(reading_.header.row, slot) +
               "; delete or rename one of them");
    return;
  }
  // The column counts as named before its unit is looked at, so one with a wrong unit is refused
  // for that and not reported as missing too.
  slot = place;
  columns.back() = static_cast<std::uint8_t>(*header.column);
  ++reading_.herdColumns;
  if (!header.unit.empty()) {
    Unit(place, name, *header.column, header.unit);
  }
}

// Call it once, at the end, since the reading is moved out. Cutting `columns` to `named_` drops
// the empty cells after the last name, so a row without names ends up with no columns at all.
HeaderReading HeaderRowReader::Finish(bool quotesClosed, bool endsInQuotes) {
  reading_.header.columns.resize(named_);
  if (!quotesClosed) {
    reading_.refusals.Add(
        {reading_.header.row, -1, "", "", std::string(UnclosedQuote(endsInQuotes))});
  }
  reading_.quotesClosed = quotesClosed;
  reading_.endsInQuotes = endsInQuotes;
  // Refusals do not count here: a header that names one column twice can be complete, and
  // HerdListReader::HeaderRow then refuses it.
  reading_.complete =
      quotesClosed && reading_.herdColumns > 0 && MissingColumns(reading_.header).none();
  reading_.ignoredColumns = ignored_.Text();
  return std::move(reading_);
}

void HeaderRowReader::Ignore(std::string_view name) {
  ignored_.Add(name);
}

void HeaderRowReader::Unit(std::size_t place, std::string_view name, HerdColumn column,
                           std::string_view unit) {
  if (std::optional<std::string> wrong = WrongUnit(column, unit)) {
    Refuse(place, name, std::move(*wrong));
    return;
  }
  reading_.notices.Add({reading_.header.row, static_cast<int>(place), "header", ShownValue(name),
                        "read as the column " + std::string(ColumnName(column)) + ", \"" +
                            ShownValue(unit) + "\" dropped"});
}

void HeaderRowReader::Refuse(std::size_t place, std::string_view name, std::string text) {
  reading_.refusals.Add(
      {reading_.header.row, static_cast<int>(place), "header", ShownValue(name), std::move(text)});
}

HeaderReading ReadHeaderRow(std::span<char> record, int row, bool endsInQuotes) {
  const FilePlaces places;
  HeaderRowReader reader(row, ChooseSeparator(std::string_view(record.data(), record.size())),
                         places);
  const bool closed = CellSplitter::SplitInPlace(
      record, reader.Separator(),
      [&reader](std::size_t place, std::string_view name) { reader.Cell(place, name); });
  return reader.Finish(closed, endsInQuotes);
}

void AddColumnFindings(HeaderReading& reading) {
  const int row = reading.header.row;
  const std::bitset<kHerdColumnCount> missing = MissingColumns(reading.header);
  for (std::size_t column = 0; column < kHerdColumnCount; ++column) {
    if (missing[column]) {
      reading.refusals.Add(
          {row, kAfterTheCells, "", "",
           "the column \"" + std::string(kHerdColumnNames.at(column)) + "\" is missing"});
    }
  }
  // For an incomplete header the unread names are listed beside the missing columns, where a
  // misspelt name can be spotted; for a complete one they are only a notice.
  if (!reading.ignoredColumns.empty()) {
    (reading.complete ? reading.notices : reading.refusals)
        .Add({row, kAfterTheCells, "", "",
              "not herd columns, so not read: " + reading.ignoredColumns});
  }
}
