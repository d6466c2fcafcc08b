#pragma once

#include <optional>
#include <string_view>

// Files that a user may give the wrong command, told by their first bytes.

// A spreadsheet's own file, a zip or an OLE compound file: what it is ("an Excel workbook
// (.xlsx)"), and whether import reads such a file (an .xls it refuses, asking for an .xlsx).
struct SpreadsheetKind {
  std::string_view name;
  bool imported = true;
};
std::optional<SpreadsheetKind> FindSpreadsheetKind(std::string_view firstBytes);

// True when the first line is the header row of a herd list: it names two herd columns or more.
bool StartsLikeHerdCsv(std::string_view firstBytes);
