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

// A sheet's name as a reference to its cells writes it, before the "!": as it is where it is a
// plain name ("Herd"), else in apostrophes, each one inside doubled ("'Herd 2024'", "'Tom''s'"): a
// name with a blank or a sign, one that starts with a digit, or one that reads as a cell's
// reference.
std::string SheetInReference(std::string_view sheet);

// The place of a reference such as "D7" (letters in either case; "$" signs allowed); none for
// anything else, or past `mostRows` rows or `mostColumns` columns.
std::optional<CellPlace> ReadCellReference(std::string_view reference, std::uint32_t mostRows,
                                           std::uint32_t mostColumns);

// The column of a reference's letters alone ("D" of "D7"), if the reference starts with some.
std::optional<std::uint32_t> ReadColumnLetters(std::string_view& reference,
                                               std::uint32_t mostColumns);
