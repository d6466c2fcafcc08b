#pragma once

#include <string>
#include <vector>

#include "workbook/sheet_to_write.h"

// The parts of each kind of workbook file, as the writer makes them.

// The zip of an .xlsx workbook; cells whose text was escaped go into `changed`.
std::string WriteXlsx(const SheetToWrite& sheet, std::vector<ChangedCell>& changed);

// The zip of an .ods workbook; cells whose text was replaced go into `changed`.
std::string WriteOds(const SheetToWrite& sheet, std::vector<ChangedCell>& changed);

// The number as the file holds it, and as it is shown with `decimals` decimals.
std::string StoredNumber(double number);
std::string ShownNumber(double number, int decimals);
