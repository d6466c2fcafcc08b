#pragma once

#include <string_view>

// A spreadsheet that opens a CSV file takes a cell that begins with =, +, -, @, a tab or a
// carriage return for a formula, and may run it, unless the cell is a plain number. Export writes
// such a cell with an apostrophe before it, which a spreadsheet shows as text and never runs;
// import takes that apostrophe away again, so that a value reads back as it was written.

// The character that turns a cell into text in a spreadsheet.
inline constexpr char kTextMark = '\'';

// True when a spreadsheet could take the cell for a formula: it begins with one of those
// characters and is not a plain number (an optional sign, digits with perhaps a decimal point or
// comma, and perhaps an exponent: -5, -2,5, -1e+06).
bool MayBeTakenForFormula(std::string_view cell);

// The cell without the apostrophe that export puts before a cell that could be taken for a
// formula; any other cell as it is.
std::string_view WithoutTextMark(std::string_view cell);
