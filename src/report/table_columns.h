#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "records/record_fields.h"

// What a column of the page's tables holds, which decides how its cells are aligned, wrapped and
// cut.
enum class CellKind {
  kFigure,  // a number, right-aligned
  kName,    // text from the file that may wrap
  kCode,    // text from the file that stays on one line: an ID, a sex, a date
};

// A column's header, with the unit of its figures in brackets after the name, and what its cells
// hold. A table's first column names the row, and stays in view while the others scroll under it
// on a narrow screen.
struct Column {
  CellKind kind = CellKind::kFigure;
  std::string_view name;
  std::string_view unit = {};
};

// The unit the page writes after the heading of an amount's column.
constexpr std::string_view UnitOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kWeight: return "kg";
    case Quantity::kMoney: return "€";
    case Quantity::kPricePerKg: return "€/kg";
    case Quantity::kNone: break;
  }
  return {};
}

// The headers of a table's columns, each of which holds its own as `header`.
template <typename TableColumn, std::size_t Count>
constexpr std::array<Column, Count> HeadersOf(const std::array<TableColumn, Count>& columns) {
  std::array<Column, Count> headers{};
  for (std::size_t place = 0; place < Count; ++place) {
    headers.at(place) = columns.at(place).header;
  }
  return headers;
}
