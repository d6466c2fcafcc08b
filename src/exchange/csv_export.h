#pragma once

#include <iosfwd>
#include <span>

#include "records/farm_animal.h"

// Writes the records as a CSV file: a header row of column names, then one row per record with
// each value exactly as the herd data file holds it. The sale cells of an unsold animal are left
// empty. Rows end in a line feed; cells are quoted only where a spreadsheet needs it.
void WriteHerdCsv(std::ostream& out, std::span<const FarmAnimal> records);
