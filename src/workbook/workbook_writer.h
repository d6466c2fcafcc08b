#pragma once

#include "workbook/sheet_to_write.h"
#include "workbook/workbook_reader.h"

// The sheet as an .xlsx or .ods file. Text that XML cannot carry (control characters other than
// tab and line feed, bytes that are not UTF-8) is written in .xlsx as _xHHHH_ escapes (a byte that
// is not UTF-8 as the character of that number), which read back as the same characters, and in
// .ods replaced by U+FFFD; such cells are listed in `changed`. A date that .xlsx cannot hold as
// one (before 1900) is written there as its dd/mm/yyyy text. The same sheet gives the same bytes
// every time and on every system: nothing of the time or the machine goes into the file.
WrittenWorkbook WriteWorkbook(const SheetToWrite& sheet, WorkbookKind kind);
