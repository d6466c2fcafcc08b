#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A cell's place as a spreadsheet shows it: column letters and row number ("D7").

// Where a cell stands: its 1-based row and 0-based column.
struct CellPlace {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
};

// The letters of a 0-based column: A to Z, then AA, AB, ... XFD (the last of Excel) and beyond.
std::string ColumnLetters(std::uint32_t column);

// "D7" for row 7, column 3.
std::string CellReference(std::uint32_t row, std::uint32_t column);

// The place of a reference such as "D7" (letters in either case; "$" signs allowed); none for
// anything else, or past `mostRows` rows or `mostColumns` columns.
std::optional<CellPlace> ReadCellReference(std::string_view reference, std::uint32_t mostRows,
                                           std::uint32_t mostColumns);

// The column of a reference's letters alone ("D" of "D7"), if the reference starts with some.
std::optional<std::uint32_t> ReadColumnLetters(std::string_view& reference,
                                               std::uint32_t mostColumns);
