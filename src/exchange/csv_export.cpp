#include "exchange/csv_export.h"

#include <array>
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

// A whole number as the herd data file writes it.
std::string Text(int value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

void WriteRow(std::ostream& out, const FarmAnimal& record) {
  const bool unsold = IsUnsold(record);
  const auto sale = [unsold](const std::string& value) { return unsold ? std::string() : value; };
  const std::array<std::string, kHerdColumnCount> cells = {
      record.getAnimalid(),
      record.getSupplierName(),
      record.getBoughtDate(),
      record.getBreed(),
      record.getSex(),
      Text(record.getCost()),
      Text(record.getInWeight()),
      sale(Text(record.getAvCostProcess())),
      sale(FormatPrice(record.getRetailPricePerkg())),
      sale(record.getSellDate()),
      Text(record.getSoldFlag()),
      sale(Text(record.getOutWeight())),
      sale(FormatPrice(record.getGrossSaleprice())),
  };
  std::string_view separator;
  for (const std::string& cell : cells) {
    out << separator;
    WriteCell(out, cell);
    separator = ",";
  }
  out << '\n';
}

}  // namespace

void WriteHerdCsv(std::ostream& out, std::span<const FarmAnimal> records) {
  std::string_view separator;
  for (const std::string_view name : kHerdColumnNames) {
    out << separator << name;
    separator = ",";
  }
  out << '\n';
  for (const FarmAnimal& record : records) {
    WriteRow(out, record);
  }
}
