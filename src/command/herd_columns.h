#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "records/record_fields.h"

// The columns of a herd list in a spreadsheet: one per field of a record, in the order of the
// herd data file, each named as its field.
using HerdColumn = RecordField;

inline constexpr std::size_t kHerdColumnCount = kRecordFields.size();

// The names of the columns in their order.
inline constexpr std::array<std::string_view, kHerdColumnCount> kHerdColumnNames = [] {
  std::array<std::string_view, kHerdColumnCount> names{};
  for (std::size_t place = 0; place < kHerdColumnCount; ++place) {
    names.at(place) = kRecordFields.at(place).name;
  }
  return names;
}();

constexpr std::string_view ColumnName(HerdColumn column) {
  return FieldOf(column).name;
}

// Derived from the other cells, so a list may leave it out.
constexpr bool IsOptionalColumn(HerdColumn column) {
  return FieldOf(column).mayBeMissing;
}

// The sale details that typed entry asks for together: all filled for an animal sold, all empty
// for one not sold. A list of animals none of which is sold (a purchase list) may leave out all
// four columns, but not some of them.
constexpr bool IsSaleDetail(HerdColumn column) {
  return FieldOf(column).saleDetail && !IsOptionalColumn(column);
}

// The columns about the sale: the sale details and the two derived from them.
constexpr bool IsSaleColumn(HerdColumn column) {
  return FieldOf(column).saleDetail || IsOptionalColumn(column);
}

constexpr std::size_t CountColumnsWhere(bool (*holds)(HerdColumn)) {
  return static_cast<std::size_t>(std::ranges::count_if(
      kRecordFields, [holds](const FieldRow& field) { return holds(field.field); }));
}

// The columns for which `holds` is true, in their order.
template <bool (*Holds)(HerdColumn)>
constexpr std::array<HerdColumn, CountColumnsWhere(Holds)> ColumnsWhere() {
  std::array<HerdColumn, CountColumnsWhere(Holds)> columns{};
  std::size_t count = 0;
  for (const FieldRow& field : kRecordFields) {
    if (Holds(field.field)) {
      columns.at(count++) = field.field;
    }
  }
  return columns;
}

inline constexpr std::array kSaleDetails = ColumnsWhere<IsSaleDetail>();
inline constexpr std::array kSaleColumns = ColumnsWhere<IsSaleColumn>();

// What the column's numbers count; Quantity::kNone for a column of text or the sold flag.
constexpr Quantity QuantityOf(HerdColumn column) {
  return FieldOf(column).quantity;
}

// The column a header cell names. Case, blanks (line breaks too), underscores and hyphens do not
// matter ("Animal  ID", "Bought_date", "WeightIn"), nor a unit after the name: a trailing "(...)"
// or ", ..." ("Cost (€)", "Weight out, kg"), which is then given as `unit`.
struct HeaderName {
  std::optional<HerdColumn> column;
  std::string_view unit;  // the part of the cell left out to find the column; empty for none
};
HeaderName ReadHeaderName(std::string_view headerCell);

// Which of `names` a header cell names, found as ReadHeaderName finds a herd column: its place
// among them (none for no name of them), and the unit left out to find it.
struct NamedHeader {
  std::optional<std::size_t> place;
  std::string_view unit;
};
NamedHeader FindHeaderName(std::string_view headerCell, std::span<const std::string_view> names);
