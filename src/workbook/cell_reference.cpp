/*
 * Converts row and column numbers to spreadsheet references and back. Column letters act as
 * base-26 digits running from 1 to 26 with no zero, so both directions shift the 0-based column by
 * one. ReadColumnLetters cuts what it reads off the caller's view, and ReadCellReference then
 * parses the remainder as the row.
 */
#include "workbook/cell_reference.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "text/characters.h"

namespace {

constexpr std::uint32_t kLetters = 26;

}  // namespace

std::string ColumnLetters(std::uint32_t column) {
  std::string letters;
  // 64 bits keep the largest column plus 1 from wrapping to 0, which would give no letters. Column
  // 27 starts as 28: 27 % 26 gives B, 27 / 26 leaves 1, which gives A, and reversing makes "AB".
  std::uint64_t left = std::uint64_t{column} + 1;
  while (left > 0) {
    const auto letter = static_cast<char>('A' + (left - 1) % kLetters);
    letters += letter;
    left = (left - 1) / kLetters;
  }
  std::ranges::reverse(letters);
  return letters;
}

std::string CellReference(std::uint32_t row, std::uint32_t column) {
  return ColumnLetters(column) + std::to_string(row);
}

std::string SheetInReference(std::string_view sheet) {
  constexpr std::uint32_t kAnyRow = std::numeric_limits<std::uint32_t>::max();
  const auto plain = [](char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80U;
  };
  // The emptiness test has to precede front(). With the widest limits, "ABCDE1" counts as a
  // reference and is quoted, though Excel's columns end at XFD.
  if (!sheet.empty() && !IsDigit(sheet.front()) && std::ranges::all_of(sheet, plain) &&
      !ReadCellReference(sheet, kAnyRow, kAnyRow)) {
    return std::string(sheet);
  }
  std::string quoted = "'";
  for (const char c : sheet) {
    quoted += c;
    if (c == '\'') {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::optional<std::uint32_t> ReadColumnLetters(std::string_view& reference,
                                               std::uint32_t mostColumns) {
  if (reference.starts_with('$')) {
    reference.remove_prefix(1);
  }
  std::uint64_t number = 0;
  std::size_t letters = 0;
  while (letters < reference.size() && IsLetter(reference[letters])) {
    number =
        number * kLetters + static_cast<std::uint64_t>(LowerAscii(reference[letters]) - 'a' + 1);
    // Testing after each letter also keeps the product within 64 bits. The number is still
    // 1-based: XFD gives 24 * 676 + 6 * 26 + 4 = 16384, which a limit of 16384 lets through.
    if (number > mostColumns) {
      return std::nullopt;
    }
    ++letters;
  }
  if (letters == 0) {
    return std::nullopt;
  }
  reference.remove_prefix(letters);
  return static_cast<std::uint32_t>(number - 1);
}

std::optional<CellPlace> ReadCellReference(std::string_view reference, std::uint32_t mostRows,
                                           std::uint32_t mostColumns) {
  const std::optional<std::uint32_t> column = ReadColumnLetters(reference, mostColumns);
  if (!column) {
    return std::nullopt;
  }
  if (reference.starts_with('$')) {
    reference.remove_prefix(1);
  }
  std::uint64_t row = 0;
  for (const char c : reference) {
    if (!IsDigit(c)) {
      return std::nullopt;
    }
    row = row * 10 + static_cast<std::uint64_t>(c - '0');
    if (row > mostRows) {
      return std::nullopt;
    }
  }
  if (reference.empty() || row == 0) {
    return std::nullopt;
  }
  return CellPlace{static_cast<std::uint32_t>(row), *column};
}
