#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading and writing single values of a herd list. Cells are read more strictly than typed
// entry reads the console: a value is taken whole or not at all, never a leading part of it.

// A float as the herd data file prints it: general format, six significant digits.
std::string FormatPrice(float value);

// A whole number of optional minus sign and digits that fits an int.
enum class WholeNumberVerdict { kNumber, kNotWhole, kTooLarge };
struct WholeNumber {
  WholeNumberVerdict verdict = WholeNumberVerdict::kNotWhole;
  int value = 0;
};
WholeNumber ParseWholeNumber(std::string_view text);

// A finite decimal number such as 3.85, -2 or 1e+06; with `decimalComma` also 3,85.
std::optional<float> ParsePrice(std::string_view text, bool decimalComma);

// An animal ID of 1 to 11 digits, as a spreadsheet writes one whose leading zeros it dropped,
// given its 12 digits back; none for anything else.
std::optional<std::string> RestoreDroppedZeros(std::string_view id);

// A yyyy-mm-dd date, as a spreadsheet may write one, in the dd/mm/yy form; none for anything
// else.
std::optional<std::string> RestoreIsoDate(std::string_view date);
