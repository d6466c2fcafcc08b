#include "exchange/csv_export.h"

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "command/formula_cells.h"
#include "records/herd_rules.h"
#include "records/record_fields.h"

namespace {

bool NeedsQuotes(std::string_view cell) {
  if (cell.find_first_of(",;\"\r\n") != std::string_view::npos) {
    return true;
  }
  // Blanks at either end would be dropped by a reader that trims cells.
  return !cell.empty() &&
         (cell.front() == ' ' || cell.front() == '\t' || cell.back() == ' ' || cell.back() == '\t');
}

void WriteQuotedIfNeeded(std::ostream& out, std::string_view cell) {
  if (!NeedsQuotes(cell)) {
    out << cell;
    return;
  }
  out << '"';
  for (const char c : cell) {
    out << c;
    if (c == '"') {
      out << '"';
    }
  }
  out << '"';
}

// A text cell; one that a spreadsheet could take for a formula is marked as text.
void WriteCell(std::ostream& out, std::string_view cell) {
  if (MayBeTakenForFormula(cell)) {
    WriteQuotedIfNeeded(out, kTextMark + std::string(cell));
  } else {
    WriteQuotedIfNeeded(out, cell);
  }
}

std::string_view SeparatorOf(CsvDialect dialect) {
  return dialect == CsvDialect::kDecimalComma ? ";" : ",";
}

// Each cell holds the value as the herd data file holds it, a price with a decimal comma in that
// dialect; `cell` is kept from row to row, so that its memory is reused.
void WriteRow(std::ostream& out, const FarmAnimal& record, CsvDialect dialect, std::string& cell) {
  const bool unsold = IsUnsold(record);
  std::string_view separator;
  ForEachField([&](auto field) {
    constexpr const FieldRow& row = FieldOf(decltype(field)::value);
    out << separator;
    separator = SeparatorOf(dialect);
    if (unsold && row.saleDetail) {
      return;
    }
    cell.clear();
    AppendFieldText<row.field>(cell, record);
    if constexpr (IsText(row.kind)) {
      WriteCell(out, cell);
    } else {
      if constexpr (row.kind == FieldKind::kDecimal) {
        if (dialect == CsvDialect::kDecimalComma) {
          std::ranges::replace(cell, '.', ',');
        }
      }
      // Never quoted, as a spreadsheet reads a quoted cell as text; nor marked, unless it is no
      // plain number (which the program never writes).
      if (MayBeTakenForFormula(cell)) {
        out << kTextMark;
      }
      out << cell;
    }
  });
  out << '\n';
}

}  // namespace

void WriteHerdCsv(std::ostream& out, std::span<const FarmAnimal> records, CsvDialect dialect) {
  std::string_view separator;
  for (const FieldRow& field : kRecordFields) {
    out << separator << field.name;
    separator = SeparatorOf(dialect);
  }
  out << '\n';
  std::string cell;
  for (const FarmAnimal& record : records) {
    WriteRow(out, record, dialect, cell);
  }
}
