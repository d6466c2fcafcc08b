#pragma once

#include <optional>
#include <string>

#include "exchange/herd_import.h"

// Reads a herd list from the bytes of a workbook (.xlsx or .ods, told by their content; an .xls or
// password-protected file, a damaged or hostile one is refused): the sheet named `sheet` (the
// name compared as written, else ignoring case), or without one the one sheet that has a herd
// header row. The rows are read as a CSV file's are, with the same rules for the herd's values; a
// typed cell is read by its value and type, never by its display format, as the text export
// writes for that value, without notices about its form: a date as that day, a number as the
// shortest text of its value, an animal ID stored as a number as its digits, a true or false in
// the Sold column as 1 or 0. An error value or a formula without its result in a herd column is
// refused. Places are named as the spreadsheet shows them ("Herd!D7").
HerdImport ImportHerdWorkbook(std::string bytes, const std::optional<std::string>& sheet);
