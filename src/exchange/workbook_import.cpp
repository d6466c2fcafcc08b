#include "exchange/workbook_import.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/herd_columns.h"
#include "command/list_rows.h"
#include "exchange/herd_header.h"
#include "exchange/herd_list.h"
#include "records/herd_dates.h"
#include "text/characters.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"

namespace {

constexpr std::size_t kSheetNamesShown = 6;

// A cell as a herd column reads it: its text, whether it came typed, and why it cannot be read.
struct CellReading {
  std::string_view text;
  bool typed = false;
  std::string_view unreadable = {};
};

// The text a cell is read as under `column` (none for a column that is not a herd column): a
// typed value as export writes that value, made in `made` where it is made.
CellReading ReadCell(const CellValue& value, std::optional<HerdColumn> column, std::string& made) {
  if (const std::optional<std::string_view> why = WhyNoValue(value, made)) {
    return {made, false, *why};
  }
  switch (value.type) {
    case CellType::kText: return {value.text};
    case CellType::kNumber: return {value.text, true};
    case CellType::kDate: made = FullDateText(value.date); return {made, true};
    case CellType::kBoolean:
      if (column == HerdColumn::kSold) {
        return {value.boolean ? "1" : "0", true};  // a tick box for the sold flag
      }
      return {value.text, true};
    case CellType::kError:
    case CellType::kFormula: break;
  }
  return {value.text};
}

// Hands the rows of a sheet to the reader of herd lists: each one as a header row until the
// header is found, then as a row of animals.
class SheetListReader {
 public:
  SheetListReader(HerdImport& result, bool stopAtHeader)
      : list_(result), places_(result.places), stopAtHeader_(stopAtHeader) {}

  // False once the reading may stop.
  bool Row(const SheetRow& row) {
    if (list_.SeekingHeader()) {
      HeaderRowReader header(static_cast<int>(row.number), ',', places_);
      for (const SheetCell& cell : row.cells) {
        header.Cell(cell.column, cell.value.text);
      }
      list_.HeaderRow(header.Finish());
      return !stopAtHeader_ || list_.SeekingHeader();
    }
    if (!list_.HeaderFound()) {
      return false;  // the header row was refused
    }
    list_.StartRow(static_cast<int>(row.number));
    for (const SheetCell& cell : row.cells) {
      const std::optional<HerdColumn> column = list_.ColumnAt(cell.column);
      std::string& made = made_.at(column ? static_cast<std::size_t>(*column) : kHerdColumnCount);
      const CellReading reading = ReadCell(cell.value, column, made);
      list_.Cell(cell.column, reading.text, reading.typed, reading.unreadable);
    }
    list_.EndRow();
    return true;
  }

  HerdListReader& List() { return list_; }

 private:
  HerdListReader list_;
  const FilePlaces& places_;
  bool stopAtHeader_;
  // The texts made for a row's typed cells: one for each herd column, one for all other columns.
  std::array<std::string, kHerdColumnCount + 1> made_;
};

// What one sheet holds as a herd list.
struct SheetReading {
  HerdImport result;
  bool herdList = false;  // it has a herd header row (which may have been refused)
  int closestHeader = 0;  // without one: how many herd columns its closest row named
};

void RefuseFile(HerdImport& result, std::string text) {
  result.refusals.Add({0, -1, "", "", std::move(text)});
}

// Reads the sheet at `index`; with `stopAtHeader`, only as far as its header row.
SheetReading ReadListSheet(Workbook& book, std::size_t index, bool stopAtHeader,
                           WorkbookError& error) {
  SheetReading reading;
  reading.result.places = FilePlaces(book.SheetNames().at(index));
  SheetListReader reader(reading.result, stopAtHeader);
  error = book.ReadSheet(index, [&reader](const SheetRow& row) { return reader.Row(row); });
  reading.herdList = !reader.List().SeekingHeader();  // its header row found, or refused
  reading.closestHeader = reader.List().ClosestHeader();
  if (!stopAtHeader || !reading.herdList) {
    reader.List().Finish();
  }
  return reading;
}

// "\"Herd\", \"Notes\"" (at most kSheetNamesShown, then how many more); `joint` before the last.
std::string SheetList(const std::vector<std::string>& names, std::string_view joint) {
  std::string list;
  const std::size_t shown = std::min(names.size(), kSheetNamesShown);
  for (std::size_t at = 0; at < shown; ++at) {
    const bool last = at + 1 == shown && names.size() <= kSheetNamesShown;
    list += at == 0 ? "" : (last ? std::string(joint) : ", ");
    list += '"' + names[at] + '"';
  }
  if (names.size() > shown) {
    list += " and " + std::to_string(names.size() - shown) + " more";
  }
  return list;
}

// The sheet of that name: as written, else the one name equal to it ignoring case.
std::optional<std::size_t> FindSheet(const std::vector<std::string>& names, std::string_view name) {
  std::optional<std::size_t> found;
  const std::string lowerName = LowerAscii(name);
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == name) {
      return index;
    }
    if (SameIgnoringCase(names[index], lowerName)) {
      found = found ? std::optional<std::size_t>(names.size()) : std::optional(index);
    }
  }
  return found && *found < names.size() ? found : std::nullopt;
}

HerdImport RefusedFor(const WorkbookError& error) {
  HerdImport result;
  RefuseFile(result, DescribeError(error));
  return result;
}

HerdImport ReadNamedSheet(Workbook& book, std::string_view name) {
  const std::optional<std::size_t> index = FindSheet(book.SheetNames(), name);
  if (!index) {
    HerdImport result;
    RefuseFile(result, "has no sheet \"" + std::string(name) +
                           "\"; its sheets: " + SheetList(book.SheetNames(), ", "));
    return result;
  }
  WorkbookError error;
  SheetReading reading = ReadListSheet(book, *index, false, error);
  return error.Failed() ? RefusedFor(error) : std::move(reading.result);
}

// The one sheet that has a herd header row; each sheet after it is read only as far as its own.
HerdImport ReadTheHerdSheet(Workbook& book) {
  const std::vector<std::string>& names = book.SheetNames();
  std::optional<SheetReading> chosen;
  std::optional<SheetReading> closest;  // without a herd list: the one nearest to one
  std::vector<std::string> lists;
  for (std::size_t index = 0; index < names.size(); ++index) {
    WorkbookError error;
    SheetReading reading = ReadListSheet(book, index, chosen.has_value(), error);
    if (error.Failed()) {
      return RefusedFor(error);
    }
    if (reading.herdList) {
      lists.push_back(names[index]);
      if (!chosen) {
        chosen = std::move(reading);
      }
    } else if (!closest || reading.closestHeader > closest->closestHeader) {
      closest = std::move(reading);
    }
  }
  if (lists.size() == 1) {
    return std::move(chosen->result);
  }
  if (names.size() == 1) {
    return std::move(closest->result);  // its own refusals say what it lacks
  }
  HerdImport result;
  if (lists.size() > 1) {
    RefuseFile(result, "has " + std::to_string(lists.size()) + " sheets with a herd list: " +
                           SheetList(lists, " and ") + "; choose one with --sheet NAME");
  } else if (names.empty()) {
    RefuseFile(result, "holds no sheets");
  } else {
    RefuseFile(result,
               "has no sheet with a header row naming the columns of a herd list; sheets read: " +
                   SheetList(names, ", "));
    // The sheet that came closest says what its header row lacks.
    if (closest && closest->closestHeader > 0) {
      result.places = closest->result.places;
      for (const ImportFinding& finding : closest->result.refusals.Kept()) {
        result.refusals.Add(finding);
      }
    }
  }
  return result;
}

}  // namespace

HerdImport ImportHerdWorkbook(std::string bytes, const std::optional<std::string>& sheet) {
  WorkbookError error;
  const std::unique_ptr<Workbook> book = Workbook::Open(std::move(bytes), error);
  if (!book) {
    return RefusedFor(error);
  }
  HerdImport result = sheet ? ReadNamedSheet(*book, *sheet) : ReadTheHerdSheet(*book);
  if (!result.refusals.empty()) {
    result.records.clear();
  }
  return result;
}
