#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "exchange/csv_import.h"

// Writes what import found in `file`, one line each:
//   FILE: row R, COLUMN "VALUE": TEXT   for a cell
//   FILE: row R: TEXT                   for a row as a whole
//   FILE: TEXT                          for the file as a whole
// After the first screenful only the number of lines not shown.
void ReportFindings(std::ostream& err, std::string_view file,
                    std::span<const ImportFinding> findings);
