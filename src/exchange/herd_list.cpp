/*
 * Turns the rows of a herd list into animal records, gathering refusals and notices in one shared
 * result. Rows go to HeaderRow until one is accepted as the header; after that a row is given as
 * StartRow, its Cell calls and EndRow, which skips it, refuses it or has it read and kept. Finish
 * comes last and adds what can be said only of the whole list: no header, no animals or too many
 * of them.
 */
#include "exchange/herd_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/herd_columns.h"
#include "command/list_rows.h"
#include "exchange/herd_header.h"
#include "exchange/herd_row.h"
#include "records/herd_rules.h"
#include "text/characters.h"

namespace {

std::string ColumnList() {
  std::string list;
  for (const std::string_view name : kHerdColumnNames) {
    list.append(list.empty() ? "" : ", ").append(name);
  }
  return list;
}

// Compares the whole cell, so a longer ID that merely starts with "total" is no label. The limit
// is the length of "totals:" and spares long cells the copy in lower case.
bool IsTotalsLabel(std::string_view cell) {
  constexpr std::size_t kLongest = 7;
  if (cell.size() > kLongest) {
    return false;
  }
  const std::string lower = LowerAscii(cell);
  return lower == "total" || lower == "totals" || lower == "total:" || lower == "totals:";
}

void TakeFindings(const FindingList& from, FindingList& to) {
  for (const ImportFinding& finding : from.Kept()) {
    to.Add(finding);
  }
}

bool HoldsLineBreak(std::string_view cell) {
  return cell.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// The header row is the first row that names every column a herd list must have; the rows above
// it (a title, a date) are skipped.
void HerdListReader::HeaderRow(HeaderReading reading) {
  // A row with an unclosed quote is not blank even when no name was read from it; it goes on so
  // that RefuseWithoutHeader can report the quote.
  if (reading.header.columns.empty() && reading.quotesClosed) {
    return;  // a blank row
  }
  const int row = reading.header.row;
  if (firstFilledRow_ == 0) {
    firstFilledRow_ = row;
  }
  if (!reading.complete) {
    // The row naming the most herd columns stands in for the header in messages when none is
    // found; on a tie the earlier row stays.
    if (!best_ || reading.herdColumns > best_->herdColumns) {
      best_ = std::move(reading);
    }
    return;
  }
  AddColumnFindings(reading);
  // A complete header can still hold refused cells. `header_` then stays unset, and
  // `refusedHeader_` keeps Finish from adding a second complaint about a missing header.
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
  // A title in row 1 and the header in row 4 give a notice starting at row 1; a header with only
  // blank rows above it gives none.
  if (firstFilledRow_ < row) {
    result_.notices.AddAboutFile(SkippedRowsNotice(result_.places, firstFilledRow_, row));
  }
}

std::optional<HerdColumn> HerdListReader::ColumnAt(std::size_t place) const {
  const std::vector<std::uint8_t>& columns = header_->columns;
  if (place < columns.size() && columns[place] < kHerdColumnCount) {
    return static_cast<HerdColumn>(columns[place]);
  }
  return std::nullopt;
}

void HerdListReader::StartRow(int row) {
  cells_.number = row;
  cells_.cells.fill({});
  cells_.unreadable.fill({});
  cells_.typed.reset();
  cells_.lineBreaks = false;
  anyValue_ = false;
  anyHerdValue_ = false;
  unnamed_.reset();
}

void HerdListReader::Cell(std::size_t place, std::string_view text, bool typed,
                          std::string_view unreadable) {
  if (text.empty() && unreadable.empty()) {
    return;
  }
  anyValue_ = true;
  const std::vector<std::uint8_t>& columns = header_->columns;
  // A place past the last named heading counts as unnamed, so a stray value there makes EndRow
  // refuse the row instead of being lost.
  const std::uint8_t column = place < columns.size() ? columns[place] : HerdHeader::kUnnamed;
  if (column < kHerdColumnCount) {
    cells_.cells.at(column) = text;
    cells_.typed[column] = typed;
    cells_.unreadable.at(column) = unreadable;
    cells_.lineBreaks = cells_.lineBreaks || HoldsLineBreak(text);
    anyHerdValue_ = true;
  } else if (column == HerdHeader::kUnnamed && !unnamed_) {
    unnamed_ = place;
  }
}

void HerdListReader::EndRow() {
  if (!anyValue_) {
    return;  // a blank row
  }
  if (unnamed_) {
    RefuseRow(cells_.number,
              *unnamed_ >= header_->columns.size()
                  ? std::string("has a value to the right of the last column the header names")
                  : "has a value in " + result_.places.Column(*unnamed_) +
                        ", whose header cell is empty; name the column or delete the value");
    return;
  }
  if (!anyHerdValue_) {
    result_.notices.AddWarning({cells_.number, -1, "", "",
                                "holds values only in columns that are not herd columns; skipped"});
    return;
  }
  ReadAnimal();
}

// Counts the row as an animal, so that a list whose rows are all refused is not also said to hold
// no animals.
void HerdListReader::RefuseRow(int row, std::string text) {
  ++animals_;
  result_.refusals.Add({row, -1, "", "", std::move(text)});
}

void HerdListReader::ReadAnimal() {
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

// `rowOfRecord_` runs parallel to the records, so the index of the earlier record gives its row.
// Records past kHerdCapacity are dropped, but `animals_` has counted them, and Finish refuses the
// file.
void HerdListReader::Keep(FarmAnimal record) {
  const std::string& id = record.getAnimalid();
  if (ids_.Holds(id)) {
    const auto earlier = std::ranges::find(result_.records, id, &FarmAnimal::getAnimalid);
    const int earlierRow =
        rowOfRecord_[static_cast<std::size_t>(earlier - result_.records.begin())];
    const std::string_view idCell =
        cells_.cells.at(static_cast<std::size_t>(HerdColumn::kAnimalId));
    result_.refusals.Add(CellFinding(
        HerdColumn::kAnimalId, (id == idCell ? "" : "read as " + id + ", which ") +
                                   "is also the Animal ID of row " + std::to_string(earlierRow)));
    return;
  }
  if (std::ssize(result_.records) < kHerdCapacity) {
    ids_.Add(id);
    rowOfRecord_.push_back(cells_.number);
    result_.records.push_back(std::move(record));
  }
}

ImportFinding HerdListReader::CellFinding(HerdColumn column, std::string text) const {
  const auto index = static_cast<std::size_t>(column);
  // For a column the header leaves out, kNoPlace becomes -1 here, the place also used for findings
  // about a whole row.
  return {cells_.number, static_cast<int>(header_->places.at(index)),
          std::string(ColumnName(column)), ShownValue(cells_.cells.at(index)), std::move(text)};
}

void HerdListReader::Finish() {
  if (refusedHeader_) {
    return;
  }
  if (!header_) {
    RefuseWithoutHeader();
    return;
  }
  if (animals_ == 0) {
    RefuseFile(SheetSubject() + "holds no animals");
  } else if (animals_ > kHerdCapacity) {
    RefuseFile(SheetSubject() + "holds " + std::to_string(animals_) + " animals, more than the " +
               std::to_string(kHerdCapacity) + " a herd data file may hold");
  }
}

// `best_` is unset only when every row was blank. When it names some herd columns, its own
// refusals are reported together with the missing columns.
void HerdListReader::RefuseWithoutHeader() {
  if (!best_) {
    RefuseFile(SheetSubject() + "is empty; its first row must name the columns");
  } else if (!best_->quotesClosed && best_->herdColumns == 0) {
    RefuseFile("row " + std::to_string(best_->header.row) + ": " +
               std::string(UnclosedQuote(best_->endsInQuotes)) +
               ", so no header row naming the columns can be read");
  } else if (best_->herdColumns == 0) {
    RefuseFile(SheetSubject() + "has no header row naming the columns of a herd list (" +
               ColumnList() + "); is it a herd list?");
  } else {
    AddColumnFindings(*best_);
    TakeFindings(best_->refusals, result_.refusals);
  }
}

void HerdListReader::RefuseFile(std::string text) {
  result_.refusals.Add({0, -1, "", "", std::move(text)});
}

// Ends in a blank so that the message can follow directly. Outside a workbook it is empty, and the
// message starts with its verb, as in "holds no animals".
std::string HerdListReader::SheetSubject() const {
  const FilePlaces& places = result_.places;
  return places.InWorkbook() ? "sheet \"" + places.Sheet() + "\" " : std::string();
}
