#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "command/herd_columns.h"

// Reading and writing single values of a herd list. Cells are read more strictly than typed
// entry reads the console: a value is taken whole or not at all, never a leading part of it.

// Longer than any number with its unit and separators: a longer cell is refused before it is
// read, so that no huge cell is ever copied.
inline constexpr std::size_t kLongestNumberCell = 64;

// A float as the herd data file prints it: general format, six significant digits.
std::string FormatPrice(float value);

// A number for a message: six significant digits, but never an exponent and never fewer digits
// than the whole part has (2065415, 1990.45, 0.00001).
std::string PlainDecimal(double value);

// A finite decimal number such as 3.85, -2 or 1e+06; with `decimalComma` also 3,85.
std::optional<float> ParsePrice(std::string_view text, bool decimalComma);
// The same number read as a double.
std::optional<double> ParseDecimal(std::string_view text, bool decimalComma);

// A number cell without the unit a spreadsheet user may write with it: kg or kgs after a weight,
// the euro sign (or EUR) before or after an amount of money, and either or /kg with a price per
// kg ("420 kg", "€1050", "1200 €", "3.85 €/kg"). Pounds (£, lb) and dollars are a problem.
struct UnitCell {
  enum class Problem { kNone, kNotEuros, kNotKilograms, kWrongUnit };
  std::string number;  // the cell without the unit (the whole cell when it has none)
  std::string unit;    // the unit as the cell writes it; empty for none
  Problem problem = Problem::kNone;
};
UnitCell DropUnit(std::string_view cell, Quantity quantity);

// A number written with thousands separators, without them: "1,050" gives 1050, "1.234,5" gives
// 1234,5, "12 345" gives 12345. None for anything else, and none where the separator could be the
// decimal mark (3.995; 3,995 where a decimal comma is read), unless `whole`.
std::optional<std::string> WithoutThousandsSeparators(std::string_view number, bool decimalComma,
                                                      bool whole);

// An animal ID of fewer digits than kAnimalIdLength, as a spreadsheet writes one whose leading
// zeros it dropped, given them back; none for anything else.
std::optional<std::string> RestoreDroppedZeros(std::string_view id);
