/*
 * Builds the sheet that a workbook export writes, and picks the workbook kind from a file name.
 * HerdSheet lays out the columns first, then turns each record into a row through FieldCell,
 * widening columns as it goes. A value becomes a typed cell only if it would read back as the same
 * text; otherwise it stays text.
 */
#include "exchange/workbook_export.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command/herd_values.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "records/record_fields.h"
#include "text/characters.h"
#include "text/number_text.h"
#include "text/utf8.h"
#include "workbook/cell_value.h"

namespace {

// Room beside the widest value, for the bold heading; and the widest column, for long names.
constexpr double kColumnMargin = 2;
constexpr double kWidestColumn = 60;
constexpr std::size_t kDateWidth = 10;     // dd/mm/yyyy
constexpr std::size_t kDecimalsWidth = 3;  // ".00"

// Gives the kind of a whole column, while FieldCell decides for each cell, so a date or number
// column may still hold text cells.
constexpr ColumnKind KindOf(const FieldRow& field) {
  switch (field.value) {
    case FieldValue::kAnimalId: return ColumnKind::kIdentifier;
    case FieldValue::kDate: return ColumnKind::kDate;
    case FieldValue::kName:
    case FieldValue::kSex: return ColumnKind::kText;
    case FieldValue::kSoldFlag: return ColumnKind::kWhole;
    case FieldValue::kAmount: break;
  }
  // Only amounts reach this point: weights are whole numbers, the others have decimals.
  return field.quantity == Quantity::kWeight ? ColumnKind::kWhole : ColumnKind::kAmount;
}

// The number of a value as the herd data file writes it, where a number cell gives back that very
// text on import (the shortest text of the number, read as the field is read); none elsewhere.
std::optional<double> NumberKeepingText(std::string_view text, FieldKind kind) {
  const std::optional<double> number = ReadFiniteNumber(text);
  if (!number || text.find(' ') != std::string_view::npos) {
    return std::nullopt;
  }
  // Replays the round trip: number to shortest text, read as the field is read, written again and
  // compared. A whole "7" survives, but "007" comes back as "7" and so stays text; likewise a
  // price "3.50" comes back as "3.5".
  const std::string back = ShortestNumberText(*number);
  if (kind == FieldKind::kWhole) {
    const std::optional<int> whole = WholeFromText<int>(back);
    return whole && std::to_string(*whole) == text ? number : std::nullopt;
  }
  const std::optional<float> price = ParsePrice(back, false);
  return price && FormatPrice(*price) == text ? number : std::nullopt;
}

// The field's value as a cell: typed where its type gives the value back as the file holds it.
template <RecordField Field>
CellToWrite FieldCell(const FarmAnimal& record, std::string& text) {
  constexpr const FieldRow& field = FieldOf(Field);
  text.clear();
  AppendFieldText<Field>(text, record);
  if constexpr (field.value == FieldValue::kDate) {
    // A date that is not in the calendar falls through to the text cell at the end.
    if (const std::optional<std::chrono::year_month_day> day = CalendarDay(text)) {
      return CellToWrite::Date(*day);
    }
  } else if constexpr (!IsText(field.kind)) {
    if (const std::optional<double> number = NumberKeepingText(text, field.kind)) {
      return KindOf(field) == ColumnKind::kWhole ? CellToWrite::Whole(*number)
                                                 : CellToWrite::Amount(*number);
    }
  }
  return CellToWrite::Text(text);
}

// About how many characters the cell shows.
std::size_t ShownWidth(const CellToWrite& cell) {
  switch (cell.type) {
    case CellToWrite::Type::kEmpty: return 0;
    case CellToWrite::Type::kText: return CharacterCount(cell.text);
    case CellToWrite::Type::kDate: return kDateWidth;
    case CellToWrite::Type::kWhole: return ShortestNumberText(cell.number).size();
    case CellToWrite::Type::kAmount:
      // Rounding leaves the whole part, to which the decimals are added: 1234.5 gives "1235", 4 +
      // 3 = 7 characters, as many as "1234.50".
      return ShortestNumberText(std::round(cell.number)).size() + kDecimalsWidth;
  }
  return 0;
}

}  // namespace

std::optional<WorkbookKind> WorkbookKindOfName(const std::filesystem::path& path) {
  // The UTF-8 form avoids converting to the system's narrow encoding, which can fail for some
  // names on Windows. A file named just ".xlsx" has no extension and gives none.
  const std::u8string ending = path.extension().u8string();
  const std::string lower = LowerAscii(std::string(ending.begin(), ending.end()));
  if (lower == ".xlsx") {
    return WorkbookKind::kXlsx;
  }
  if (lower == ".ods") {
    return WorkbookKind::kOds;
  }
  return std::nullopt;
}

SheetToWrite HerdSheet(std::span<const FarmAnimal> records) {
  SheetToWrite sheet{std::string(kExportSheetName), {}, {}};
  for (const FieldRow& field : kRecordFields) {
    // Each width starts at its heading's length, so a column with no rows still fits its name.
    sheet.columns.push_back(
        {std::string(field.name), static_cast<double>(field.name.size()), KindOf(field)});
  }
  sheet.rows.reserve(records.size());
  // One buffer serves all the cells; FieldCell clears it before each use.
  std::string text;
  for (const FarmAnimal& record : records) {
    const bool unsold = IsUnsold(record);
    std::vector<CellToWrite>& row = sheet.rows.emplace_back();
    row.reserve(kRecordFields.size());
    ForEachField([&](auto field) {
      constexpr const FieldRow& column = FieldOf(decltype(field)::value);
      row.push_back(unsold && column.saleDetail ? CellToWrite::Empty()
                                                : FieldCell<column.field>(record, text));
      // The field's enum value is used as the column index, so kRecordFields must list the fields
      // in enum order.
      double& width = sheet.columns.at(static_cast<std::size_t>(column.field)).width;
      width = std::max(width, static_cast<double>(ShownWidth(row.back())));
    });
  }
  for (ColumnToWrite& column : sheet.columns) {
    // The margin is added before the cap: a widest value of 12 gives 14, one of 70 gives 60 rather
    // than 72.
    column.width = std::min(column.width + kColumnMargin, kWidestColumn);
  }
  return sheet;
}
