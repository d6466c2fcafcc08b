#pragma once

#include <iosfwd>
#include <string_view>

#include "command/import_findings.h"

// Writes what import found in `file`, one line each, its places named as `places` names them:
//   FILE: row R, COLUMN "VALUE": TEXT   for a cell (in a workbook: FILE: Herd!D7, COLUMN ...)
//   FILE: row R, COLUMN "VALUE" (CHARACTERS): TEXT   for a cell with characters worth naming
//   FILE: row R: TEXT                   for a row as a whole (in a workbook: FILE: Herd, row R)
//   FILE: TEXT                          for the file as a whole
// The findings kept (the first screenful), then only the number of those not shown. Everything
// from outside the program is made safe to show on a terminal.
void ReportFindings(std::ostream& err, std::string_view file, const FilePlaces& places,
                    const FindingList& findings);

// Writes the notices of an import in the same form, as NoticeList::Lines gives them.
void ReportNotices(std::ostream& err, std::string_view file, const FilePlaces& places,
                   const NoticeList& notices);
