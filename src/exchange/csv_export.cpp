#include "exchange/csv_export.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "exchange/herd_columns.h"
#include "exchange/herd_values.h"
#include "records/herd_rules.h"
#include "text/number_text.h"

namespace {

bool NeedsQuotes(std::string_view cell) {
  if (cell.find_first_of(",;\"\r\n") != std::string_view::npos) {
    return true;
  }
  // Blanks at either end would be dropped by a reader that trims cells.
  return !cell.empty() &&
         (cell.front() == ' ' || cell.front() == '\t' || cell.back() == ' ' || cell.back() == '\t');
}

void WriteCell(std::ostream& out, std::string_view cell) {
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

bool IsNumberColumn(HerdColumn column) {
  return QuantityOf(column) != Quantity::kNone || column == HerdColumn::kSold;
}

// A whole number as the herd data file writes it.
std::string Text(int value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

// A price as the herd data file holds it, with a decimal comma in that dialect.
std::string PriceText(float value, CsvDialect dialect) {
  std::string text = FormatPrice(value);
  if (dialect == CsvDialect::kDecimalComma) {
    std::ranges::replace(text, '.', ',');
  }
  return text;
}

std::string_view SeparatorOf(CsvDialect dialect) {
  return dialect == CsvDialect::kDecimalComma ? ";" : ",";
}

void WriteRow(std::ostream& out, const FarmAnimal& record, CsvDialect dialect) {
  const bool unsold = IsUnsold(record);
  const auto sale = [unsold](const std::string& value) { return unsold ? std::string() : value; };
  // Numbers are never quoted: a spreadsheet reads a quoted cell as text.
  const std::array<std::string, kHerdColumnCount> cells = {
      record.getAnimalid(),
      record.getSupplierName(),
      record.getBoughtDate(),
      record.getBreed(),
      record.getSex(),
      Text(record.getCost()),
      Text(record.getInWeight()),
      sale(Text(record.getAvCostProcess())),
      sale(PriceText(record.getRetailPricePerkg(), dialect)),
      sale(record.getSellDate()),
      Text(record.getSoldFlag()),
      sale(Text(record.getOutWeight())),
      sale(PriceText(record.getGrossSaleprice(), dialect)),
  };
  std::string_view separator;
  for (std::size_t index = 0; index < cells.size(); ++index) {
    out << separator;
    if (IsNumberColumn(static_cast<HerdColumn>(index))) {
      out << cells.at(index);
    } else {
      WriteCell(out, cells.at(index));
    }
    separator = SeparatorOf(dialect);
  }
  out << '\n';
}

}  // namespace

void WriteHerdCsv(std::ostream& out, std::span<const FarmAnimal> records, CsvDialect dialect) {
  std::string_view separator;
  for (const std::string_view name : kHerdColumnNames) {
    out << separator << name;
    separator = SeparatorOf(dialect);
  }
  out << '\n';
  for (const FarmAnimal& record : records) {
    WriteRow(out, record, dialect);
  }
}
