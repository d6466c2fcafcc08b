#pragma once

#include <optional>
#include <string_view>

// Files that a user may give the wrong command, told by their first bytes.

// A spreadsheet's own file: what it is ("an Excel workbook (.xlsx)") and how its program saves
// it as CSV ("type \"CSV UTF-8\"").
struct SpreadsheetKind {
  std::string_view name;
  std::string_view saveAsCsv;
};
std::optional<SpreadsheetKind> FindSpreadsheetKind(std::string_view firstBytes);

// True when the first line is the header row of a herd list: it names two herd columns or more.
bool StartsLikeHerdCsv(std::string_view firstBytes);
