#include "exchange/csv_import.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/csv_table.h"
#include "exchange/herd_columns.h"
#include "exchange/herd_row.h"
#include "records/herd_rules.h"

namespace {

std::string ColumnList() {
  std::string list;
  for (const std::string_view name : kHerdColumnNames) {
    list.append(list.empty() ? "" : ", ").append(name);
  }
  return list;
}

// The header cells up to the last one with a name; a spreadsheet may end every row with empty
// cells.
std::size_t NamedCells(const CsvRow& header) {
  std::size_t named = header.cells.size();
  while (named > 0 && header.cells[named - 1].empty()) {
    --named;
  }
  return named;
}

class HeaderReader {
 public:
  explicit HeaderReader(std::vector<ImportFinding>& refusals) : refusals_(refusals) {}

  // Where each column is, or none when the header cannot be used.
  std::optional<ColumnPlaces> Read(const CsvRow& header) {
    if (header.quoteNotClosed) {
      RefuseHeader("a quoted cell is not closed on its line");
      return std::nullopt;
    }
    ColumnPlaces places;
    places.fill(kNoPlace);
    for (std::size_t place = 0; place < NamedCells(header); ++place) {
      Place(header.cells[place], place, places);
    }
    for (std::size_t index = 0; index < kHerdColumnCount; ++index) {
      const auto column = static_cast<HerdColumn>(index);
      if (places.at(index) == kNoPlace && !IsOptionalColumn(column)) {
        RefuseHeader("the column \"" + std::string(ColumnName(column)) + "\" is missing");
      }
    }
    if (!good_) {
      return std::nullopt;
    }
    return places;
  }

 private:
  void Place(const std::string& name, std::size_t place, ColumnPlaces& places) {
    if (name.empty()) {
      RefuseHeader("the header cell of column " + std::to_string(place + 1) +
                   " is empty; name the column or delete it");
      return;
    }
    const std::optional<HerdColumn> column = FindHerdColumn(name);
    if (!column) {
      RefuseCell(name, "is not a column of a herd list; the columns are " + ColumnList());
      return;
    }
    std::size_t& slot = places.at(static_cast<std::size_t>(*column));
    if (slot != kNoPlace) {
      RefuseCell(name, "names the same column as an earlier header cell");
      return;
    }
    slot = place;
  }

  void RefuseCell(const std::string& name, std::string reason) {
    refusals_.push_back({1, "header", name, std::move(reason)});
    good_ = false;
  }

  void RefuseHeader(std::string reason) {
    refusals_.push_back({1, "", "", std::move(reason)});
    good_ = false;
  }

  std::vector<ImportFinding>& refusals_;
  bool good_ = true;
};

void RefuseRow(HerdImport& result, int row, std::string reason) {
  result.refusals.push_back({row, "", "", std::move(reason)});
}

// Rows too broken to read cell by cell; true when the row was refused.
bool RefusedAsAWhole(const CsvRow& row, std::size_t headerCells, HerdImport& result) {
  if (row.quoteNotClosed) {
    RefuseRow(result, row.number,
              "a quoted cell is not closed on its line (a cell may not hold a line break)");
    return true;
  }
  if (IsBlankRow(row)) {
    RefuseRow(result, row.number, "is blank; delete the row");
    return true;
  }
  for (std::size_t place = headerCells; place < row.cells.size(); ++place) {
    if (!row.cells[place].empty()) {
      RefuseRow(result, row.number, "has a value to the right of the last column the header names");
      return true;
    }
  }
  return false;
}

void ReadRows(const CsvTable& table, const ColumnPlaces& places, HerdImport& result) {
  AnimalIdTally ids;
  std::vector<int> rowOfRecord;
  for (const CsvRow& row : table.rows) {
    if (RefusedAsAWhole(row, NamedCells(table.header), result)) {
      continue;
    }
    const HerdRowReader reader(row, places, table.separator, result);
    std::optional<FarmAnimal> record = reader.Read();
    if (!record) {
      continue;
    }
    const std::string& id = record->getAnimalid();
    if (ids.Holds(id)) {
      const auto earlier = std::ranges::find(result.records, id, &FarmAnimal::getAnimalid);
      const int earlierRow =
          rowOfRecord[static_cast<std::size_t>(earlier - result.records.begin())];
      result.refusals.push_back({row.number, std::string(ColumnName(HerdColumn::kAnimalId)), id,
                                 "is also the Animal ID of row " + std::to_string(earlierRow)});
      continue;
    }
    ids.Add(id);
    rowOfRecord.push_back(row.number);
    result.records.push_back(std::move(*record));
  }
}

void CheckAnimalCount(const CsvTable& table, HerdImport& result) {
  const auto animals = std::ssize(table.rows);
  if (animals == 0) {
    RefuseRow(result, 0, "holds no animals");
  } else if (animals > kHerdCapacity) {
    RefuseRow(result, 0,
              "holds " + std::to_string(animals) + " animals, more than the " +
                  std::to_string(kHerdCapacity) + " a herd data file may hold");
  }
}

// Row by row, and within a row in the order of the columns.
void SortByPlace(std::vector<ImportFinding>& findings) {
  const auto place = [](const ImportFinding& finding) {
    const std::optional<HerdColumn> column = FindHerdColumn(finding.column);
    return std::pair(finding.row, column ? static_cast<int>(*column) : -1);
  };
  std::ranges::stable_sort(findings, {}, place);
}

}  // namespace

HerdImport ImportHerdCsv(std::string_view text) {
  HerdImport result;
  if (text.find('\0') != std::string_view::npos) {
    RefuseRow(result, 0, "is not a text file");
    return result;
  }
  const CsvTable table = SplitCsv(text);
  if (table.header.cells.empty()) {
    RefuseRow(result, 0, "is empty; its first row must name the columns");
    return result;
  }
  HeaderReader header(result.refusals);
  const std::optional<ColumnPlaces> places = header.Read(table.header);
  if (!places) {
    return result;
  }
  ReadRows(table, *places, result);
  CheckAnimalCount(table, result);
  SortByPlace(result.refusals);
  SortByPlace(result.notices);
  if (!result.refusals.empty()) {
    result.records.clear();
  }
  return result;
}
