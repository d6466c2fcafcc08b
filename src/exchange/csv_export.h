#pragma once

#include <iosfwd>
#include <span>

#include "records/farm_animal.h"

// The two forms of CSV file export writes. Comma-separated with decimal points is what
// spreadsheets read in English and Irish settings; semicolon-separated with decimal commas (3,85)
// is what Excel and Calc read as numbers in Germany, France and the other decimal-comma
// countries. Import reads both.
enum class CsvDialect { kComma, kDecimalComma };

// Writes the records as a CSV file: a header row of column names, then one row per record with
// each value exactly as the herd data file holds it (a price with a decimal comma in that
// dialect). The sale cells of an unsold animal are left empty. Rows end in a line feed; text
// cells are quoted only where a spreadsheet needs it.
void WriteHerdCsv(std::ostream& out, std::span<const FarmAnimal> records,
                  CsvDialect dialect = CsvDialect::kComma);
