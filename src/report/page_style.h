#pragma once

#include <span>
#include <string>
#include <string_view>

#include "report/table_columns.h"

// The style sheet of the herd report: for a screen of any width, a phone's included, and for
// printing on A4 with table rows kept whole and table headers repeated on every page.
extern const std::string_view kPageStyle;

// The style of the columns of the tables of class `table`, by their place: text on the left, names
// wrapping, and the column kept in view on the right, over the columns that scroll under it (its
// header over theirs too).
std::string ColumnStyle(std::string_view table, std::span<const Column> columns);
